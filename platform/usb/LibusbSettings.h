#pragma once

// Settings of the libusb backend: which vendor:product IDs are the
// devices, which interface and endpoints carry the requests, how long a
// write may take. Compiled-in defaults, then the settings file, then the
// environment variable VANTREL_USB_IDS for the IDs.
//
// The settings file (VANTREL_USB_SETTINGS names it, else
// $XDG_CONFIG_HOME/vantrel/usb.conf, else /etc/vantrel/usb.conf, when it
// exists) holds "key = value" lines; "#" starts a comment:
//
//   ids = 1209:2a50, 1209:2a51   # vendor:product, hexadecimal
//   interface = 0
//   out_endpoint = 0x01          # default: the interface's first OUT endpoint
//   in_endpoint = 0x81           # default: its first IN endpoint
//   write_timeout_ms = 500

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

struct UsbId {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    friend bool operator==(const UsbId&, const UsbId&) = default;
};

// The IDs that the devices carry until a site's settings say otherwise.
inline constexpr UsbId kDefaultUsbId{0x1209, 0x2A50};

struct LibusbSettings {
    std::vector<UsbId> ids = std::vector<UsbId>(1, kDefaultUsbId);
    int interfaceNumber = 0;
    std::optional<std::uint8_t> outEndpoint;
    std::optional<std::uint8_t> inEndpoint;
    std::chrono::milliseconds writeTimeout{500};
};

// "vvvv:pppp[,vvvv:pppp]..." in hexadecimal; nullopt with error set when
// the text is not such a list.
[[nodiscard]] std::optional<std::vector<UsbId>> parseUsbIds(std::string_view text, std::string& error);

// Applies the lines of a settings file over settings; false with error
// naming source, the line and the key when a line is wrong.
[[nodiscard]] bool applyLibusbSettingsFile(std::string_view text, const std::string& source, LibusbSettings& settings,
                                           std::string& error);

using EnvironmentLookup = std::function<const char*(const char*)>;

// The settings as the program uses them: defaults, the settings file found
// as said above, then VANTREL_USB_IDS. nullopt with error set when the
// file or the variable is wrong.
[[nodiscard]] std::optional<LibusbSettings> loadLibusbSettings(const EnvironmentLookup& environment,
                                                               std::string& error);

// The unique ID of a device from its USB serial-number string: its decimal
// value when it is a number from 1 to 2147483647, else a stable 31-bit
// hash of the text (never 0). A device without a serial number is named by
// where it is plugged in (location, such as "usb:1-4.2").
[[nodiscard]] std::int32_t uniqueIdFromSerial(std::string_view serial);
[[nodiscard]] std::int32_t uniqueIdFromLocation(std::string_view location);

} // namespace vantrel::platform
