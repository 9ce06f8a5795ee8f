#include "mainwindow/read/LivePolling.h"

namespace vantrel::mainwindow {

LivePolling::LivePolling(core::ConnectionState& state, SettingsRead& read, core::WaitCursor& cursor,
                         std::function<bool()> modalOpen, PollingControls controls)
    : state_(state), read_(read), cursor_(cursor), modalOpen_(std::move(modalOpen)), c_(controls)
{
    c_.timerEntree.setInterval(kIntervalleMs);
}

void LivePolling::lireClick()
{
    if (state_.busy())
        return; // a read or a write is under way
    const core::BusyPointer pointer(cursor_);
    c_.timerEntree.setEnabled(false);
    c_.lire.setEnabled(false);
    c_.lire.setEnabled(true);
    c_.lire.setFocus();
    c_.continu.setValue(0);
    state_.timeOut = false;
    read_.litParametres();
}

void LivePolling::continuClick()
{
    state_.timeOut = false;
    const bool coche = c_.continu.value() != 0;
    if (coche && !state_.busy())
        read_.litParametres();
    // The first tick comes a whole interval after the read has ended.
    c_.timerEntree.setEnabled(false);
    c_.timerEntree.setEnabled(c_.continu.value() != 0);
}

void LivePolling::timerEntreeTimer()
{
    if (state_.busy() || (modalOpen_ && modalOpen_())) {
        ++ticksSkipped_;
        return;
    }
    const core::BusyScope busy(state_);
    read_.litDateEtHeure();
    if (!state_.timeOut) {
        read_.litEtatSortie();
        read_.litVersion();
        read_.calculeDeriveTemps();
        if (!state_.timeOut && !state_.crcError)
            return;
    }
    arrete();
}

void LivePolling::arrete()
{
    c_.continu.setValue(0);
    c_.timerEntree.setEnabled(false);
}

} // namespace vantrel::mainwindow
