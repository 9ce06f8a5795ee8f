#pragma once

// Chooses the USB device library by the environment variable VANTREL_USB:
//
//   unset                   libusb, for real devices (LibusbSettings.h)
//   sim:<socket path>       the device simulator vantrel-devsim on that socket
//
// Any other value is refused with an error that names the variable and the
// accepted forms. Vantrel passes its environment on to Flashwright, so both
// programs reach the same devices.

#include "platform/usb/LibusbSettings.h"
#include "platform/usb/UsbDeviceLibrary.h"

#include <memory>
#include <string>

namespace vantrel::platform {

struct UsbLibraryChoice {
    std::unique_ptr<UsbDeviceLibrary> library; // null when error is set
    std::string description;                   // what was chosen, for the user
    std::string error;
};

// From the process environment.
[[nodiscard]] UsbLibraryChoice createUsbDeviceLibrary();

// From the given environment lookup (tests).
[[nodiscard]] UsbLibraryChoice createUsbDeviceLibrary(const EnvironmentLookup& environment);

} // namespace vantrel::platform
