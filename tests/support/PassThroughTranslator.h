#pragma once

// A Translator for tests, as a config.xml that holds no translation yet:
// every text comes back as its default, or as itself when the default is
// empty. Chosen translations can be given, and every lookup is recorded.

#include "core/services/Translator.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace vantrel::test {

class PassThroughTranslator final : public services::Translator {
public:
    struct Lookup {
        QString language;
        QString text;
        QString defaultText;
    };

    QString traduction(const QString& language, const QString& text, const QString& defaultText) override
    {
        lookups_.push_back({language, text, defaultText});
        if (const auto it = translations_.find({language, text}); it != translations_.end())
            return it->second;
        return defaultText.isEmpty() ? text : defaultText;
    }

    // text in language translates to translation.
    void add(const QString& language, const QString& text, const QString& translation)
    {
        translations_[{language, text}] = translation;
    }

    [[nodiscard]] const std::vector<Lookup>& lookups() const { return lookups_; }

private:
    std::map<std::pair<QString, QString>, QString> translations_;
    std::vector<Lookup> lookups_;
};

} // namespace vantrel::test
