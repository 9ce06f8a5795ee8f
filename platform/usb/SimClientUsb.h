#pragma once

// The USB device library over the device simulator vantrel-devsim: every
// call is one message to the simulator's Unix-domain socket and one answer
// (SimWire.h). Selected with VANTREL_USB=sim:<socket path>.
//
// The client connects when first used and again after the simulator went
// away, so the simulator may be restarted while a program runs. While it
// cannot be reached, no device is listed, opens fail and reads return 0;
// lastError() tells why. Nothing here blocks for longer than a read's
// time-out plus a short margin for the simulator to answer.

#include "platform/usb/SimWire.h"
#include "platform/usb/UsbDeviceLibrary.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace vantrel::platform {

class SimClientUsb final : public UsbDeviceLibrary {
public:
    // answerMargin: how long the simulator may take to answer beyond what
    // the request itself waits.
    explicit SimClientUsb(std::string socketPath,
                          std::chrono::milliseconds answerMargin = std::chrono::milliseconds(2000));
    ~SimClientUsb() override;
    SimClientUsb(const SimClientUsb&) = delete;
    SimClientUsb& operator=(const SimClientUsb&) = delete;

    [[nodiscard]] int deviceCount() override;
    [[nodiscard]] std::int32_t deviceUniqueId(int index) override;
    [[nodiscard]] UsbHandle openDevice(std::int32_t uniqueId) override;
    [[nodiscard]] bool write(UsbHandle handle, std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::size_t read(UsbHandle handle, std::span<std::uint8_t> buffer,
                                   std::chrono::milliseconds timeout) override;
    void cancel(UsbHandle handle) override;
    void close(UsbHandle handle) override;
    // The failure of the last call, if it failed.
    [[nodiscard]] std::string lastError() const override { return lastError_; }

    // One control command to the simulator (vantrel-devsim --help lists
    // them); nullopt when the simulator cannot be reached.
    struct ControlAnswer {
        bool ok = false;
        std::string text;
    };
    [[nodiscard]] std::optional<ControlAnswer> control(const std::string& command);

    [[nodiscard]] const std::string& socketPath() const { return path_; }

private:
    struct Remote {
        std::uint32_t connection; // the connection the handle belongs to
        std::int32_t handle;      // the simulator's handle
    };

    bool connectIfNeeded();
    void disconnect();
    // Sends request; false when the simulator cannot be reached.
    bool post(simwire::Body request, std::uint32_t& sequence);
    // Sends request and waits for its answer (answers to earlier requests,
    // which nobody waits for any more, are passed over).
    std::optional<simwire::Body> call(simwire::Body request, std::chrono::milliseconds answerWithin);
    const Remote* remote(UsbHandle handle) const;

    std::string path_;
    std::chrono::milliseconds margin_;
    int fd_ = -1;
    std::uint32_t connection_ = 0;
    std::uint32_t sequence_ = 0;
    std::map<UsbHandle, Remote> handles_;
    UsbHandle nextHandle_ = 1;
    std::string lastError_;
};

} // namespace vantrel::platform
