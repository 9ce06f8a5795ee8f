#pragma once

// The bootload path of a simulated device (README.md beside this file):
// the running firmware's answer to the bootload command, the boot loader
// that answers the boot-loader link, and the rule by which the device
// starts its firmware or stays in its boot loader after a reset or a
// power cycle. Attempts on the boot block and unusable state files go to
// the simulator's warnings; a disconnect fault takes the device off the bus.

#include "simulator/bootloader/BootLoaderCore.h"
#include "simulator/device/Behaviours.h"
#include "simulator/device/Device.h"

#include <memory>
#include <optional>

namespace vantrel::sim {

// Whether a device starts its firmware: the run-mode byte is 0x00 or 0x55,
// the application's entry holds its GOTO, and (unless the device is of the
// old kind) the run marker closes the program range.
[[nodiscard]] bool runsFirmware(std::uint8_t runModeByte, bool oldKind, const BootLoaderCore& memory);

class SimulatedBootLoader final : public BootLoader {
public:
    // The device restarts this fast into its boot loader after it accepted
    // the bootload command (the loader connects 1 to 2 s later).
    static constexpr Millis kBootloadRestart{500};
    static constexpr std::string_view kStateFile = "bootload.json";

    DeviceMode startMode(Device& device) override;
    void onFirmwareRawWrite(Device& device, std::span<const std::uint8_t> bytes) override;
    void onWrite(Device& device, std::span<const std::uint8_t> bytes) override;
    // Saves the flash and configuration bytes that changed since their last save.
    void flush(Device& device) override;

    // The memory and faults of device's boot loader.
    BootLoaderCore& core(Device& device);
    // The firmware version announced by the last accepted bootload command.
    [[nodiscard]] const std::optional<FirmwareVersion>& announced() const { return announced_; }

    // The simulated boot loader of device, or nullptr when it has another.
    static SimulatedBootLoader* of(Device& device);

private:
    void init(Device& device);
    void saveState(Device& device);

    std::unique_ptr<BootLoaderCore> core_;
    std::optional<FirmwareVersion> announced_;
    bool imageReplaced_ = false; // erased since the announcement
    unsigned erasesSeen_ = 0;
};

} // namespace vantrel::sim
