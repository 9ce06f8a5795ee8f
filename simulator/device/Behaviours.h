#pragma once

// The parts of a simulated device that other areas fill in:
//
// - ProgramHandler: the program transfer and the manual action
//   (CMD_DEBUT_PROGRAMME 0x02, CMD_CONDITION 0x03, CMD_HORAIRE 0x1F,
//   CMD_ACTION_MANUELLE 0x04), told also of every clock setting (CMD_MAH,
//   whose byte 8 flags the start of a transfer) and of every start of the
//   firmware (its RAM is lost). The default acknowledges every request
//   with an 8-byte reply and changes nothing.
// - BootLoader: what the device does with a write that is no device
//   request (the raw bootload command) while its firmware runs, what it
//   does in its boot loader, and which mode it starts in after a reset or
//   a power cycle. The default answers nothing and always starts the
//   firmware.
//
// Each device gets its own objects from the factories in Behaviours, so
// they may keep per-device state. They reach the device through Device's
// public members: device.reply() answers the write being handled,
// device.restart() / enterMode() change its mode, writeEeprom() and the
// state files (saveFile / loadFile: flash.bin, config.bin, ...) keep what
// must survive a restart of the simulator.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vantrel::sim {

class Device;

enum class DeviceMode {
    Firmware,   // the application runs and answers device requests
    Restarting, // silent until its restart time is over
    BootLoader, // the boot loader runs
};

class ProgramHandler {
public:
    virtual ~ProgramHandler() = default;

    // One valid 16-byte request (its CRC checked) whose command is 0x02,
    // 0x03, 0x1F or 0x04. Returns the reply payload (8 bytes; the firmware
    // appends the CRC), or nullopt for no reply.
    virtual std::optional<std::vector<std::uint8_t>> handle(Device& device,
                                                            std::span<const std::uint8_t, 16> request) = 0;

    // The running firmware answered a CMD_MAH whose byte 8 is flag.
    virtual void onClockSet(Device& device, std::uint8_t flag);

    // The firmware starts (after a reset, a power cycle or a restart).
    virtual void onStart(Device& device);
};

class BootLoader {
public:
    virtual ~BootLoader() = default;

    // The mode the device enters when it starts: after a reset, a power
    // cycle, or a restart asked for with Device::restart().
    virtual DeviceMode startMode(Device& device);

    // The running firmware got a write that is neither a 16-byte request
    // nor the 12-byte old version request: the raw bootload command.
    virtual void onFirmwareRawWrite(Device& device, std::span<const std::uint8_t> bytes);

    // A write while the device is in its boot loader.
    virtual void onWrite(Device& device, std::span<const std::uint8_t> bytes);

    // Saves what the behaviour keeps unsaved. Called when the last
    // connection of a client to the device closes and when the simulator
    // stops (the behaviour saves before a start itself).
    virtual void flush(Device& device);
};

// Acknowledges each request with its command code and seven zero bytes.
class AcknowledgingProgramHandler final : public ProgramHandler {
public:
    std::optional<std::vector<std::uint8_t>> handle(Device& device, std::span<const std::uint8_t, 16> request) override;
};

struct Behaviours {
    std::function<std::unique_ptr<ProgramHandler>()> programHandler; // default: AcknowledgingProgramHandler
    std::function<std::unique_ptr<BootLoader>()> bootLoader;         // default: BootLoader
};

} // namespace vantrel::sim
