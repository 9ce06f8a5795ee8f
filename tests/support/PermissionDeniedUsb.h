#pragma once

// A USB device library that refuses to open chosen devices as the system
// does for a user without the udev rule: they are listed as before, but
// opening one fails with OpenFailure::NoPermission and lastError() names the
// fix. Every other call goes to the library it wraps.
//
//   ScriptedUsb devices({1, 2});
//   PermissionDeniedUsb usb(devices);
//   usb.deny(2);                          // device 2 may not be opened

#include "platform/usb/UsbDeviceLibrary.h"

#include <cstdint>
#include <set>
#include <string>

namespace vantrel::test {

class PermissionDeniedUsb final : public platform::UsbDeviceLibrary {
public:
    static constexpr const char* kFix = "no permission to open the USB device: install the udev rule";

    explicit PermissionDeniedUsb(platform::UsbDeviceLibrary& inner) : inner_(inner) {}

    void deny(std::int32_t uniqueId, bool denied = true)
    {
        if (denied)
            denied_.insert(uniqueId);
        else
            denied_.erase(uniqueId);
    }
    // Opens refused so far.
    [[nodiscard]] int refusals() const { return refusals_; }

    [[nodiscard]] int deviceCount() override
    {
        refused_ = false;
        return inner_.deviceCount();
    }
    [[nodiscard]] std::int32_t deviceUniqueId(int index) override
    {
        refused_ = false;
        return inner_.deviceUniqueId(index);
    }
    [[nodiscard]] platform::UsbHandle openDevice(std::int32_t uniqueId) override
    {
        refused_ = denied_.count(uniqueId) != 0;
        if (refused_) {
            ++refusals_;
            return platform::kInvalidHandle;
        }
        return inner_.openDevice(uniqueId);
    }
    [[nodiscard]] bool write(platform::UsbHandle handle, std::span<const std::uint8_t> bytes) override
    {
        refused_ = false;
        return inner_.write(handle, bytes);
    }
    [[nodiscard]] std::size_t read(platform::UsbHandle handle, std::span<std::uint8_t> buffer,
                                   std::chrono::milliseconds timeout) override
    {
        refused_ = false;
        return inner_.read(handle, buffer, timeout);
    }
    void cancel(platform::UsbHandle handle) override { inner_.cancel(handle); }
    void close(platform::UsbHandle handle) override { inner_.close(handle); }
    [[nodiscard]] std::string lastError() const override { return refused_ ? kFix : inner_.lastError(); }
    [[nodiscard]] platform::OpenFailure lastOpenFailure() const override
    {
        return refused_ ? platform::OpenFailure::NoPermission : inner_.lastOpenFailure();
    }

private:
    platform::UsbDeviceLibrary& inner_;
    std::set<std::int32_t> denied_;
    bool refused_ = false; // the last call was a refused open
    int refusals_ = 0;
};

} // namespace vantrel::test
