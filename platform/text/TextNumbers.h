#pragma once

// Numbers read from text, in the two forms that people type:
//
// - as the loader reads its command line and its parameter file: decimal
//   digits with an optional sign and an optional fraction, blanks around
//   them allowed, a fraction rounded to the nearest integer (halves to the
//   even neighbour); and plain hexadecimal digits;
// - as the device simulator reads its command line, its control messages
//   and its fault texts: a whole number, decimal or hexadecimal after 0x,
//   and a decimal fraction, with nothing around them.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::text {

// The rounded value of a numeric text; nothing when the text is not a
// number. A value beyond the 64-bit range comes back as the nearest end of
// that range, so that every field's range check refuses it.
[[nodiscard]] std::optional<std::int64_t> numericValue(std::string_view text);

// The rounded value when it lies within lo..hi; nothing otherwise.
[[nodiscard]] std::optional<std::int64_t> numericInRange(std::string_view text, std::int64_t lo, std::int64_t hi);

// The value of 1 to 8 hexadecimal digits without prefix (blanks around
// them allowed); nothing otherwise.
[[nodiscard]] std::optional<std::uint32_t> hexadecimalValue(std::string_view text);

// A whole unsigned number from 0 to max, decimal or 0x-hexadecimal.
[[nodiscard]] inline std::optional<std::uint64_t> parseUnsigned(std::string_view text, std::uint64_t max)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc{} || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

// A whole signed 32-bit decimal number.
[[nodiscard]] inline std::optional<std::int32_t> parseSigned32(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A decimal number with an optional fraction ("1.5"), whatever the locale.
[[nodiscard]] inline std::optional<double> parseDouble(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace vantrel::text
