#pragma once

// The device's real-time clock: setting it from the PC clock (MAH), reading
// it back (LitDateEtHeure), the clock correction stored in the device
// (LitValeurTimer), and the clock-rate figures of the maintenance frame
// (CalculeDeriveTemps). It keeps the clock values that the figures are
// worked out from; the main window shows the texts it returns.

#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Clock.h"
#include "core/services/RegionalSettings.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace vantrel::core {

// The programming flag of MAH: 255 when the clock is set as the first
// request of a program transfer, 0 when the user sets the clock.
inline constexpr std::uint8_t kFlagTransfertProgramme = 255;
inline constexpr std::uint8_t kFlagReglageUtilisateur = 0;

// The texts of ValeurHorloge(1) and (2) after CalculeDeriveTemps; nullopt
// where the text box keeps its text.
struct DeriveTemps {
    std::optional<QString> rapport;    // ValeurHorloge(1): the measured clock ratio
    std::optional<QString> correction; // ValeurHorloge(2): the correction figure
};

class DeviceClock {
public:
    // The figures are written, and the stored correction read, in the
    // user's regional formats, region.
    DeviceClock(DeviceRequests& requests, services::Clock& clock,
                const services::RegionalSettings& region = services::systemRegionalSettings());

    // The CMD_MAH request for the PC reading pc: weekday (Monday = 1 ...
    // Sunday = 7), hour, minute, second, day, month, year within the
    // century, then flagProgrammation; the rest 0.
    [[nodiscard]] static TrameRequete trameMAH(const QDateTime& pc, std::uint8_t flagProgrammation);

    // Sets the device clock from one reading of the PC clock. Returns that
    // reading (the main window shows it in Madate); whether the device
    // took it shows in the connection state, as for every exchange.
    QDateTime mah(std::uint8_t flagProgrammation);

    // Reads the device clock. The text for txtCurrentTime ("24/12/13 -
    // 10:30:05", two digits a field) after a good reply; nullopt when the
    // exchange failed (no reply or a bad CRC, after the link's message), and
    // the shown date and time stay as they were. The date fields are day,
    // month and year within the century, as MAH sends them, whatever the
    // user's date order; a good reading also sets secondesAppareil(), unless
    // its fields make no date (it then keeps its value).
    std::optional<QString> litDateEtHeure();

    // Reads the stored clock correction (EEPROM 33 to 36, least significant
    // byte first, signed): the text for ValeurHorloge(0). All four bytes are
    // asked for; nothing when one of them failed (after the link's message),
    // and the text box keeps what it showed.
    std::optional<QString> litValeurTimer();

    // Takes the PC clock as secondesPC() and works out the figures from
    // valeurHorloge0, the text of ValeurHorloge(0) (the stored correction):
    // the clock ratio, the PC time elapsed since the programming date per
    // second by which the device clock is behind (0 when both clocks agree),
    // and the correction figure, from the stored correction alone. When
    // valeurHorloge0 is not a number both text boxes keep their texts.
    DeriveTemps calculeDeriveTemps(const QString& valeurHorloge0);

    // The correction figure of a stored correction n: c = 1/n (0 when n is
    // 0); (1 - c) x 32 for c > 0, 0 for c = -1, else 32 / (1 - |c|).
    [[nodiscard]] static double figureCorrection(double n);

    // figure written as "#.0000": four decimals, no digit before the decimal
    // separator of region below 1 (".0000", "32.0000").
    [[nodiscard]] static QString texteCorrection(double figure, const QLocale& region);

    // The clock values, in device time (seconds since 1970).
    [[nodiscard]] double secondesProgrammation() const { return secondesProgrammation_; }
    [[nodiscard]] double secondesAppareil() const { return secondesAppareil_; }
    [[nodiscard]] double secondesPC() const { return secondesPC_; }

    // The programming date, set by the read of the device's settings.
    void setSecondesProgrammation(double seconds) { secondesProgrammation_ = seconds; }

private:
    DeviceRequests& requests_;
    services::Clock& clock_;
    const services::RegionalSettings& region_;
    double secondesProgrammation_ = 0;
    double secondesAppareil_ = 0;
    double secondesPC_ = 0;
};

} // namespace vantrel::core
