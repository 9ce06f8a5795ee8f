#pragma once

// The USB device library: what the program needs of the maker's USB
// interface to the devices. Plain byte spans, no USB-library types, so the
// protocol above it runs unchanged over the in-process simulator, the
// simulator client and libusb.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vantrel::platform {

// A device handle; kInvalidHandle when a device could not be opened.
// Handles are never 0, so 0 can mean "closed" to callers.
using UsbHandle = std::int32_t;
inline constexpr UsbHandle kInvalidHandle = -1;

// Why openDevice gave kInvalidHandle.
enum class OpenFailure {
    None,         // the open succeeded, or the library tells no reason
    NoPermission, // the system lists the device, but this user may not open it
    Other,        // not attached, gone, used by another program, ...
};

class UsbDeviceLibrary {
public:
    virtual ~UsbDeviceLibrary() = default;

    // Number of attached devices.
    [[nodiscard]] virtual int deviceCount() = 0;

    // Unique ID of the attached device at index (from 0); 0 for an index
    // that no device has.
    [[nodiscard]] virtual std::int32_t deviceUniqueId(int index) = 0;

    // Opens the device with this unique ID. The same device can be opened
    // more than once at the same time (one handle to write, one to read).
    [[nodiscard]] virtual UsbHandle openDevice(std::int32_t uniqueId) = 0;

    // Sends one request. False when the write failed; an invalid or closed
    // handle fails.
    [[nodiscard]] virtual bool write(UsbHandle handle, std::span<const std::uint8_t> bytes) = 0;

    // Reads up to buffer.size() bytes of the device's reply, waiting at most
    // timeout for it. Returns the number of bytes read: 0 when the device
    // did not answer in time, or on an invalid or closed handle.
    [[nodiscard]] virtual std::size_t read(UsbHandle handle, std::span<std::uint8_t> buffer,
                                           std::chrono::milliseconds timeout) = 0;

    // Abandons a read in progress on handle.
    virtual void cancel(UsbHandle handle) = 0;

    // Closes handle; closing an invalid or closed handle does nothing.
    virtual void close(UsbHandle handle) = 0;

    // Text of the last failure worth telling the user (for instance the
    // missing permission and how to grant it); empty when there is none.
    [[nodiscard]] virtual std::string lastError() const { return {}; }

    // Why the last openDevice call failed; None after one that succeeded.
    // After NoPermission, lastError() names the fix, until the next call.
    [[nodiscard]] virtual OpenFailure lastOpenFailure() const { return OpenFailure::None; }
};

} // namespace vantrel::platform
