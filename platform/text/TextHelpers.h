#pragma once

// Small text helpers that the loader, the platform stand-ins and the device
// simulator share: trimming a set of characters from both ends, and
// upper-case hexadecimal digits.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::text {

// The character sets that the readers trim.
inline constexpr std::string_view kSpaces = " ";           // what the option text calls blanks
inline constexpr std::string_view kBlanks = " \t";         // blanks and tabs
inline constexpr std::string_view kWhiteSpace = " \t\r\n"; // blanks, tabs and line ends

// text without the characters of chars at its start and at its end.
[[nodiscard]] constexpr std::string_view trim(std::string_view text, std::string_view chars = kBlanks)
{
    const std::size_t first = text.find_first_not_of(chars);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

// The text before its first Ctrl-Z (0x1A), the end-of-file mark that old
// editors and tools put at the end of a text file; all of it when it has none.
[[nodiscard]] constexpr std::string_view untilEndOfFileMark(std::string_view text)
{
    return text.substr(0, text.find('\x1A'));
}

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// The upper-case hexadecimal digits of value, padded on the left with "0"
// to width characters; never cut when value has more digits.
[[nodiscard]] std::string hexPad(std::uint64_t value, int width);

// "0x" and six digits (more when needed): how the loader and the simulator
// write a device address in their messages.
[[nodiscard]] std::string hexAddress(std::uint64_t address);

// "0x" and two digits: a byte in a message.
[[nodiscard]] std::string hexByte(std::uint8_t value);

} // namespace vantrel::text
