#pragma once

// The bootload command: the raw message (no frame, no CRC) by which the
// firmware loader asks the device's running firmware to restart into its
// boot loader, and the firmware's answer. Shared by the loader and the
// simulated firmware, so both agree on the guard bytes.
//
//   byte 0     command value (the device section's CMDVAL)
//   bytes 1-3  kBootloadGuard
//   byte 4, 5  version of the firmware about to be loaded: high, low
//   byte 6     product code
//   byte 7     the loader's own version code
//   bytes 8-50 zero
//
// The command is the first CommandLength bytes of that 51-byte buffer.
// The firmware answers at most 3 bytes when it accepts (it then restarts
// into its boot loader), and kBootloadRefusalLength bytes when it refuses:
//   byte 0 zero, 1 current major version, 2 product code, 3 units and
//   4 tens of the current minor version, 5 and 6 the loader version it
//   requires (major, minor).

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantrel::platform {

inline constexpr std::size_t kBootloadBufferSize = 51;
inline constexpr std::size_t kBootloadMinimumLength = 8;  // bytes 0 to 7 carry the fields
inline constexpr std::array<std::uint8_t, 3> kBootloadGuard{0x42, 0x4C, 0x44};
// The command value that this product's firmware answers to.
inline constexpr std::uint8_t kBootloadCommandValue = 23;
inline constexpr std::size_t kBootloadAcceptLength = 1;   // the command value, echoed
inline constexpr std::size_t kBootloadRefusalLength = 7;

} // namespace vantrel::platform
