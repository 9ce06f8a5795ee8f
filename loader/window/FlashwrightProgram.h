#pragma once

// The loader program from start to end: the load step on the option text,
// then the window frmMain and, once it is shown, the programming run; the
// window closes when the run ends, which ends the program. While the run
// talks to the device the window refuses to close (the listen and
// bootload loops stop instead).

#include "core/services/Clock.h"
#include "core/services/Prompter.h"
#include "loader/run/ProgrammingRun.h"
#include "loader/window/FrmMain.h"
#include "platform/bootlink/BootLink.h"
#include "platform/usb/LibusbSettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace flashwright {

// The device link of one run, made once the settings are known.
struct LinkChoice {
    std::shared_ptr<vantrel::platform::BootLink> link; // null when error is set
    std::function<std::string()> diagnostic;           // the USB library's last failure; may be empty
    std::string error;                                 // why no link can be made
};

// The link over the USB device library that VANTREL_USB chooses (real
// devices through libusb, or the device simulator), as environment gives it.
[[nodiscard]] LinkChoice usbLink(const vantrel::platform::EnvironmentLookup& environment);

struct ProgramEnvironment {
    LoaderFolders folders;
    vantrel::services::Prompter& prompter;
    HexFileDialog& dialog;
    vantrel::services::Clock& clock;
    std::function<LinkChoice()> openLink;
};

// The option text: the program's arguments joined by single blanks, as the
// configuration program's command line holds them after the program name.
[[nodiscard]] QString optionText(const QStringList& arguments);

class FlashwrightProgram {
public:
    FlashwrightProgram(FrmMain& window, ProgramEnvironment environment);

    // Runs the whole program; the exit status: 0 when the run completed.
    int exec(const QString& options);

    [[nodiscard]] RunOutcome outcome() const { return outcome_; }

private:
    FrmMain& window_;
    ProgramEnvironment env_;
    RunOutcome outcome_ = RunOutcome::Failed;
};

} // namespace flashwright
