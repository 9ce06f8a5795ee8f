#pragma once

// The user's regional formats: how dates, times and numbers are written for
// the user and how the numbers that the user types are read. They are the
// system's settings (LC_ALL, else LC_TIME for dates and LC_NUMERIC for
// numbers, else LANG), whatever language the windows show their texts in:
// the language decides the words, the region the formats. The program reads
// them from the system; tests and screenshots choose them.

#include <QLocale>

#include <utility>

namespace vantrel::services {

class RegionalSettings {
public:
    virtual ~RegionalSettings() = default;

    // The locale of the user's formats.
    [[nodiscard]] virtual QLocale locale() const = 0;
};

// The system's regional settings, as Qt reads them from the environment.
class SystemRegionalSettings final : public RegionalSettings {
public:
    [[nodiscard]] QLocale locale() const override { return QLocale::system(); }
};

// Regional settings of one chosen locale.
class FixedRegionalSettings final : public RegionalSettings {
public:
    explicit FixedRegionalSettings(QLocale locale) : locale_(std::move(locale)) { }

    [[nodiscard]] QLocale locale() const override { return locale_; }
    void setLocale(const QLocale& locale) { locale_ = locale; }

private:
    QLocale locale_;
};

// The system's regional settings, for the logic that is given no other.
[[nodiscard]] inline const RegionalSettings& systemRegionalSettings()
{
    static const SystemRegionalSettings system;
    return system;
}

} // namespace vantrel::services
