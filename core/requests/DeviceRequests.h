#pragma once

// The device's generic request procedures: EEPROM bytes and words, the live
// value table, the counters' re-read, the reset, and the programming date.
// Each request is one exchange of the link with the chosen device
// (ConnectionState::usbID); a failed exchange has shown its message and
// gives zeros, and the procedures go on, as their callers expect. Every
// result also tells whether all of its exchanges succeeded, so a caller
// that must not take a half-read value for a good one can tell.

#include "core/dates/GestionDate.h"
#include "core/link/MultiUsb.h"
#include "core/services/Clock.h"
#include "core/services/Translator.h"

#include <array>
#include <cstdint>

namespace vantrel::core {

// A value read from the device, and whether every exchange behind it got a
// good reply (a failed byte reads as 0).
template <class T>
struct [[nodiscard]] Lecture {
    T value{};
    bool ok = false;
};

// The live output state and ILS value, for the main window's controls.
struct [[nodiscard]] EtatSortie {
    int valeurSortieLogique = 0; // index in the list: 0 "Close", 1 "Open"
    std::uint8_t ils = 0;
    bool sortieOk = false; // the output state was read
    bool ilsOk = false;    // the ILS value was read
    bool ok = false;       // both were
};

enum class [[nodiscard]] EcritureDate {
    Ecrite,      // all four bytes acknowledged
    EchecDevice, // at least one exchange failed
    HorsPlage,   // the PC's clock is outside device time; nothing was sent
};

class DeviceRequests {
public:
    DeviceRequests(MultiUsb& link, services::Texts texts, services::Clock& clock);

    [[nodiscard]] MultiUsb& link() const { return link_; }
    [[nodiscard]] ConnectionState& state() const { return link_.state(); }

    // One request to the chosen device, with the reply length of its command
    // and the translated "Vantrel Absent" on failure. A command code that
    // the device does not know is refused, as is a value outside 0 to 255.
    [[nodiscard]] bool echange(const TrameRequete& request, TrameReponse& reply);

    // The EEPROM byte at index (0 to 65535).
    Lecture<std::uint8_t> litEEprom(int index);
    // Writes one EEPROM byte; index and valeur must lie in 0 to 255, else
    // nothing is sent (an address of 511 would wrap to 255, the run-mode
    // byte). True when the device acknowledged it.
    [[nodiscard]] bool ecritEEprom(int index, int valeur);
    // The signed 16-bit word at index (low byte) and index + 1.
    Lecture<std::int32_t> litEEpromMot(int index);
    // The two low bytes of valeur at index and index + 1 (index 0 to 254):
    // valeur is stored modulo 65536. Both bytes are sent even when the first
    // fails; true when both were acknowledged.
    [[nodiscard]] bool ecritEEpromMot(int index, std::int32_t valeur);
    // The live value at index of the live value table.
    Lecture<std::uint8_t> litValeur(int index);
    // The output state and the ILS value; both requests are sent even when
    // the first fails.
    EtatSortie litEtatSortie();
    // Asks the device to read its counters from the EEPROM again.
    [[nodiscard]] bool forceRelectureCompteur();
    // Resets the device; nothing is shown whatever happens, and the flags
    // keep the outcome of the last attempt.
    bool resetDevice();
    // Stores the PC's clock as the programming date (EEPROM 20 to 23).
    EcritureDate ecritDateProgrammation();
    // The four bytes of the programming date, address 20 first.
    Lecture<std::array<std::uint8_t, 4>> litDateProgrammation();

private:
    [[nodiscard]] bool exchange(const TrameRequete& request, TrameReponse& reply, std::size_t n, bool show);

    MultiUsb& link_;
    services::Texts texts_;
    services::Clock& clock_;
};

} // namespace vantrel::core
