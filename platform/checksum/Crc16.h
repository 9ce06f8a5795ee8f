#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantrel::platform {

// CRC-16/MODBUS: register 0xFFFF, reflected polynomial 0xA001, no final XOR.
// Appended low byte first, the CRC of a message followed by its own CRC is 0.
[[nodiscard]] constexpr std::uint16_t crc16Modbus(std::span<const std::uint8_t> bytes) noexcept
{
    std::uint16_t reg = 0xFFFF;
    for (std::uint8_t b : bytes) {
        reg = static_cast<std::uint16_t>(reg ^ b);
        for (int bit = 0; bit < 8; ++bit) {
            const bool lsb = (reg & 1U) != 0;
            reg = static_cast<std::uint16_t>(reg >> 1U);
            if (lsb)
                reg = static_cast<std::uint16_t>(reg ^ 0xA001U);
        }
    }
    return reg;
}

} // namespace vantrel::platform
