#pragma once

// The configuration bytes that the run writes before it programs, by
// device name (and, for PELLAM12-24, by part).

#include <cstdint>
#include <string_view>
#include <vector>

namespace flashwright {

struct ConfigByte {
    std::int32_t address;
    std::uint8_t value;
};

// The bytes of the device's row, in the order they are written; none for a
// device that the table does not name (VANTREL among them).
[[nodiscard]] std::vector<ConfigByte> configBytesFor(std::string_view deviceName, std::string_view partName);

// DUVREL writes its second byte only when the first was written, and its
// failure message tells which write failed.
[[nodiscard]] bool reportsFailedWrite(std::string_view deviceName);

} // namespace flashwright
