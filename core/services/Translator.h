#pragma once

// Text translation as the logic asks for it: a language, a source text and
// a default in, the translated text out. The configuration store answers it
// from config.xml; tests may use a pass-through.

#include "core/services/Message.h"

#include <QString>

#include <functional>
#include <utility>

namespace vantrel::services {

class Translator {
public:
    virtual ~Translator() = default;

    // The translation of text in language; learns text (with defaultText,
    // or text itself when defaultText is empty) when the language lacks it.
    virtual QString traduction(const QString& language, const QString& text, const QString& defaultText) = 0;
};

// Lookups in the current language, the one the main window's language list
// shows at the moment of the call.
class Texts {
public:
    Texts(Translator& translator, std::function<QString()> currentLanguage)
        : translator_(translator), currentLanguage_(std::move(currentLanguage))
    {
    }

    [[nodiscard]] QString language() const { return currentLanguage_(); }

    // A message or status text: translated with an empty default.
    [[nodiscard]] QString operator()(const QString& text) const
    {
        return translator_.traduction(currentLanguage_(), text, QString());
    }

    // A message with placeholders: each of its texts translated as above,
    // then the values put in.
    [[nodiscard]] QString operator()(const Message& message) const
    {
        const QString language = currentLanguage_();
        return message.text([&](const QString& source) { return translator_.traduction(language, source, QString()); });
    }

    [[nodiscard]] Translator& translator() const { return translator_; }

private:
    Translator& translator_;
    std::function<QString()> currentLanguage_;
};

} // namespace vantrel::services
