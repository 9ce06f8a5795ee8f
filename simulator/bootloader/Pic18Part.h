#pragma once

// The PIC18 microcontrollers that a simulated device may carry, with the
// memory layout of their public datasheets: program flash from address 0,
// the erase block and the write row of its table writes, the data EEPROM,
// the user ID (0x200000-0x200007), the configuration bytes
// (0x300000-0x30000D, reset to their unprogrammed values) and the device
// ID word at 0x3FFFFE (the part's ID in the upper 11 bits, the revision in
// the lower 5). The device's boot loader lives below 0x000200 on every
// part and keeps that block to itself; the application starts at 0x000200.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vantrel::sim {

struct Pic18Part {
    std::string_view name;
    std::uint16_t deviceId;                      // DEVID2:DEVID1 without the revision bits
    std::uint32_t flashSize;                     // bytes of program flash from address 0
    std::uint32_t eraseBlock;                    // bytes erased at once
    std::uint32_t writeRow;                      // bytes of the table-write buffer
    std::uint32_t eepromSize;                    // bytes of data EEPROM (0xF00000 in a HEX file)
    std::array<std::uint8_t, 14> configDefaults; // unprogrammed values, 0x300000 up

    static constexpr std::uint32_t kBootBlockEnd = 0x0200; // the boot loader's own flash: 0 .. 0x1FF
    static constexpr std::uint32_t kUserIdBase = 0x200000;
    static constexpr std::uint32_t kUserIdSize = 8;
    static constexpr std::uint32_t kConfigBase = 0x300000;
    static constexpr std::uint32_t kDeviceIdAddress = 0x3FFFFE;

    [[nodiscard]] std::uint32_t bootBlockEnd() const { return kBootBlockEnd; }
    [[nodiscard]] std::uint32_t programLow() const { return kBootBlockEnd; }
    [[nodiscard]] std::uint32_t programHigh() const { return flashSize - 1; }
    // The run marker's row: the last 16 bytes of the program range.
    [[nodiscard]] std::uint32_t runMarkerRow() const { return programHigh() & ~std::uint32_t{0xF}; }
};

namespace parts {

// Unprogrammed configuration bytes, 0x300000-0x30000D, of each family.
inline constexpr std::array<std::uint8_t, 14> kFxx2Config{0x00, 0x27, 0x0F, 0x0F, 0x00, 0x01, 0x85,
                                                          0x00, 0x0F, 0xC0, 0x0F, 0xE0, 0x0F, 0x40};
inline constexpr std::array<std::uint8_t, 14> kFx520Config{0x00, 0x07, 0x1F, 0x1F, 0x00, 0x83, 0x85,
                                                           0x00, 0x0F, 0xC0, 0x0F, 0xE0, 0x0F, 0x40};
inline constexpr std::array<std::uint8_t, 14> kFx550Config{0x00, 0x05, 0x1F, 0x1F, 0x00, 0x83, 0x85,
                                                           0x00, 0x0F, 0xC0, 0x0F, 0xE0, 0x0F, 0x40};
inline constexpr std::array<std::uint8_t, 14> kK22Config{0x00, 0x25, 0x1F, 0x3F, 0x00, 0xBF, 0x85,
                                                         0x00, 0x0F, 0xC0, 0x0F, 0xE0, 0x0F, 0x40};
inline constexpr std::array<std::uint8_t, 14> kK22x7Config{0x5D, 0x08, 0x7F, 0x7F, 0x01, 0x89, 0x91,
                                                           0x00, 0xFF, 0xC0, 0xFF, 0xE0, 0xFF, 0x40};

} // namespace parts

// Every part of the shipped parameter file, in the order of its DEVICELIST.
inline constexpr std::array<Pic18Part, 14> kPic18Parts{{
    {"PIC18F252", 0x0400, 0x8000, 64, 8, 256, parts::kFxx2Config},
    {"PIC18F452", 0x0420, 0x8000, 64, 8, 256, parts::kFxx2Config},
    {"PIC18F4620", 0x0C00, 0x10000, 64, 64, 1024, parts::kFx520Config},
    {"PIC18F2620", 0x0C80, 0x10000, 64, 64, 1024, parts::kFx520Config},
    {"PIC18F4520", 0x1080, 0x8000, 64, 32, 256, parts::kFx520Config},
    {"PIC18F2520", 0x1100, 0x8000, 64, 32, 256, parts::kFx520Config},
    {"PIC18F4550", 0x1200, 0x8000, 64, 32, 256, parts::kFx550Config},
    {"PIC18F4455", 0x1220, 0x6000, 64, 32, 256, parts::kFx550Config},
    {"PIC18F2550", 0x1240, 0x8000, 64, 32, 256, parts::kFx550Config},
    {"PIC18F2455", 0x1260, 0x6000, 64, 32, 256, parts::kFx550Config},
    {"PIC18F67K22", 0x5180, 0x20000, 128, 128, 1024, parts::kK22x7Config},
    {"PIC18F46K22", 0x5400, 0x10000, 64, 64, 1024, parts::kK22Config},
    {"PIC18F26K22", 0x5440, 0x10000, 64, 64, 1024, parts::kK22Config},
    {"PIC18F45K22", 0x5500, 0x8000, 64, 64, 256, parts::kK22Config},
}};

// The part that a simulated device carries unless its devices file says otherwise.
inline constexpr const Pic18Part& kPic18F4550 = kPic18Parts[6];

// The part of that name (compared without regard to case), or nothing.
[[nodiscard]] const Pic18Part* findPic18Part(std::string_view name);
// The part whose device ID word, without its revision bits, is deviceId.
[[nodiscard]] const Pic18Part* findPic18PartById(std::uint16_t deviceId);

// The revision that the simulated chip reports in the low 5 bits.
inline constexpr std::uint8_t kSimulatedRevision = 0x07;

} // namespace vantrel::sim
