#include "platform/usb/UsbDeviceLibraryFactory.h"

#include "platform/usb/LibusbDeviceLibrary.h"
#include "platform/usb/SimClientUsb.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vantrel::platform {

UsbLibraryChoice createUsbDeviceLibrary()
{
    return createUsbDeviceLibrary([](const char* name) { return std::getenv(name); });
}

UsbLibraryChoice createUsbDeviceLibrary(const EnvironmentLookup& environment)
{
    UsbLibraryChoice choice;
    const char* value = environment("VANTREL_USB");
    if (value == nullptr) {
        std::string error;
        auto settings = loadLibusbSettings(environment, error);
        if (!settings) {
            choice.error = error;
            return choice;
        }
        std::string ids;
        for (const auto& id : settings->ids) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%04x:%04x", ids.empty() ? "" : ",", id.vendor, id.product);
            ids += text;
        }
        choice.description = "USB devices " + ids + " (libusb)";
        choice.library = std::make_unique<LibusbDeviceLibrary>(std::move(*settings));
        return choice;
    }
    const std::string_view text(value);
    constexpr std::string_view kSim = "sim:";
    if (text.substr(0, kSim.size()) == kSim && text.size() > kSim.size()) {
        const std::string path(text.substr(kSim.size()));
        choice.description = "device simulator at " + path;
        choice.library = std::make_unique<SimClientUsb>(path);
        return choice;
    }
    choice.error = "VANTREL_USB=\"" + std::string(text) +
                   "\" is not understood: unset it to use USB devices, or set it to sim:<socket path> to use the "
                   "device simulator vantrel-devsim";
    return choice;
}

} // namespace vantrel::platform
