#pragma once

// One simulated device: its identity, EEPROM, clock, live values and mode,
// and the running firmware that answers the device requests. Writes reach
// it through receive(), which returns the frames it sends back.
//
// Running firmware (2.70 and later) answers every valid 16-byte request of
// the command set with its fixed reply length and a correct CRC; requests
// with a wrong CRC and unknown commands get no reply. Firmware before 2.70
// answers only the old 12-byte version request, with its 7-byte reply.
// Any other write (neither 16 nor 12 bytes) is the raw bootload command and
// goes to the boot-loader behaviour.
//
// Counters (EEPROM 40..44) are kept in RAM as real firmware does: loaded
// from the EEPROM at start, counted there (power-on, CRC errors, soft
// resets) and written back, and re-read from the EEPROM on
// CMD_RELECTURE_COMPTEURS.

#include "core/protocol/EepromMap.h"
#include "simulator/device/Behaviours.h"
#include "simulator/device/DeviceSetup.h"
#include "simulator/device/StateStore.h"
#include "simulator/device/TimeSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::sim {

using Frame = std::vector<std::uint8_t>;
using WarningSink = std::function<void(const std::string&)>;

// The EEPROM of a device that was never used: erased (0xFF) apart from its
// settings, with serialNumber at EE_NUMERO_SERIE and an empty program.
[[nodiscard]] std::vector<std::uint8_t> defaultEepromImage(std::int32_t serialNumber);

// payload followed by its CRC-16/MODBUS, low byte first.
[[nodiscard]] Frame frameWithCrc(std::span<const std::uint8_t> payload);

const char* modeName(DeviceMode mode);

class Device {
public:
    // Makes the device from setup over its saved state in store (if any).
    // Returns nullptr with error set when the saved state cannot be used.
    static std::unique_ptr<Device> create(const DeviceSetup& setup, TimeSource& time, const StateStore& store,
                                          const Behaviours& behaviours, WarningSink warn, std::string& error);
    // Lets the boot-loader behaviour save what it has not saved yet.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    [[nodiscard]] std::int32_t uniqueId() const { return identity_.uniqueId; }
    [[nodiscard]] const DeviceIdentity& identity() const { return identity_; }
    [[nodiscard]] const BootLoaderSetup& bootLoadSetup() const { return bootLoadSetup_; }
    void setFirmware(const FirmwareVersion& firmware); // e.g. after the boot loader wrote a new image

    // Traffic: one write in, the frames sent back out.
    [[nodiscard]] std::vector<Frame> receive(std::span<const std::uint8_t> bytes);
    // For the behaviours: sends frame back for the write being handled.
    void reply(std::span<const std::uint8_t> frame);
    // For the behaviours: the device drops off the bus after the write
    // being handled (it vanishes until it is told to appear), and a line
    // for the simulator's warnings.
    void dropOffBus() { droppedOff_ = true; }
    [[nodiscard]] bool takeDropOffBus() { return std::exchange(droppedOff_, false); }
    void warn(const std::string& text) const
    {
        if (warn_)
            warn_(text);
    }

    // Mode. restart() makes the device silent for its restart time, after
    // which it starts in the mode its boot-loader behaviour chooses.
    [[nodiscard]] DeviceMode mode();
    void restart();
    void enterMode(DeviceMode mode);
    void powerCycle();
    // Applies a restart whose time is over; true when the mode changed.
    bool refresh();
    [[nodiscard]] std::optional<Millis> restartEnds() const { return restartEnds_; }
    [[nodiscard]] Millis restartTime() const { return restartTime_; }
    void setRestartTime(Millis time) { restartTime_ = time; }

    // EEPROM.
    [[nodiscard]] std::span<const std::uint8_t> eeprom() const { return eeprom_; }
    [[nodiscard]] std::uint8_t eepromByte(std::size_t address) const { return eeprom_.at(address); }
    // Writes bytes from address on (clipped to the EEPROM) and saves it.
    void writeEeprom(std::size_t address, std::span<const std::uint8_t> bytes);

    // Clock: civil milliseconds from 01/01/1970 00:00:00 of the device's
    // own clock, which runs at clockRate() times the PC's.
    [[nodiscard]] std::int64_t clockMs() const;
    void setClockMs(std::int64_t ms);
    [[nodiscard]] double clockRate() const { return clockRate_; }
    void setClockRate(double rate);

    // Live values and flags.
    [[nodiscard]] std::uint8_t fastClock() const { return fastClock_; }
    [[nodiscard]] std::uint8_t output() const { return output_; }
    [[nodiscard]] std::uint8_t ils() const { return ils_; }
    void setOutput(std::uint8_t value);
    void setIls(std::uint8_t value);

    [[nodiscard]] bool silent() const { return silent_; }
    void setSilent(bool silent) { silent_ = silent; }
    [[nodiscard]] bool serialUnreadable() const { return serialUnreadable_; }

    // State files beside eeprom.bin and device.json (flash.bin, ...).
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> loadFile(std::string_view name);
    bool saveFile(std::string_view name, std::span<const std::uint8_t> bytes);

    [[nodiscard]] TimeSource& time() const { return time_; }
    [[nodiscard]] ProgramHandler& programHandler() const { return *program_; }
    [[nodiscard]] BootLoader& bootLoader() const { return *bootLoader_; }

private:
    Device(TimeSource& time, const StateStore& store, WarningSink warn);

    void handleFirmwareWrite(std::span<const std::uint8_t> bytes);
    void handleRequest(std::span<const std::uint8_t, 16> request);
    void replyPayload(std::span<const std::uint8_t> payload);
    void start(); // the firmware (or boot loader) starts after a restart
    void countEvent(std::size_t counter);
    void saveEeprom();
    void saveState();

    TimeSource& time_;
    const StateStore& store_;
    WarningSink warn_;
    std::unique_ptr<ProgramHandler> program_;
    std::unique_ptr<BootLoader> bootLoader_;

    DeviceIdentity identity_;
    BootLoaderSetup bootLoadSetup_;
    bool silent_ = false;
    bool serialUnreadable_ = false;
    double clockRate_ = 1.0;
    Millis restartTime_{3000};

    std::vector<std::uint8_t> eeprom_;
    std::array<std::uint8_t, protocol::kCounterCount> counters_{};
    DeviceMode mode_ = DeviceMode::Firmware;
    std::optional<Millis> restartEnds_;
    std::optional<std::size_t> startCounter_; // counter that the next start counts
    std::int64_t clockBaseMs_ = 0;
    std::int64_t clockBaseWallMs_ = 0;
    std::uint8_t fastClock_ = 0;
    std::uint8_t output_ = 0;
    std::uint8_t ils_ = 0;

    std::vector<Frame> outgoing_;
    bool droppedOff_ = false;
};

} // namespace vantrel::sim
