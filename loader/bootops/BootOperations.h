#pragma once

// The boot-loader operations of the firmware loader: identify the part,
// erase and write program memory, read and write configuration bytes,
// write the run marker and the run-mode byte. Each one speaks to the boot
// loader only through the boot-loader link, shows no message, and returns
// the link's negative code (or one of the codes below) on failure. Between
// packets they move the progress bar and let the window process its
// pending events.

#include "core/services/Clock.h"
#include "loader/bootops/PartLayout.h"
#include "platform/bootlink/BootLink.h"

#include "platform/bootlink/BootCommands.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace flashwright {

using vantrel::platform::BOOT_CMD_ERASE;
using vantrel::platform::BOOT_CMD_READ;
using vantrel::platform::BOOT_CMD_READ_CONFIG;
using vantrel::platform::BOOT_CMD_WRITE;
using vantrel::platform::BOOT_CMD_WRITE_CONFIG;
using vantrel::platform::BOOT_CMD_WRITE_EEPROM;

inline constexpr std::int32_t kDeviceIdAddress = 0x3FFFFE;
inline constexpr std::uint16_t kRunModeAddress = 0xFF;      // EE_MODE_MARCHE
inline constexpr std::uint16_t kRunModeAddressOld = 0x7FFF; // its place in old mode
inline constexpr std::uint8_t kRunMarkerByte = 0x55;

// Failures of the operations themselves (the link's codes are -1 to -22).
inline constexpr std::int16_t kInvalidLayout = -40;      // a layout that partLayoutError refuses
inline constexpr std::int16_t kWorkFileUnreadable = -41; // the program-memory work file cannot be read
inline constexpr std::int16_t kWorkFileMalformed = -42;  // one of its lines is not a row
inline constexpr std::int16_t kWorkFileChanged = -43;    // its rows are not the rows the conversion wrote
inline constexpr std::int16_t kVerifyMismatch = -44;     // the flash does not hold what was written

// What the read-back of the programmed rows found.
struct VerifyOutcome {
    std::int16_t code = 1;     // 1, kVerifyMismatch, or the link's code of a failed read
    std::uint32_t address = 0; // kVerifyMismatch: the first byte that differs
    std::uint8_t expected = 0; // what the image puts there
    std::uint8_t found = 0;    // what the device holds
};

// The loader window's progress bar.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
};

// Settings of the run that the operations read.
struct LoaderMode {
    std::int32_t usbId = -1; // UsbID: the device to reconnect to
    bool oldMode = false;    // OldMode: the run-mode byte lives at 0x7FFF
    bool tryBoth = false;    // TryBoth: write it at both places
};

class BootOperations {
public:
    // Wait between two attempts of a configuration-byte write.
    static constexpr std::chrono::milliseconds kConfigRetryWait{1500};
    static constexpr int kConfigRetries = 3;

    BootOperations(vantrel::platform::BootLink& link, vantrel::services::Clock& clock, ProgressDisplay& progress,
                   std::filesystem::path programFolder);

    void setMode(const LoaderMode& mode) { mode_ = mode; }
    void setPartLayout(const PartLayout& layout) { layout_ = layout; }
    [[nodiscard]] const PartLayout& partLayout() const { return layout_; }

    // BootHandle: the boot-loader connection; 0 when there is none.
    [[nodiscard]] std::int32_t bootHandle() const { return bootHandle_; }
    // Opens it (OpenPIC of UsbID, 0, 150) and returns what OpenPIC gave.
    std::int32_t openBootConnection();
    // Closes it when it is open and sets it to 0.
    void closeConnection();

    // The device ID word at 0x3FFFFE (0..65535), or -1.
    [[nodiscard]] std::int32_t readDeviceId();

    // One erase packet per erase block from low while the address is not
    // above high. 1, or the first negative code; kInvalidLayout when the
    // erase block is 0 or the range is upside down (nothing is sent).
    [[nodiscard]] std::int16_t eraseFlash(std::int32_t low, std::int32_t high);

    // Writes every row line of the work file (in the program folder) at
    // its row address divided by bytesPerAddress. 1, or the first negative
    // code; a line that is not a row stops the write with kWorkFileMalformed.
    // The file must hold exactly rowCount rows and, when checkedRows are
    // given, exactly those rows in that order (what the conversion wrote
    // and the run checked): a row that differs, one beyond them, or a file
    // that ends early gives kWorkFileChanged, and the differing row is not
    // written.
    [[nodiscard]] std::int16_t writeProgramMemory(std::uint8_t blockSize, std::uint8_t bytesPerAddress,
                                                  std::uint8_t command, const std::string& workFileName,
                                                  std::int32_t rowCount, std::span<const ProgramRow> checkedRows = {});

    // Reads the programmed rows back with the boot loader's read, in runs of
    // adjacent rows, and compares them with what writing them leaves in an
    // erased flash (rows that share an address combine, as their writes
    // do). 1 when every byte matches.
    [[nodiscard]] VerifyOutcome verifyProgramMemory(std::uint8_t bytesPerAddress, std::span<const ProgramRow> rows);

    // Bytes read back at once: eight rows.
    static constexpr std::size_t kVerifyChunk = 128;

    // Tries a configuration byte up to 4 times, closing and reopening the
    // connection and waiting between attempts. 1, or the last code.
    [[nodiscard]] std::int16_t writeConfigByte(std::int32_t address, std::uint8_t value);

    // The byte at any address (0..255), or a negative code.
    [[nodiscard]] std::int16_t readConfigByte(std::int32_t address);

    // 1 when the run-marker row holds the run marker, 0 when it does not,
    // or a negative code.
    [[nodiscard]] std::int16_t readRunMarker(std::uint8_t bytesPerAddress);

    // Writes 16 bytes 0x55 into the run-marker row; the write's result.
    [[nodiscard]] std::int16_t writeRunMarker(std::uint8_t blockSize, std::uint8_t bytesPerAddress,
                                              std::uint8_t command);

    // Writes the run-mode byte at its place (both places with TryBoth, the
    // mode's own place first). The first failure, else the last result.
    [[nodiscard]] std::int16_t writeRunModeByte(std::uint8_t value);

private:
    void showProgress(std::int64_t value);

    vantrel::platform::BootLink& link_;
    vantrel::services::Clock& clock_;
    ProgressDisplay& progress_;
    std::filesystem::path programFolder_;
    LoaderMode mode_;
    PartLayout layout_;
    std::int32_t bootHandle_ = 0;
};

} // namespace flashwright
