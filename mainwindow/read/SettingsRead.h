#pragma once

// The read side of the main window: the full read of every setting,
// counter, date and live value of the chosen device into the window's
// controls (LitParametres), and the single reads that the live polling and
// other commands repeat (the version, the clock figures, the output state,
// the fast-clock state).
//
// The read runs in two phases. In the first every step runs whatever the
// step before gave: a request that fails shows the link's message, and the
// read goes on. In the second (the live state, the stored program, the
// programming date, the version again and the device clock) only when the
// last request of the first phase was answered.
//
// A value that a failed exchange gave (no reply, or a reply that failed its
// CRC) is never shown as if the device had sent it: the control it would
// have filled keeps what it showed, and nothing from it is saved. The whole
// read holds the link busy and the busy pointer, so the window takes no
// input and the live polling skips its ticks until it ends.

#include "core/clock/DeviceClock.h"
#include "core/config/ListControl.h"
#include "core/controls/Controls.h"
#include "core/devicechoice/DeviceControls.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"
#include "mainwindow/daylight/DaylightSaving.h"
#include "programming/reader/StoredProgramReader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vantrel::mainwindow {

// The main window's controls that the read fills.
struct ReadControls {
    core::controls::TextControl& valeurNumeroSerie; // text box
    core::controls::TextControl& numeroSerie;       // label
    // Shown from serial number 90601000 on: LabelBatterie, Batterie,
    // ProgressBar3, VMIN, VMAX.
    std::array<core::controls::Control*, 5> batterie;
    core::controls::TextControl& ils;
    core::controls::TextControl& version;
    core::controls::TextControl& frameMaintenance; // its caption
    core::controls::ProgressControl& progressBar3;
    core::controls::TextControl& batterieTexte;
    std::array<core::controls::TextControl*, 3> valeurHorloge;
    core::controls::CheckControl& checkClockSpeed;
    std::array<core::controls::TextControl*, 5> ctnText;
    core::controls::TextControl& valeurManualAction;
    core::controls::TextControl& minBat;
    core::config::ListControl& valeurSortieLogique;
    core::controls::TextControl& dateProgrammation;
    core::controls::TextControl& txtCurrentTime;
    core::controls::TextControl& nomSortie;
    core::controls::Control& lire;
};

// The serial number from which the device has a battery display.
inline constexpr std::int64_t kNumeroSerieBatterie = 90601000;

// A threshold in volts as the field shows it, pattern "##.##": at most two
// decimals, no digit before the separator below 1, no trailing zeros, the
// separator always there (7.2 -> "7.2", 10.0038 -> "10.", 0 -> "."), the
// decimal separator of the user's regional formats, region.
[[nodiscard]] QString texteSeuil(double volts, const QLocale& region);

// The two forms of the fast-clock request.
enum class AccesHorlogeRapide { Lecture, Ecriture };

// The fast-clock request CMD_HORLOGE_RAPIDE: the read form, or the write
// form with the box's state rapide.
[[nodiscard]] core::TrameRequete trameHorlogeRapide(AccesHorlogeRapide acces, bool rapide);

class SettingsRead {
public:
    SettingsRead(core::DeviceRequests& requests, core::DeviceClock& deviceClock, DaylightSaving& heureEte,
                 programming::StoredProgramReader& programme, services::Texts texts, core::WaitCursor& cursor,
                 ReadControls controls, const services::RegionalSettings& region = services::systemRegionalSettings());

    // The full read.
    void litParametres();

    // The serial number and the ILS byte. ok: all four serial bytes were
    // read and their value is not 0.
    void litInfosProduit(bool& ok);

    // The output's name and the texts of the two states.
    void afficheTextesSortie();

    // The fast-clock request: the device's fast-clock state, or nothing
    // when the exchange failed (the link has shown why).
    std::optional<std::uint8_t> horlogeRapide(AccesHorlogeRapide acces);

    // Single reads, as the full read and the live polling make them.
    void litVersion();
    void litValeurTimer();
    void calculeDeriveTemps();
    void litDateEtHeure();
    void litEtatSortie();

    // The click event of CheckClockSpeed (the read sets it from the device).
    void checkClockSpeedClick();

private:
    void premierePhase();
    void secondePhase();

    core::DeviceRequests& requests_;
    core::DeviceClock& deviceClock_;
    DaylightSaving& daylight_;
    programming::StoredProgramReader& programme_;
    services::Texts texts_;
    core::WaitCursor& cursor_;
    ReadControls c_;
    const services::RegionalSettings& region_; // the formats of the dates and numbers shown
};

} // namespace vantrel::mainwindow
