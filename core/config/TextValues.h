#pragma once

// Texts of config.xml read as numbers and Booleans, the way the program has
// always read them, and numbers written the way they are read.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace vantrel::core::config {

// The longest number at the start of text: blanks, tabs and line feeds are
// ignored wherever they stand; an optional sign, digits, an optional full
// stop with more digits and an optional exponent (E or D); "&H" and "&O"
// start a hexadecimal or octal whole number (16-bit when it fits in four
// hex digits, so &HFFFF is -1). 0 when text starts with no number. Only the
// full stop is a decimal point, whatever the user's regional settings.
[[nodiscard]] double leadingNumber(QStringView text);

// text as a whole number, blanks around it allowed; nothing otherwise.
[[nodiscard]] std::optional<long long> wholeNumber(QStringView text);

// text as a number in the C form ("1.5", "-2", "3e4"), without group
// separators and whatever the user's locale, blanks around it allowed;
// nothing when it is not a number ("1,5", "1,500", "summer"). Numbers that
// the user types are read by core/controls/TypedNumbers.h.
[[nodiscard]] std::optional<double> numberValue(QStringView text);

// value as config.xml and program files write a number: the C form with a
// full stop, no group separators and at most 15 significant digits, an
// exponent written with an upper-case E and at least two digits ("4.16",
// "1E+20", "-2.5E-07"), whatever the user's locale. The text reads back
// (leadingNumber, numberValue) to the value rounded to 15 digits; a value
// beyond 1.79769313486231E+308, whose 15 digits would round past the largest
// double, is written as that number (with its sign). "0" for 0 and for a
// value that is no finite number, which no reading gives.
[[nodiscard]] QString numberToText(double value);

// text as a Boolean: the words true or false in any letter case, or a
// number (0 is false, any other number true); nothing otherwise.
[[nodiscard]] std::optional<bool> booleanValue(QStringView text);

// value rounded to the nearest integer, halves to the even neighbour;
// nothing when it does not fit in 32 bits.
[[nodiscard]] std::optional<std::int32_t> roundToInt32(double value);

} // namespace vantrel::core::config
