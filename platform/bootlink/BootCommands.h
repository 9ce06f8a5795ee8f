#pragma once

// Boot-loader command codes (byte 0 of a BootRecord or a BootPacket),
// shared by the loader's operations and the simulated boot loader.

#include <cstdint>

namespace vantrel::platform {

inline constexpr std::uint8_t BOOT_CMD_READ = 1;
inline constexpr std::uint8_t BOOT_CMD_WRITE = 2;
inline constexpr std::uint8_t BOOT_CMD_ERASE = 3;
inline constexpr std::uint8_t BOOT_CMD_WRITE_EEPROM = 5;
inline constexpr std::uint8_t BOOT_CMD_READ_CONFIG = 6;
inline constexpr std::uint8_t BOOT_CMD_WRITE_CONFIG = 7;

} // namespace vantrel::platform
