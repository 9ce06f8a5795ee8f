#pragma once

// The direct device commands of the main window beside its reads and
// writes: the manual action on the output (Activer), the program-stop flag
// on its own (ArretProgramme), and the clock calibration, which works out a
// correction from the clock figure ValeurHorloge(2) and stores it in the
// device. The fast clock is the read's (SettingsRead::checkClockSpeedClick).
// The device interprets the manual action and the flag; their replies are
// not looked at.

#include "core/config/ListControl.h"
#include "core/controls/Controls.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"

#include <cstdint>
#include <optional>

namespace vantrel::mainwindow {

struct MaintenanceControls {
    const core::config::ListControl& valeurSortieLogique;
    const core::controls::CheckControl& arretProgramme;
    core::controls::TextControl& valeurHorloge2;
    core::controls::TimerControl& test;
};

// The manual-action request: byte 1 = 3 with the state (0 Close, 1 Open),
// or bytes 1 and 2 = 255 for the program-stop flag alone; byte 3 the flag.
[[nodiscard]] core::TrameRequete trameActionManuelle(std::optional<int> etat, bool arretProgramme);

// The correction x of a clock figure v: (1/v - 1/32) x 32 = t, x = 1/t to the
// nearest whole number (halves to the even one), 0 when t is 0. Nothing
// when v is 0 (nothing is stored) or x has no signed 32-bit form.
enum class Calibration { Valeur, Rien, HorsPlage };
struct ResultatCalibration {
    Calibration etat = Calibration::Rien;
    std::int32_t correction = 0;
};
[[nodiscard]] ResultatCalibration correctionHorloge(double v);

class Maintenance {
public:
    // The clock figure is read as the user types numbers, in region.
    Maintenance(core::DeviceRequests& requests, services::Prompter& prompter, services::Texts texts,
                MaintenanceControls controls,
                const services::RegionalSettings& region = services::systemRegionalSettings());

    void activerClick();
    void arretProgrammeClick();
    void commandCalibrationCLKClick();

    static constexpr int kIntervalleActionMs = 80;

private:
    core::DeviceRequests& requests_;
    services::Prompter& prompter_;
    services::Texts texts_;
    MaintenanceControls c_;
    const services::RegionalSettings& region_;
};

} // namespace vantrel::mainwindow
