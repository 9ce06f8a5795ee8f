#pragma once

// Text translation: the MESSAGES section of config.xml holds, per language,
// entries of a source text (the key) and its translation. A lookup matches
// a key in any letter case, the looked-up text without the blanks around
// it; a text that the language lacks is learnt: a new entry, made like the
// language's first entry, whose translation is the default (or the text
// itself), saved at once so that a translator finds it in the file.
// Learning is a change of the file under its lock (ConfigStore::change): a
// text that another window learnt meanwhile is found, not added twice.
// Nothing is learnt while the store says that it may not (a message of the
// store on screen, a save of config.xml that failed): the text is then
// given as learning would give it, and the file is not written.

#include "core/config/ConfigStore.h"

#include "core/services/Translator.h"

#include <optional>

namespace vantrel::core::config {

class Traduction final : public services::Translator {
public:
    explicit Traduction(ConfigStore& store) : store_(store) {}

    // The translation of text in language. In a language that the file does
    // not hold, or when config.xml cannot be read, the text as passed; the
    // file is then not written.
    QString traduction(const QString& language, const QString& text, const QString& defaultText) override;

private:
    ConfigStore& store_;
};

// The translation of text in language that document holds (matched as
// Traduction matches it), or nothing. Reads only.
[[nodiscard]] std::optional<QString> translationIn(const XmlDocument& document, const QString& language,
                                                   const QString& text);

} // namespace vantrel::core::config
