#pragma once

// The write side of the main window: the write of everything the user
// prepared (the output program, the daylight-saving rules, the
// manual-action delay and the programming date), followed by a reset of the
// device and a wait of about five seconds while it restarts; and the single
// writes beside it: the clock with the daylight-saving rules and the delay,
// the serial number, the battery threshold and the zeroing of the counters.
//
// Every value is checked before the first request goes out; a value that
// its field cannot hold is refused with a message and nothing is sent.
// Success is announced only when every write of the command was
// acknowledged; otherwise one message says what failed. The wait after the
// reset is a state that the timer `test` drives, not a loop: the window
// keeps handling its events, and the commands that would talk to the
// restarting device stay disabled until the wait has ended.

#include "core/config/ListControl.h"
#include "core/controls/Controls.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"
#include "mainwindow/daylight/DaylightSaving.h"
#include "mainwindow/read/LivePolling.h"
#include "mainwindow/read/SettingsRead.h"
#include "programming/model/Conditions.h"
#include "programming/transfer/ProgramTransfer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel::mainwindow {

struct WriteControls {
    core::controls::TextControl& valeurManualAction;
    core::controls::TextControl& valeurNumeroSerie;
    core::controls::TextControl& minBat;
    std::array<core::controls::TextControl*, 5> ctnText;
    core::controls::ProgressControl& progressBar2;
    core::controls::TimerControl& test;
    // Disabled during the wait, in this order: Lire, Ecrire, Sortir,
    // CommandCalibrationCLK, Programmer, Activer, Continu, ArretProgramme,
    // ValeurSortieLogique, SetTime; then every other command that talks to
    // the device (the menus that do, the threshold, the counters, the fast
    // clock).
    std::vector<core::controls::Control*> attente;
};

// The progress bar's steps during the wait after a reset, one a second.
inline constexpr int kEtapesAttente = 5;
inline constexpr int kIntervalleAttenteMs = 1000;

// The serial number of a text as the device keeps it (signed 32 bits, the
// nearest whole number, halves to the even one); nothing when the text is
// not a number or the number does not fit. The texts of these fields are
// read as the user types numbers, in the regional formats region.
enum class NumeroSerieTexte { Valide, TropGrand, Invalide };
struct LectureNumeroSerie {
    NumeroSerieTexte etat = NumeroSerieTexte::Invalide;
    std::int32_t valeur = 0;
};
[[nodiscard]] LectureNumeroSerie numeroSerieDe(const QString& texte, const QLocale& region);

// The battery threshold of a text in volts as the device keeps it: volts x
// 105.76, the nearest whole number (halves to the even one), as the signed
// 16-bit word that the read shows back; nothing when it is not a number or
// does not fit.
[[nodiscard]] std::optional<std::int32_t> seuilBatterieDe(const QString& texte, const QLocale& region);

class SettingsWrite {
public:
    struct Links {
        core::DeviceRequests& requests;
        SettingsRead& read;
        DaylightSaving& daylight;
        LivePolling& polling;
        programming::ProgramTransfer& transfer;
        const programming::Conditions& conditions; // the program the application holds
        std::function<void(std::uint8_t)> mah;     // the window's clock setting
        services::Prompter& prompter;
        services::Texts texts;
        // The user's formats, in which the fields' numbers are read.
        const services::RegionalSettings& region = services::systemRegionalSettings();
    };

    SettingsWrite(Links links, WriteControls controls);

    // Ecrire: everything, then the reset and the wait.
    void ecrireClick();
    // A tick of the timer test.
    void testTimer();
    // The wait after the reset is under way.
    [[nodiscard]] bool enAttente() const { return enAttente_; }

    // SetTime: the clock, the daylight-saving rules and the delay.
    void setTimeClick();
    // Programmer: the serial number, then the reset.
    void programmerClick();
    // Seuilbatterie: the battery threshold.
    void ecritSeuilBatterie();
    // RazCtn: the five counters to 0, then their re-read by the device.
    void razCtnClick();

    // True when the text of box is a number; otherwise the box gets the
    // focus and its whole text is selected, after the input-error message.
    bool verifieSaisie(core::controls::TextControl& box);

    // The delay's guard, then its two bytes to the device. Nothing when the
    // text is no number (the guard never leaves one).
    [[nodiscard]] bool ecritDelai();

private:
    void finAttente();
    void signaleEchecs(const QStringList& echecs);
    void erreurDeSaisie(core::controls::TextControl& box);

    Links l_;
    WriteControls c_;
    bool enAttente_ = false;
    QStringList echecs_;           // what failed in the write that waits
    std::vector<bool> etatsAvant_; // the controls' state before the wait
};

} // namespace vantrel::mainwindow
