#pragma once

// Byte order of the device's multi-byte values: least significant byte
// first, 32-bit values in two's complement, 16-bit words read as signed.

#include "core/link/LinkBytes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace vantrel::core {

// The four bytes of value, least significant first: -1 gives 255, 255, 255,
// 255; 258 gives 2, 1, 0, 0.
[[nodiscard]] constexpr std::array<std::uint8_t, 4> longEnOctets(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(v & 0xFFU), static_cast<std::uint8_t>((v >> 8U) & 0xFFU),
            static_cast<std::uint8_t>((v >> 16U) & 0xFFU), static_cast<std::uint8_t>(v >> 24U)};
}

// Four bytes, least significant first, as a signed 32-bit value; 0 unless
// there are exactly four.
[[nodiscard]] constexpr std::int32_t octetsEnLong(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != 4)
        return 0;
    const std::uint32_t v = bytes[0] | (static_cast<std::uint32_t>(bytes[1]) << 8U)
                            | (static_cast<std::uint32_t>(bytes[2]) << 16U) | (static_cast<std::uint32_t>(bytes[3]) << 24U);
    return static_cast<std::int32_t>(v);
}

// The low and high byte of value as a 16-bit word: 65535 and -1 give 255,
// 255; 300 gives 44, 1; 65536 and above keep their low byte and give a high
// byte of 0. value is rounded once (halves to even) before it is split.
// Below -65536 a byte would be negative: it stays so, and the device write
// that gets it refuses it.
[[nodiscard]] inline std::array<int, 2> motEnOctets(double value)
{
    if (!std::isfinite(value))
        return {0, 0};
    const double rounded = roundHalfEven(value);
    const double v = rounded < 0 ? rounded + 65536.0 : rounded;
    const int low = static_cast<int>(std::fmod(v, 256.0));
    double high = std::trunc(v / 256.0);
    if (rounded >= 0 && high > 255)
        high = 0;
    // Every negative byte is refused alike; keep it within int.
    return {low, static_cast<int>(std::max(high, -1.0))};
}

} // namespace vantrel::core
