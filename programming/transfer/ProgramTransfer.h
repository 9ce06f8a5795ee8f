#pragma once

// Sends the output program to the device, which replaces the program it
// stores: the device clock first (flag 255), then one start request with
// the output's default state, then, in program order, one condition
// request per condition followed by the time requests of its day mode:
//
//   day code 0 (JOUR_AUCUN)    none
//   day code 11 (JOUR_PLAGE)   HORAIRE_DEBUT, HORAIRE_FIN
//   day code 12 (JOUR_CYCLE)   HORAIRE_CYCLE
//   any other day code         HORAIRE_DEBUT
//
// No request marks the end. Before anything is sent every request is built
// and checked: a program whose records would not fit the device's program
// area (EEPROM 48 up to the run-mode byte at 255, closed by 0xFF) is
// refused with a message that says how many of its conditions fit, and a
// value that does not fit its byte or a state other than Close (0) or Open
// (1) (a fraction included) refuses the whole program with a message that
// names the condition and the value; nothing is sent then. The default
// state is the one kept under the first language: a config.xml that does
// not load, or that stores a fraction or a text as the state, refuses the
// program too; any other whole number is Open (1), as the device reads it,
// and a file that stores no state gives Close (0). The transfer stops at the first
// exchange that fails (no reply, or a reply that keeps failing its CRC);
// the device then keeps the clock and the part of the program it received.

#include "core/config/ListControl.h"
#include "core/link/MultiUsb.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"
#include "programming/model/Conditions.h"
#include "programming/storage/ProgramStore.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vantrel::programming {

// Most conditions one transfer can number: their number goes in one byte.
// The program area holds fewer, so a program that fits never runs out.
inline constexpr int kMaxConditions = 256;
static_assert((protocol::kTailleZoneProgramme - 1) / protocol::longueurEnregistrement(0) < kMaxConditions);

// How many of program's conditions, from the first, the device's program
// area holds (all of them when the program fits).
[[nodiscard]] int conditionsQuiTiennent(const Conditions& program);

enum class [[nodiscard]] ResultatEnvoi{
    Envoye,        // every request was answered
    Annule,        // the user cancelled; nothing was sent
    NonConnecte,   // the last exchange had failed already; nothing was sent
    Refuse,        // the program cannot be encoded; nothing was sent
    EchecExchange, // an exchange failed; the device holds part of the program
};

// True only when the whole program reached the device.
[[nodiscard]] constexpr bool envoye(ResultatEnvoi result) { return result == ResultatEnvoi::Envoye; }

// Why a program cannot be sent: the condition (1-based; 0 for the start
// request), its name, and what does not fit; or that the program is too
// long for the device.
struct RefusEnvoi {
    struct TropLong {
        int conditions = 0; // in the program
        int tiennent = 0;   // of them, from the first, that the device holds
    };

    int condition = 0;
    QString nom;
    QString member; // the member whose value does not fit, as the editor names it
    double value = 0;
    QString rule;      // what the value must be
    QString valueText; // the value as stored, when it is no number (shown instead of value)
    std::optional<TropLong> tropLong; // set when the program does not fit; the fields above are then unset
};

// The requests of a transfer after the clock request, in the order they
// are sent, or why the program cannot be sent. defaultState is the
// output's default state.
[[nodiscard]] std::variant<std::vector<core::TrameRequete>, RefusEnvoi> programRequests(const Conditions& program,
                                                                                        int defaultState);

// The clock request that opens a transfer: the device clock set from the
// PC clock (MAH) with the programming flag it is given (255 here). The main
// window passes its own, which also shows the PC reading; the outcome shows
// in the connection state's flags, as for every exchange.
using ClockRequest = std::function<void(std::uint8_t flagProgrammation)>;

class ProgramTransfer {
public:
    // listeLangues: the main window's language list, whose first entry is
    // the language under which the default state is kept. activeEcrire:
    // enables the main window's write button (after a cancel or a refusal).
    // A refusal names the value in the user's regional formats, region.
    ProgramTransfer(core::DeviceRequests& requests, ClockRequest mah, ProgramStore& store, services::Prompter& prompter,
                    services::Texts texts, const core::config::ListControl& listeLangues,
                    std::function<void()> activeEcrire,
                    const services::RegionalSettings& region = services::systemRegionalSettings());

    // Asks for confirmation, then sends program. Holds the link busy for
    // the whole sequence.
    ResultatEnvoi envoiConditions(const Conditions& program);

private:
    [[nodiscard]] bool lastExchangeFailed() const;
    void showRefusal(const RefusEnvoi& refusal);

    core::DeviceRequests& requests_;
    ClockRequest mah_;
    ProgramStore& store_;
    services::Prompter& prompter_;
    services::Texts texts_;
    const core::config::ListControl& listeLangues_;
    std::function<void()> activeEcrire_;
    const services::RegionalSettings& region_;
};

} // namespace vantrel::programming
