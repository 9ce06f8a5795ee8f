#pragma once

// The programming run of the loader: it asks the device's firmware to enter
// its boot loader, identifies the PIC18, writes the configuration bytes,
// erases and programs the flash from a checked HEX image, writes the run
// marker and the run-mode byte, and reports every step in the status line
// and every failure in one message box. The options select identify-only,
// configuration-only, the bootload loop and the listen loop.
//
// The image is read, checked and split into its work files before the
// device is contacted, so a bad file never takes a device out of its
// firmware. A run that stops after the firmware went into its boot loader
// but before anything was erased puts the run-mode byte back, so that the
// old firmware starts again after a power cycle, and says so. The
// programmed rows are read back and compared with the image before the
// run marker is written: "Programming complete." only when the device
// holds the image. Every connection is closed on every way out. A request
// to close the window stops the two loops; a run that talks to the boot
// loader goes on to its end, so that it never leaves the device
// half-written.

#include "core/services/Clock.h"
#include "core/services/Prompter.h"
#include "loader/bootops/BootOperations.h"
#include "loader/run/LoaderSettings.h"
#include "loader/run/ParameterFile.h"
#include "loader/run/RunView.h"
#include "platform/bootlink/BootLink.h"

#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace flashwright {

struct LoaderFolders {
    std::filesystem::path programFolder; // the program's folder: where a relative HEX path is found
    std::filesystem::path workFolder;    // where the work files are written and read back
    std::filesystem::path dataFolder{};  // an installed copy's data folder, looked in for the parameter file
                                         // after the program's folder; empty for a build
};

struct RunServices {
    RunView& view;
    HexFileDialog& dialog;
    vantrel::services::Prompter& prompter;
    vantrel::services::Clock& clock;
    vantrel::platform::BootLink& link;
    // Why the USB library last failed, when it knows (a missing permission,
    // an unreachable simulator); added to the connection failures. May be empty.
    std::function<std::string()> usbDiagnostic;
};

enum class RunOutcome {
    Completed, // programmed, configured or identified
    Failed,    // a failure was shown
    Cancelled, // the open dialog was cancelled
    Stopped,   // a loop ended because the window was closed
};

class ProgrammingRun {
public:
    ProgrammingRun(LoaderSettings settings, const ParameterFile& parameterFile, LoaderFolders folders,
                   RunServices services);

    // Runs once, from start to end.
    RunOutcome run();

    [[nodiscard]] bool running() const { return running_; }
    // The window was asked to close: the loops stop at their next turn; a
    // programming run goes on to its end.
    void requestClose() { closeRequested_ = true; }
    [[nodiscard]] bool closeRequested() const { return closeRequested_; }

    // What the identification found.
    [[nodiscard]] const std::string& partName() const { return partName_; }
    [[nodiscard]] const std::string& deviceIdText() const { return deviceIdText_; }
    [[nodiscard]] const std::string& deviceRev() const { return deviceRev_; }
    [[nodiscard]] const QString& configBitsText() const { return configBitsText_; }

    // Status texts, in the order of a full programming run.
    static const QString kStatusLoading;
    static const QString kStatusStarting;
    static const QString kStatusWaiting;
    static const QString kStatusConfig;
    static const QString kStatusErasing;
    static const QString kStatusProgramming;
    static const QString kStatusLeaving;
    static const QString kStatusFlashEmpty;

private:
    RunOutcome listen();
    RunOutcome bootLoop();
    bool loadHexFile();
    bool sendBootloadCommand();
    bool identifyDevice();
    bool readPartLayout();
    bool checkImageFits();
    void readConfigBits();
    bool writeConfigBytes();
    bool eraseAndProgram();
    bool verifyProgram();
    RunOutcome finish();
    // A failure after the bootload command and before the erase: the
    // message, and what became of the device's old firmware.
    bool refuse(const QString& text, vantrel::services::MessageIcon icon);
    QString restoreOldFirmware();
    QString loadError(const std::string& why) const;

    std::array<std::uint8_t, 51> bootloadCommand() const;
    void status(const QString& text);
    bool fail(const QString& text, vantrel::services::MessageIcon icon);
    QString withDiagnostic(const QString& text) const;
    void closeAll();

    LoaderSettings s_;
    const ParameterFile& ini_;
    LoaderFolders folders_;
    RunServices io_;
    BootOperations ops_;

    bool running_ = false;
    bool closeRequested_ = false;
    std::int32_t rawHandle_ = 0;    // the connection of the bootload command
    bool firmwareAnswered_ = false; // the running firmware accepted the bootload command
    bool eraseStarted_ = false;     // the first erase packet went out
    bool layoutSound_ = false;      // the part's layout was read and checked

    QString shownHexPath_;
    std::int32_t rowCount_ = 0;
    std::vector<ProgramRow> rows_;
    std::string partName_;
    std::uint32_t deviceCode_ = 0; // the device ID without its revision bits
    std::string deviceIdText_;
    std::string deviceRev_;
    QString configBitsText_;
};

} // namespace flashwright
