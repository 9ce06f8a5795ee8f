#pragma once

// What a simulated device is: its identity (what its version reply tells)
// and how it behaves on purpose (silent, unreadable serial number, a clock
// that gains or loses, the time it takes to restart), as the devices file
// or a test describes it.

#include "simulator/bootloader/BootLoaderSetup.h"
#include "simulator/device/FaultInjector.h"
#include "simulator/device/TimeSource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::sim {

// Firmware version as the version reply carries it: b1 the major version,
// b3 the minor version, b4 the digit written before a minor version below
// 10 (so 2.05 is b1 = 2, b3 = 5, b4 = 0).
struct FirmwareVersion {
    std::uint8_t major = 2;
    std::uint8_t minor = 71;
    std::uint8_t digit = 0;

    // 271 for 2.71, 205 for 2.05: the version as one comparable number.
    [[nodiscard]] int number() const
    {
        return minor >= 10 ? major * 100 + minor : major * 100 + digit * 10 + minor;
    }

    // Firmware before 2.70 understands only the old 12-byte version request.
    [[nodiscard]] bool answersOldRequestOnly() const { return number() < 270; }

    // "2.71", "2.05": as the program shows it.
    [[nodiscard]] std::string text() const
    {
        return std::to_string(major) + "." + (minor >= 10 ? "" : std::to_string(digit)) + std::to_string(minor);
    }

    // Reads "M.mm" (exactly two digits after the point, "2.05", "2.71").
    [[nodiscard]] static std::optional<FirmwareVersion> fromText(const std::string& text);

    friend bool operator==(const FirmwareVersion&, const FirmwareVersion&) = default;
};

// The identity of a device, kept in its device.json.
struct DeviceIdentity {
    std::int32_t uniqueId = 1;
    std::uint8_t productCode = 12;
    FirmwareVersion firmware;
    std::array<std::uint8_t, 2> bootLoader{1, 3}; // b7, b8 of the version reply
    std::uint16_t battery = 380;                  // battery count, b5 * 256 + b6

    friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

struct DeviceSetup {
    std::int32_t uniqueId = 1;

    // Identity: a value given here wins over the saved state; one left
    // unset comes from the saved state, else from the defaults above.
    std::optional<std::uint8_t> productCode;
    std::optional<FirmwareVersion> firmware;
    std::optional<std::array<std::uint8_t, 2>> bootLoader;
    std::optional<std::uint16_t> battery;

    // Behaviour, never saved: it is what the devices file asks for.
    bool silent = false;           // answers nothing at all
    bool serialUnreadable = false; // EEPROM reads of 16..19 get no reply
    double clockRate = 1.0;        // device seconds per PC second
    Millis restartTime{3000};      // silent time after a reset or power cycle

    // The first EEPROM image, used only when the device has no saved EEPROM:
    // the default image with this serial number (default 240000 + unique ID)
    // and these bytes laid over it.
    std::optional<std::int32_t> serialNumber;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> eepromBytes;

    // Live values at start, when given (else the saved ones, else 0).
    std::optional<std::uint8_t> output;
    std::optional<std::uint8_t> ils;

    // Faults for this device from the start.
    std::vector<FaultSpec> faults;

    // The bootload command, the boot loader and its faults (the devices
    // file's "bootload" object).
    BootLoaderSetup bootload;

    [[nodiscard]] DeviceIdentity identityOver(const DeviceIdentity& base) const
    {
        DeviceIdentity identity = base;
        identity.uniqueId = uniqueId;
        if (productCode)
            identity.productCode = *productCode;
        if (firmware)
            identity.firmware = *firmware;
        if (bootLoader)
            identity.bootLoader = *bootLoader;
        if (battery)
            identity.battery = *battery;
        return identity;
    }
};

} // namespace vantrel::sim
