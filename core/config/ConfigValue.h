#pragma once

// A value read from config.xml: a text, a number, or the Boolean that an
// absent element reads as.

#include "core/config/TextValues.h"

#include <QString>

#include <optional>
#include <utility>

namespace vantrel::core::config {

class ConfigValue {
public:
    enum class Kind { Boolean, Text, Number };

    [[nodiscard]] static ConfigValue boolean(bool value) { return ConfigValue(Kind::Boolean, value, 0, {}); }
    [[nodiscard]] static ConfigValue text(QString value) { return ConfigValue(Kind::Text, false, 0, std::move(value)); }
    [[nodiscard]] static ConfigValue number(double value) { return ConfigValue(Kind::Number, false, value, {}); }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isBoolean() const { return kind_ == Kind::Boolean; }
    [[nodiscard]] bool isText() const { return kind_ == Kind::Text; }
    [[nodiscard]] bool isNumber() const { return kind_ == Kind::Number; }

    // As a control shows it: a text as it stands, a number in the form
    // that config.xml writes ("60", "1E+20"), a Boolean as "True" or "False".
    [[nodiscard]] QString toString() const
    {
        switch (kind_) {
        case Kind::Boolean: return boolean_ ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Number: return numberToText(number_);
        case Kind::Text: break;
        }
        return text_;
    }

    // As a Boolean: a Boolean as it is, a number that is not 0, or a text
    // that reads as a Boolean (true, false, a number); fallback otherwise.
    [[nodiscard]] bool toBool(bool fallback = false) const
    {
        switch (kind_) {
        case Kind::Boolean: return boolean_;
        case Kind::Number: return number_ != 0;
        case Kind::Text: break;
        }
        return booleanValue(text_).value_or(fallback);
    }

    // As a number: a number as it is, a text that is a number, 0 otherwise
    // (a Boolean true is -1, as it has always converted).
    [[nodiscard]] double toNumber() const
    {
        switch (kind_) {
        case Kind::Boolean: return boolean_ ? -1 : 0;
        case Kind::Number: return number_;
        case Kind::Text: break;
        }
        return numberValue(text_).value_or(0);
    }

private:
    ConfigValue(Kind kind, bool boolean, double number, QString text)
        : kind_(kind), boolean_(boolean), number_(number), text_(std::move(text))
    {
    }

    Kind kind_;
    bool boolean_;
    double number_;
    QString text_;
};

} // namespace vantrel::core::config
