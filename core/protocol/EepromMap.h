#pragma once

// Byte addresses of the device's EEPROM. Values of several bytes are stored
// least significant byte first at increasing addresses.

#include <cstddef>
#include <cstdint>

namespace vantrel::protocol {

inline constexpr std::size_t kEepromSize = 32768;

inline constexpr std::uint16_t EE_DELAI_ACTION_MANUELLE = 9;  // 2 bytes, seconds
inline constexpr std::uint16_t EE_NUMERO_SERIE = 16;          // 4 bytes, signed
inline constexpr std::uint16_t EE_DATE_PROGRAMMATION = 20;    // 4 bytes, device time
inline constexpr std::uint16_t EE_ETAT_DEFAUT_SORTIE = 24;    // 0 closed, else open
inline constexpr std::uint16_t EE_DECALAGE_ETE = 26;          // minutes
inline constexpr std::uint16_t EE_REGLE_ETE = 27;             // week*16 + day, 255 = off
inline constexpr std::uint16_t EE_MOIS_ETE = 28;
inline constexpr std::uint16_t EE_HEURE_ETE = 29;
inline constexpr std::uint16_t EE_REGLE_HIVER = 30;           // as 27
inline constexpr std::uint16_t EE_MOIS_HIVER = 31;
inline constexpr std::uint16_t EE_HEURE_HIVER = 32;
inline constexpr std::uint16_t EE_CORRECTION_HORLOGE = 33;    // 4 bytes, signed
inline constexpr std::uint16_t EE_ILS = 39;
inline constexpr std::uint16_t EE_COMPTEURS = 40;             // 5 counters, 40..44
inline constexpr std::size_t kCounterCount = 5;
inline constexpr std::uint16_t EE_SEUIL_BATTERIE = 45;        // 2 bytes, battery count
inline constexpr std::uint16_t EE_PROGRAMME = 48;             // stored program, ended by 0xFF
inline constexpr std::uint16_t EE_MODE_MARCHE = 255;          // boot loader run-mode byte
inline constexpr std::uint16_t EE_MODE_MARCHE_OLD = 0x7FFF;   // its place on old-mode devices

inline constexpr std::uint8_t FIN_PROGRAMME = 0xFF;
inline constexpr std::uint8_t MARQUE_COMMENTAIRE = 0xFD;

// Highest address that CMD_ECRIT_EEPROM can carry (one address byte).
inline constexpr std::uint16_t kLastWritableAddress = 255;

// --- The stored program ------------------------------------------------------
//
// The device lays the conditions of a program transfer from EE_PROGRAMME on,
// one record per condition in program order, closes them with FIN_PROGRAMME,
// and keeps them below the run-mode byte. A record is a condition header,
// then what its day code asks for:
//
//   day code 0 (no time part)   nothing                                  13 bytes
//   day code 11 (a time window) two time blocks (start, end)             31 bytes
//   day code 12 (a period)      one input record of type 11 (the cycle)  23 bytes
//   any other day code (a day)  one input record of type 9 (the time)    23 bytes
//
// The program's transfer and the simulated firmware both size the records
// here, so what one refuses the other would not have stored either.

inline constexpr std::size_t kLongueurEnteteCondition = 13;
inline constexpr std::size_t kLongueurBlocHoraire = 9;
inline constexpr std::size_t kLongueurEnregistrementEntree = 10;

// First address past the program area: the run-mode byte.
inline constexpr std::uint16_t kFinZoneProgramme = EE_MODE_MARCHE;
// Bytes of the program area, the closing FIN_PROGRAMME included.
inline constexpr std::size_t kTailleZoneProgramme = kFinZoneProgramme - EE_PROGRAMME;

// Bytes that the record of a condition with day code jour takes.
[[nodiscard]] constexpr std::size_t longueurEnregistrement(int jour) noexcept
{
    constexpr int kJourAucun = 0;
    constexpr int kJourPlage = 11;
    if (jour == kJourAucun)
        return kLongueurEnteteCondition;
    if (jour == kJourPlage)
        return kLongueurEnteteCondition + 2 * kLongueurBlocHoraire;
    return kLongueurEnteteCondition + kLongueurEnregistrementEntree; // a period or a day
}

// Bytes that the program made of conditions with these day codes, in this
// order, takes from EE_PROGRAMME on, the closing FIN_PROGRAMME included.
template <typename DayCodes>
[[nodiscard]] constexpr std::size_t longueurProgramme(const DayCodes& jours) noexcept
{
    std::size_t length = 1;
    for (const auto jour : jours)
        length += longueurEnregistrement(static_cast<int>(jour));
    return length;
}

// How many of the conditions with these day codes, from the first, the
// program area holds with the closing FIN_PROGRAMME after them.
template <typename DayCodes>
[[nodiscard]] constexpr std::size_t conditionsQuiTiennent(const DayCodes& jours) noexcept
{
    std::size_t length = 1;
    std::size_t count = 0;
    for (const auto jour : jours) {
        length += longueurEnregistrement(static_cast<int>(jour));
        if (length > kTailleZoneProgramme)
            break;
        ++count;
    }
    return count;
}

// Battery count per volt, for the version reply's count and the threshold.
inline constexpr double kBatteryCountsPerVolt = 105.76;

} // namespace vantrel::protocol
