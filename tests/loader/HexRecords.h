#pragma once

// Builds Intel HEX record lines for test inputs.

#include "loader/hex/IntelHex.h"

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

} // namespace flashwright::test
