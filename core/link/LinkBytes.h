#pragma once

// The byte arithmetic of the link: the frame CRC as the program reports it,
// and the split of a number into the two bytes of a 16-bit word.

#include "platform/checksum/Crc16.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantrel::core {

// To the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// whatever the floating-point rounding mode.
[[nodiscard]] inline double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// CRC-16/MODBUS of the first length bytes of buffer (at most all of it), as
// a signed 16-bit number: a register of 0xF15B comes back as -3749.
[[nodiscard]] inline std::int16_t calculeCRC(std::span<const std::uint8_t> buffer, std::size_t length)
{
    return std::bit_cast<std::int16_t>(platform::crc16Modbus(buffer.first(std::min(length, buffer.size()))));
}

// value rounded (halves to even) and taken as a 16-bit two's-complement
// word: -32768 to 65535 split exactly, other values modulo 65536.
[[nodiscard]] inline std::uint16_t wordOf(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double wrapped = std::fmod(roundHalfEven(value), 65536.0);
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(wrapped < 0 ? wrapped + 65536.0 : wrapped));
}

// High byte of value as a 16-bit number: poidsFort(-1) = 255, poidsFort(300) = 1.
[[nodiscard]] inline std::uint8_t poidsFort(double value) { return static_cast<std::uint8_t>(wordOf(value) >> 8U); }

// Low byte of value as a 16-bit number: poidsFaible(-256) = 0, poidsFaible(300) = 44.
[[nodiscard]] inline std::uint8_t poidsFaible(double value) { return static_cast<std::uint8_t>(wordOf(value) & 0xFFU); }

} // namespace vantrel::core
