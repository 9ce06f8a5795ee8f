#pragma once

// The simulated PIC18 boot loader: program flash in erase blocks and write
// rows of its part, the configuration bytes, the user ID and the device ID
// word, and the answers to the boot-loader link's frames (platform/
// bootlink/PROTOCOL.md). A write can only clear bits, and is programmed in
// as many write rows of the part as it covers; an erase sets a whole block
// to 0xFF; the boot block below the program range is refused and every
// attempt on it is logged. Faults can be injected per operation.
//
// The core knows nothing of the simulated device around it: EEPROM
// writes, saving the state files and logging go through Environment. The
// flash and the configuration bytes are saved once per operation, not
// after every packet: when a request of another kind follows a run of
// erases or writes, and whenever flush() is called (the device's
// connection closes, it restarts, the simulator stops).

#include "platform/bootlink/BootFrame.h"
#include "simulator/bootloader/BootLoaderSetup.h"
#include "simulator/bootloader/Pic18Part.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sim {

inline constexpr std::string_view kFlashFile = "flash.bin";
inline constexpr std::string_view kConfigFile = "config.bin";

struct BootLoaderOutcome {
    std::optional<std::vector<std::uint8_t>> reply; // the frame sent back, if any
    bool disconnect = false;                        // the device drops off the USB
};

class BootLoaderCore {
public:
    struct Environment {
        std::function<void(std::size_t address, std::span<const std::uint8_t> bytes)> writeEeprom;
        std::size_t eepromSize = 0;
        std::function<void(std::string_view file, std::span<const std::uint8_t> bytes)> save;
        std::function<void(const std::string& line)> log;
    };

    // deviceId: the ID word it reports without the revision bits; the part's own by default.
    BootLoaderCore(const Pic18Part& part, Environment environment, std::uint8_t revision = kSimulatedRevision,
                   std::optional<std::uint16_t> deviceId = std::nullopt);

    // Takes saved memory; false (memory unchanged) when its size is wrong.
    bool loadFlash(std::vector<std::uint8_t> flash);
    bool loadConfig(std::vector<std::uint8_t> config);
    // The image of a device as it leaves production: a boot loader in the
    // boot block, an application at 0x000200 and the run marker.
    void loadFactoryImage();

    // One write while the boot loader runs.
    [[nodiscard]] BootLoaderOutcome handle(std::span<const std::uint8_t> bytes);

    // Saves the flash and the configuration bytes when they changed since
    // they were last saved.
    void flush();
    // State-file saves made since the core was made (flash.bin, config.bin).
    [[nodiscard]] unsigned saves() const { return saves_; }

    void addFault(const BootFault& fault) { faults_.push_back({fault, 0}); }
    void clearFaults() { faults_.clear(); }
    [[nodiscard]] std::size_t pendingFaults() const { return faults_.size(); }

    [[nodiscard]] const Pic18Part& part() const { return part_; }
    [[nodiscard]] const std::vector<std::uint8_t>& flash() const { return flash_; }
    [[nodiscard]] const std::vector<std::uint8_t>& config() const { return config_; }
    [[nodiscard]] std::uint16_t deviceIdWord() const;
    // Every refused attempt on the boot block, oldest first.
    [[nodiscard]] const std::vector<std::string>& protectedAttempts() const { return protectedAttempts_; }
    // Erase operations done since the core was made.
    [[nodiscard]] unsigned erases() const { return erases_; }

    // The application's entry at 0x000200 holds a GOTO (0xEF at 0x000201).
    [[nodiscard]] bool applicationPresent() const;
    // The last row of the program range holds 16 bytes 0x55.
    [[nodiscard]] bool runMarkerPresent() const;

private:
    struct Result {
        platform::BootReplyStatus status = platform::BootReplyStatus::Ok;
        std::vector<std::uint8_t> payload;
    };
    struct ActiveFault {
        BootFault fault;
        unsigned seen = 0;
    };

    std::optional<BootFaultEffect> faultFor(BootOperation op, std::uint32_t address);
    [[nodiscard]] std::optional<std::uint8_t> readByte(std::uint32_t address) const;
    bool touchesBootBlock(std::uint32_t first, std::uint32_t count, const char* what);
    Result erase(std::span<const std::uint8_t> packet);
    Result readConfig(std::span<const std::uint8_t> packet);
    Result writeConfig(std::span<const std::uint8_t> packet);
    Result read(const platform::BootRecord& record);
    Result write(const platform::BootRecord& record, std::span<const std::uint8_t> data);
    Result writeEeprom(const platform::BootRecord& record, std::span<const std::uint8_t> data);

    const Pic18Part& part_;
    Environment env_;
    std::uint8_t revision_;
    std::vector<std::uint8_t> flash_;
    std::vector<std::uint8_t> config_;
    std::vector<std::uint8_t> userId_;
    std::vector<ActiveFault> faults_;
    std::vector<std::string> protectedAttempts_;
    unsigned erases_ = 0;
    std::uint16_t deviceId_;
    bool flashDirty_ = false;
    bool configDirty_ = false;
    BootOperation lastOperation_ = BootOperation::Any;
    unsigned saves_ = 0;
};

} // namespace vantrel::sim
