#pragma once

// Small parsers for the numbers that people type on the command line, in
// control messages and in fault texts: decimal, or hexadecimal after 0x.

#include "platform/text/TextHelpers.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::sim {

// Blanks, tabs and line ends removed from both ends.
[[nodiscard]] inline std::string_view trim(std::string_view text)
{
    return text::trim(text, text::kWhiteSpace);
}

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

using text::hexByte;

} // namespace vantrel::sim
