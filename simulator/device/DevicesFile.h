#pragma once

// The devices file of vantrel-devsim: a JSON document that lists the
// simulated devices, in the order the USB library lists them. Loaded and
// validated here only; every error names the file, the device and the key.
//
// {
//   "devices": [
//     { "uniqueId": 1, "productCode": 12, "firmware": "2.71",
//       "bootLoader": [1, 3], "battery": 380, "serialNumber": 240001,
//       "clockRate": 1.0, "restartMs": 3000, "silent": false,
//       "serialUnreadable": false, "output": 0, "ils": 0,
//       "eeprom": { "27": 255 }, "faults": ["bad-crc,every=5"],
//       "bootload": { "requiredLoader": [2, 4], "faults": ["write,at=5"] },
//       "comment": "free text" }
//   ]
// }
//
// Only "uniqueId" is required. "firmware" is "M.mm" or
// { "major": 2, "minor": 5, "digit": 0 } (the bytes b1, b3, b4 of the
// version reply). "eeprom" bytes and "serialNumber" shape the first EEPROM
// image of a device that has no saved state yet. "bootload" is described in
// simulator/bootloader/BootLoaderSetup.h.

#include "simulator/device/DeviceSetup.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sim {

struct DevicesFileResult {
    std::vector<DeviceSetup> devices;
    std::string error; // empty when the file is good
};

[[nodiscard]] DevicesFileResult loadDevicesFile(const std::filesystem::path& path);

// The same checks on text already read; source names it in errors.
[[nodiscard]] DevicesFileResult parseDevicesFile(std::string_view text, const std::string& source);

// The device that vantrel-devsim plays without a devices file.
[[nodiscard]] std::vector<DeviceSetup> defaultDevices();

} // namespace vantrel::sim
