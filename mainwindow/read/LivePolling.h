#pragma once

// The commands that start a read of the device from the main window: the
// button Lire, the check box Continu, and the live polling that Continu
// switches on: while it is ticked, the timer TimerEntree reads the device
// clock, the output state, the version and the clock figures once a
// second, and the first tick that fails stops the polling.
//
// Exchanges never nest: a tick that comes while an exchange, a sequence of
// requests or a modal window (a message box, a dialog) is under way is
// skipped, since such windows run their own event loop in which the timer
// goes on firing.

#include "core/controls/Controls.h"
#include "core/devicechoice/DeviceControls.h"
#include "core/link/ConnectionState.h"
#include "mainwindow/read/SettingsRead.h"

#include <functional>

namespace vantrel::mainwindow {

struct PollingControls {
    core::controls::Control& lire;
    core::controls::CheckControl& continu;
    core::controls::TimerControl& timerEntree;
};

class LivePolling {
public:
    static constexpr int kIntervalleMs = 1000;

    // modalOpen: whether a modal window is open over the application.
    LivePolling(core::ConnectionState& state, SettingsRead& read, core::WaitCursor& cursor,
                std::function<bool()> modalOpen, PollingControls controls);

    // The button Lire (and the connect menu after a device was chosen).
    void lireClick();
    // The click event of Continu, ticked or unticked by the user or by the
    // program.
    void continuClick();
    // One tick of TimerEntree.
    void timerEntreeTimer();

    // Unticks Continu, which stops the polling (its click event runs when
    // the box was ticked), and disables the timer.
    void arrete();

    // How many ticks were skipped because another operation was under way.
    [[nodiscard]] int ticksSkipped() const { return ticksSkipped_; }

private:
    core::ConnectionState& state_;
    SettingsRead& read_;
    core::WaitCursor& cursor_;
    std::function<bool()> modalOpen_;
    PollingControls c_;
    int ticksSkipped_ = 0;
};

} // namespace vantrel::mainwindow
