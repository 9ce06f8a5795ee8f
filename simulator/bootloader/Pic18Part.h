#pragma once

// The microcontroller that the simulated device carries, with the memory
// layout of its public datasheet: a PIC18F4550 (32 KiB of flash in
// 64-byte erase blocks and 32-byte write rows, configuration bytes
// 0x300000-0x30000D, device ID at 0x3FFFFE). The device's boot loader
// lives below 0x000200 and keeps that block to itself; the application
// starts at 0x000200.

#include <array>
#include <cstdint>

namespace vantrel::sim {

struct Pic18Part {
    const char* name;
    std::uint16_t deviceId;       // DEVID2:DEVID1 without the revision bits
    std::uint32_t flashSize;      // bytes of program flash from address 0
    std::uint32_t eraseBlock;     // bytes erased at once
    std::uint32_t writeRow;       // bytes of the write buffer
    std::uint32_t bootBlockEnd;   // the boot loader's own flash: 0 .. bootBlockEnd - 1
    std::uint32_t userIdBase;
    std::uint32_t userIdSize;
    std::uint32_t configBase;
    std::array<std::uint8_t, 14> configDefaults;  // unprogrammed values, 0x300000 up
    std::uint32_t deviceIdAddress;

    [[nodiscard]] std::uint32_t programLow() const { return bootBlockEnd; }
    [[nodiscard]] std::uint32_t programHigh() const { return flashSize - 1; }
    // The run marker's row: the last 16 bytes of the program range.
    [[nodiscard]] std::uint32_t runMarkerRow() const { return programHigh() & ~std::uint32_t{0xF}; }
};

inline constexpr Pic18Part kPic18F4550{
    "PIC18F4550",
    0x1200,
    0x8000,
    64,
    32,
    0x0200,
    0x200000,
    8,
    0x300000,
    {0x00, 0x05, 0x1F, 0x1F, 0x00, 0x83, 0x85, 0x00, 0x0F, 0xC0, 0x0F, 0xE0, 0x0F, 0x40},
    0x3FFFFE,
};

// The revision that the simulated chip reports in the low 5 bits.
inline constexpr std::uint8_t kSimulatedRevision = 0x07;

} // namespace vantrel::sim
