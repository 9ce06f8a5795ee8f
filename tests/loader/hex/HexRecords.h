#pragma once

// Builds Intel HEX record lines for test inputs.

#include "loader/hex/IntelHex.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace flashwright::test {

// One record line, with its checksum and without a line end.
inline std::string hexRecord(std::uint16_t address, std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> b{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8U),
                                static_cast<std::uint8_t>(address & 0xFFU), type};
    b.insert(b.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (auto x : b)
        sum += x;
    b.push_back(static_cast<std::uint8_t>((0x100U - (sum & 0xFFU)) & 0xFFU));
    std::string s = ":";
    for (auto x : b)
        s += hexPad(x, 2);
    return s;
}

inline const std::string kHexEnd = ":00000001FF";

// The bytes from address base on as 16-byte data records, with an extended
// linear address record (type 04) wherever the upper 16 bits change, and
// the end-of-file record; lines end in CR LF.
inline std::string hexImage(std::uint32_t base, const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    std::uint32_t upper = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const auto address = static_cast<std::uint32_t>(base + at);
        if ((address >> 16U) != upper) {
            upper = address >> 16U;
            text
                += hexRecord(0, 4, {static_cast<std::uint8_t>(upper >> 8U), static_cast<std::uint8_t>(upper)}) + "\r\n";
        }
        const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
        text += hexRecord(static_cast<std::uint16_t>(address & 0xFFFFU), 0,
                          std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + n)))
            + "\r\n";
    }
    return text + kHexEnd + "\r\n";
}

} // namespace flashwright::test
