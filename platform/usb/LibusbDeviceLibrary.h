#pragma once

// The USB device library over libusb-1.0, for real devices. Devices are
// the attached USB devices whose vendor:product pair is one of the
// settings' IDs, in the order libusb lists them; a device's unique ID comes
// from its serial-number string (uniqueIdFromSerial).
//
// One libusb handle, with the interface claimed, stands behind all the
// logical handles opened on a device: the program opens each device twice
// (one handle to write, one to read), and the last close releases it.
// Writes wait at most the settings' write time-out; a read waits at most
// its own time-out. What waits at the IN endpoint when the device is opened
// answers no request of this opening, and is discarded.
//
// When a device cannot be opened for lack of permission, lastOpenFailure()
// says NoPermission and lastError() names the fix: the udev rule
// packaging/udev/70-vantrel.rules. Such a device is still named by its
// serial number, read from sysfs, so it keeps its unique ID once the rule
// is in place.
//
// Nothing of a device that went away is used again: an open looks the
// device up in libusb's current list, and enumerates the devices afresh
// when it is no longer there (a device unplugged and plugged in again is
// another libusb device, at another address as a rule) or cannot be
// opened, so a request after a replug reaches the device again.

#include "platform/usb/LibusbSettings.h"
#include "platform/usb/UsbDeviceLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct libusb_context;
struct libusb_device;
struct libusb_device_handle;

namespace vantrel::platform {

class LibusbDeviceLibrary final : public UsbDeviceLibrary {
public:
    explicit LibusbDeviceLibrary(LibusbSettings settings);
    ~LibusbDeviceLibrary() override;
    LibusbDeviceLibrary(const LibusbDeviceLibrary&) = delete;
    LibusbDeviceLibrary& operator=(const LibusbDeviceLibrary&) = delete;

    [[nodiscard]] int deviceCount() override;
    [[nodiscard]] std::int32_t deviceUniqueId(int index) override;
    [[nodiscard]] UsbHandle openDevice(std::int32_t uniqueId) override;
    [[nodiscard]] bool write(UsbHandle handle, std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::size_t read(UsbHandle handle, std::span<std::uint8_t> buffer,
                                   std::chrono::milliseconds timeout) override;
    void cancel(UsbHandle handle) override;
    void close(UsbHandle handle) override;
    [[nodiscard]] std::string lastError() const override { return lastError_; }
    [[nodiscard]] OpenFailure lastOpenFailure() const override { return openFailure_; }

    [[nodiscard]] const LibusbSettings& settings() const { return settings_; }

    // The text that tells the user how to grant access to a device.
    [[nodiscard]] static std::string permissionFix();

private:
    struct Found {
        libusb_device* device; // referenced while in found_
        std::int32_t uniqueId;
        std::string location;
    };
    struct Open {
        libusb_device_handle* handle = nullptr;
        std::int32_t uniqueId = 0;
        std::uint8_t outEndpoint = 0;
        std::uint8_t inEndpoint = 0;
        bool outInterrupt = false;
        bool inInterrupt = false;
        std::size_t inPacketSize = 64;
        unsigned inPollMs = 1; // how long a packet waiting at the IN endpoint may take to come in
        int users = 0;
        bool gone = false;
    };

    bool ensureContext();
    void enumerate();
    void releaseFound();
    [[nodiscard]] const Found* find(std::int32_t uniqueId) const;
    [[nodiscard]] bool stillListed(libusb_device* device);
    std::shared_ptr<Open> openAttached(std::int32_t uniqueId);
    std::shared_ptr<Open> openShared(const Found& found);
    static void discardWaitingInput(Open& open);
    std::shared_ptr<Open> usable(UsbHandle handle);
    void failure(const std::string& text) { lastError_ = text; }
    void openFailed(const std::string& text, OpenFailure reason)
    {
        failure(text);
        openFailure_ = reason;
    }

    LibusbSettings settings_;
    libusb_context* context_ = nullptr;
    std::vector<Found> found_;         // the last enumeration, in which opens look devices up
    std::vector<std::int32_t> listed_; // the unique IDs as deviceCount listed them
    OpenFailure openFailure_ = OpenFailure::None;
    std::map<std::int32_t, std::weak_ptr<Open>> openDevices_;
    std::map<UsbHandle, std::shared_ptr<Open>> handles_;
    UsbHandle nextHandle_ = 1;
    std::string lastError_;
};

} // namespace vantrel::platform
