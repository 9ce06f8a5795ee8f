#include "simulator/device/InProcessUsb.h"

namespace vantrel::sim {

InProcessUsb::InProcessUsb(Simulator& simulator) : simulator_(simulator), session_(simulator.openSession()) {}

InProcessUsb::~InProcessUsb() { simulator_.closeSession(session_); }

int InProcessUsb::deviceCount() { return static_cast<int>(simulator_.presentDevices().size()); }

std::int32_t InProcessUsb::deviceUniqueId(int index)
{
    const auto ids = simulator_.presentDevices();
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size())
        return 0;
    return ids[static_cast<std::size_t>(index)];
}

platform::UsbHandle InProcessUsb::openDevice(std::int32_t uniqueId) { return simulator_.open(session_, uniqueId); }

bool InProcessUsb::write(platform::UsbHandle handle, std::span<const std::uint8_t> bytes)
{
    return simulator_.write(session_, handle, bytes);
}

std::size_t InProcessUsb::read(platform::UsbHandle handle, std::span<std::uint8_t> buffer,
                               std::chrono::milliseconds timeout)
{
    TimeSource& time = simulator_.time();
    const Millis start = time.now();
    const auto ready = simulator_.replyReadyAt(session_, handle);
    if (!ready || *ready > start + timeout) {
        time.pass(timeout);
        return 0;
    }
    if (*ready > start)
        time.pass(*ready - start);
    return simulator_.read(session_, handle, buffer);
}

void InProcessUsb::cancel(platform::UsbHandle handle) { simulator_.cancel(session_, handle); }

void InProcessUsb::close(platform::UsbHandle handle) { simulator_.close(session_, handle); }

} // namespace vantrel::sim
