#pragma once

// How a simulated device's bootload path behaves, as the devices file's
// "bootload" object or a test describes it, and the boot-loader faults:
//
//   "bootload": { "part": "PIC18F4620", "requiredLoader": [2, 4],
//                 "runModeAt": 255, "revision": 7, "faults": ["write,at=5"] }
//
// part: the PIC18 that the device carries, by its name in the shipped
//   Flashwright.INI (Pic18Part.h lists them); PIC18F4550 by default. Its
//   memory is that part's: flash size, erase block, write row.
// deviceId: the device ID word without its revision bits (a number, or a
//   text in hexadecimal after 0x, such as "0x0C00"). Alone, it chooses the
//   part whose ID it is; with "part", the device reports this ID over that
//   part's memory (a chip that the parameter file does not know).
// requiredLoader: the loader version (major, minor) that the firmware asks
//   for; a bootload command from an older loader is refused. Default 2.4.
// runModeAt: where the boot loader reads its run-mode byte, 255 or 32767
//   (0x7FFF, devices of the old kind, which have no run marker).
// revision: the chip revision in the low 5 bits of the device ID word.
// faults: boot-loader faults (below), active from the start.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sim {

enum class BootOperation { Any, Read, Erase, Write, EepromWrite, ConfigRead, ConfigWrite };

enum class BootFaultEffect {
    Refuse,        // the boot loader reports the operation failed and does nothing
    NoReply,       // the request is lost: nothing done, nothing answered
    BadCrc,        // done, but the reply's CRC is damaged
    StaleSequence, // done, but the reply carries the previous sequence number
    Disconnect,    // the device drops off the USB before doing it
    Corrupt,       // a write, done and reported done, whose first byte lands with its lowest bit wrong
};

// A fault hits the at-th operation of its kind counted from when it was
// added (only those at address, when given), and the following ones up to
// times in all; then it is gone.
struct BootFault {
    BootOperation operation = BootOperation::Any;
    unsigned at = 1;
    unsigned times = 1;
    std::optional<std::uint32_t> address;
    BootFaultEffect effect = BootFaultEffect::Refuse;

    friend bool operator==(const BootFault&, const BootFault&) = default;
};

// Text form, for the command line and the devices file:
//   OPERATION[,at=K][,times=N][,addr=A][,effect=EFFECT]
//   OPERATION: any | read | erase | write | eeprom | config-read | config
//   EFFECT:    refuse | no-reply | bad-crc | stale | disconnect | corrupt
// For instance "write,at=5" (the 5th row write fails once) or
// "config,times=3" (the next three configuration writes fail).
[[nodiscard]] std::optional<BootFault> parseBootFault(std::string_view text, std::string& error);
[[nodiscard]] std::string formatBootFault(const BootFault& fault);

struct Pic18Part;

struct BootLoaderSetup {
    std::string part;                      // empty: PIC18F4550, or the part of deviceId
    std::optional<std::uint16_t> deviceId; // reported ID word without its revision bits
    std::uint8_t requiredLoaderMajor = 2;
    std::uint8_t requiredLoaderMinor = 4;
    std::uint16_t runModeAt = 255;
    std::uint8_t revision = 0x07;
    std::vector<BootFault> faults;

    friend bool operator==(const BootLoaderSetup&, const BootLoaderSetup&) = default;

    // The part whose memory the boot loader has.
    [[nodiscard]] const Pic18Part& chip() const;
    // The device ID word it reports, without the revision bits.
    [[nodiscard]] std::uint16_t deviceIdWord() const;
};

// Reads the "bootload" object from its JSON text; nullopt with error set
// (naming the key) when it is not one.
[[nodiscard]] std::optional<BootLoaderSetup> parseBootLoaderSetup(std::string_view json, std::string& error);

} // namespace vantrel::sim
