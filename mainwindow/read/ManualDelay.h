#pragma once

// The range of the manual-action delay field, 2 to 65535 seconds: a text
// that is not a number, or a number below 2, becomes "2"; a number above
// 65535 becomes "65535"; numbers in the range stay as typed (fractions
// included). The window applies it when the user has finished typing, when
// the program sets the text and before the delay is written, never at every
// keystroke (typing "15" must not stop at "1" and turn into "2"). The text
// is read as the user types numbers, in the regional formats region.

#include "core/controls/TypedNumbers.h"

#include <QString>

#include <optional>

namespace vantrel::mainwindow {

inline constexpr int kDelaiManuelMin = 2;
inline constexpr int kDelaiManuelMax = 65535;

// The text that replaces text, or nothing when it stays.
[[nodiscard]] inline std::optional<QString> bornageDelaiManuel(const QString& text, const QLocale& region)
{
    const auto value = core::controls::typedNumber(text, region);
    if (!value || *value < kDelaiManuelMin)
        return QString::number(kDelaiManuelMin);
    if (*value > kDelaiManuelMax)
        return QString::number(kDelaiManuelMax);
    return std::nullopt;
}

} // namespace vantrel::mainwindow
