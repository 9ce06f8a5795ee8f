#include "core/config/TextValues.h"

#include <QLocale>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vantrel::core::config {

namespace {

bool isIgnoredBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

double radixNumber(QStringView digits, int radix)
{
    unsigned long long value = 0;
    int count = 0;
    for (const QChar c : digits) {
        if (isIgnoredBlank(c)) {
            continue;
        }
        const int digit = c.isDigit() ? c.digitValue()
            : (radix == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
            ? c.toUpper().unicode() - 'A' + 10
            : -1;
        if (digit < 0 || digit >= radix) {
            break;
        }
        value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFULL) {
            return 0; // does not fit a 32-bit value: an overflow, read as no number
        }
        ++count;
    }
    if (count == 0) {
        return 0;
    }
    // A value that fits in 16 bits is a 16-bit integer, else a 32-bit one.
    if (value <= 0xFFFF) {
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    }
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

} // namespace

double leadingNumber(QStringView text)
{
    std::string compact;
    compact.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (!isIgnoredBlank(c)) {
            compact.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7F');
        }
    }
    if (compact.size() >= 2 && compact[0] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(compact[1])));
        if (kind == 'H' || kind == 'O') {
            const QString rest = QString::fromLatin1(compact.substr(2));
            return radixNumber(rest, kind == 'H' ? 16 : 8);
        }
    }
    // sign, digits, [. digits], [E|D [sign] digits]
    std::size_t i = 0;
    std::string number;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
        number.push_back(compact[i++]);
    }
    bool digits = false;
    while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) {
        number.push_back(compact[i++]);
        digits = true;
    }
    if (i < compact.size() && compact[i] == '.') {
        number.push_back(compact[i++]);
        while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) {
            number.push_back(compact[i++]);
            digits = true;
        }
    }
    if (!digits) {
        return 0;
    }
    if (i < compact.size() && (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
        std::size_t k = i + 1;
        std::string exponent = "e";
        if (k < compact.size() && (compact[k] == '+' || compact[k] == '-')) {
            exponent.push_back(compact[k++]);
        }
        bool expDigits = false;
        while (k < compact.size() && std::isdigit(static_cast<unsigned char>(compact[k]))) {
            exponent.push_back(compact[k++]);
            expDigits = true;
        }
        if (expDigits) {
            number += exponent;
        }
    }
    // from_chars reads the full stop whatever the process locale, which
    // QCoreApplication sets from the user's settings (strtod would stop at
    // the full stop under a decimal comma). It takes no leading '+'.
    const std::size_t begin = !number.empty() && number[0] == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data() + begin, number.data() + number.size(), value);
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

std::optional<long long> wholeNumber(QStringView text)
{
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> numberValue(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    // The C locale alone, whatever the user's settings: a file reads the
    // same on every computer. Group separators are refused, so "1,500" is
    // no number rather than 1500.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString numberToText(double value)
{
    if (!std::isfinite(value) || value == 0) {
        return QStringLiteral("0");
    }
    // 'G' writes the exponent as E+nn / E-nn; QString::number is the C form
    // whatever the locale.
    constexpr double kLargestWritten = 1.79769313486231e308;
    if (std::fabs(value) > kLargestWritten) {
        return (value < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("1.79769313486231E+308");
    }
    return QString::number(value, 'G', 15);
}

std::optional<bool> booleanValue(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    if (const auto number = numberValue(trimmed)) {
        return *number != 0;
    }
    return std::nullopt;
}

std::optional<std::int32_t> roundToInt32(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min())
        || rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

} // namespace vantrel::core::config
