#pragma once

// Numbers as the user types them into a text box: in the user's regional
// formats first (region, services::RegionalSettings: "7,2" on a German or
// French computer, whatever language the window shows), then in the plain C
// form ("7.2"), without group separators there. Blanks around the number
// are allowed. The program writes the numbers it shows in the same regional
// formats, so what it shows reads back. Numbers read from files are not read
// here: they are in the C form only.

#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

namespace vantrel::core::controls {

[[nodiscard]] inline std::optional<double> typedNumber(const QString& text, const QLocale& region)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = region.toDouble(trimmed, &ok);
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        value = c.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace vantrel::core::controls
