#pragma once

// The USB device library over a Simulator in the same process, for the
// unit tests of the layers above: no sockets and no real time. A read that
// finds no reply returns 0 at once and lets the simulator's time source
// pass the time-out; a delayed reply lets pass the time until it is ready.
// With a VirtualTimeSource, an exchange with a silent device costs nothing.

#include "platform/usb/UsbDeviceLibrary.h"
#include "simulator/device/Simulator.h"

namespace vantrel::sim {

class InProcessUsb final : public platform::UsbDeviceLibrary {
public:
    explicit InProcessUsb(Simulator& simulator);
    ~InProcessUsb() override;
    InProcessUsb(const InProcessUsb&) = delete;
    InProcessUsb& operator=(const InProcessUsb&) = delete;

    [[nodiscard]] int deviceCount() override;
    [[nodiscard]] std::int32_t deviceUniqueId(int index) override;
    [[nodiscard]] platform::UsbHandle openDevice(std::int32_t uniqueId) override;
    [[nodiscard]] bool write(platform::UsbHandle handle, std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::size_t read(platform::UsbHandle handle, std::span<std::uint8_t> buffer,
                                   std::chrono::milliseconds timeout) override;
    void cancel(platform::UsbHandle handle) override;
    void close(platform::UsbHandle handle) override;

    [[nodiscard]] Simulator& simulator() const { return simulator_; }

private:
    Simulator& simulator_;
    SessionId session_;
};

} // namespace vantrel::sim
