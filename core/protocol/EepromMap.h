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

// Battery count per volt, for the version reply's count and the threshold.
inline constexpr double kBatteryCountsPerVolt = 105.76;

} // namespace vantrel::protocol
