#pragma once

// The daylight-saving settings of the main window: the device's summer and
// winter rules (month, week of the month, day, hour) and the shift in
// minutes, shown in the daylight-saving frame, kept in the Conf element of
// config.xml and read from and written to the device's EEPROM (addresses
// 26 to 32). One procedure in five modes (DaylightSaving::Mode), as the
// window calls it:
//
//   FillLists         fill the lists in the current language, select the defaults
//   DeviceToControls  device -> controls     (the read of every setting)
//   ControlsToDevice  controls -> device     (the write of every setting, the clock setting)
//   ConfigToControls  config.xml -> controls (start-up)
//   ControlsToConfig  controls -> config.xml (the write of every setting, quitting)
//
// A rule is one byte: week code x 16 + day code; 255 in the device means
// daylight saving off. Every list entry carries its code in its item data.
//
// Nothing is sent or saved that the device or config.xml could not keep:
// the shift must be a whole number from 0 to 255 and every list must have
// a selected entry whose code fits (a week and a day code each below 16,
// so the rule reads back as it was written); otherwise a message names the
// value and nothing at all is written. A value read from the device or
// config.xml that no entry carries leaves that list as it was, and a read
// that failed leaves its control as it was (the link has told the user).

#include "core/config/ConfigStore.h"
#include "core/config/ListControl.h"
#include "core/controls/Controls.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::mainwindow {

// The daylight-saving controls of the main window; index 0 is summer, 1
// winter.
struct DaylightControls {
    core::controls::CheckControl& enableDaylightSaving;
    core::controls::TextControl& daylightAdjustment;
    std::array<core::config::ListControl*, 2> mois;
    std::array<core::config::ListControl*, 2> semaine;
    std::array<core::config::ListControl*, 2> jour;
    std::array<core::config::ListControl*, 2> heure;
    // What the check box enables, in order: DaylightAdjustment, FrameSummer,
    // FrameWinter, Mois 0, Semaine 0, Jour 0, Heure 0, Mois 1, Semaine 1,
    // Jour 1, Heure 1.
    std::vector<core::controls::Control*> inputs;
};

// The rule byte of a week and a day code, and back.
[[nodiscard]] constexpr int regleOctet(int semaine, int jour) { return semaine * 16 + jour; }
[[nodiscard]] constexpr int jourDeRegle(int regle) { return regle & 0x0F; }
[[nodiscard]] constexpr int semaineDeRegle(int regle) { return (regle >> 4) & 0x0F; }
inline constexpr int kReglesArretees = 255;

// Selects the first entry, from position 0 on, whose code is valeur; when
// none carries it the selection stays as it was.
void trouveIndex(int valeur, core::config::ListControl& liste);

class DaylightSaving {
public:
    // The shift is read as the user types numbers, in region.
    DaylightSaving(core::config::ConfigStore& store, core::DeviceRequests& requests, services::Prompter& prompter,
                   services::Texts texts, DaylightControls controls,
                   const services::RegionalSettings& region = services::systemRegionalSettings());

    // The five modes of the window's procedure (see above).
    enum class Mode {
        FillLists,        // fill the lists, select the defaults
        DeviceToControls, // the device's settings into the controls
        ControlsToDevice, // the controls' settings into the device
        ConfigToControls, // config.xml's settings into the controls
        ControlsToConfig, // the controls' settings into config.xml
    };

    // The window's procedure in one of its modes. True when everything it
    // had to write was written (always true for the modes that only fill
    // the controls).
    bool dayLightSaving(Mode mode);

    void remplitListes();
    // A change of language: the lists again in the current language, and
    // the entries chosen before chosen again by their codes (a code that
    // the new lists lack leaves that list at its default). The check box
    // and the shift are not touched; nothing is sent or saved.
    void retraduitListes();
    void deviceVersControles();
    [[nodiscard]] bool controlesVersDevice();
    void configVersControles();
    [[nodiscard]] bool controlesVersConfig();

    // The check box's click event: the inputs follow it.
    void enableDaylightSavingClick();

    // The settings as the controls hold them, after the checks above; nothing,
    // after a message that names the value, when one does not fit.
    struct Reglage {
        int decalage = 0;
        std::array<int, 2> mois{};
        std::array<int, 2> heure{};
        std::array<int, 2> regle{}; // week x 16 + day
        bool actif = false;
    };
    [[nodiscard]] std::optional<Reglage> reglageVerifie();

private:
    [[nodiscard]] std::optional<int> codeSelectionne(const core::config::ListControl& liste, const QString& quoi,
                                                     int maximum);
    void refuse(const QString& quoi, const QString& valeur, const QString& regle);

    core::config::ConfigStore& store_;
    core::DeviceRequests& requests_;
    services::Prompter& prompter_;
    services::Texts texts_;
    DaylightControls c_;
    const services::RegionalSettings& region_;
};

} // namespace vantrel::mainwindow
