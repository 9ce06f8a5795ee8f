#pragma once

// The device's request set: 16-byte requests with a CRC-16/MODBUS, replies
// of a fixed payload length per command followed by their CRC, and the
// older 12-byte version request of firmware before 2.70.
//
// This header is shared by the program and the device simulator, so both
// sides agree on every code and size.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vantrel::protocol {

inline constexpr std::size_t kRequestLength = 16;      // TrameRequete
inline constexpr std::size_t kRequestCrcOffset = 14;   // CRC low byte, then high byte
inline constexpr std::size_t kReplyCrcLength = 2;      // TrameReponse: n payload bytes + CRC

inline constexpr std::size_t kOldVersionRequestLength = 12; // TrameAvantV270
inline constexpr std::size_t kOldVersionReplyLength = 7;    // ReponseAvantV270

// Command codes (byte 0 of a request).
inline constexpr std::uint8_t CMD_RESET = 0x00;
inline constexpr std::uint8_t CMD_MAH = 0x01;
inline constexpr std::uint8_t CMD_DEBUT_PROGRAMME = 0x02;
inline constexpr std::uint8_t CMD_CONDITION = 0x03;
inline constexpr std::uint8_t CMD_ACTION_MANUELLE = 0x04;
inline constexpr std::uint8_t CMD_HORAIRE = 0x1F;
inline constexpr std::uint8_t CMD_VERSION = 0xF0;
inline constexpr std::uint8_t CMD_DATE_HEURE = 0xF1;
inline constexpr std::uint8_t CMD_HORLOGE_RAPIDE = 0xF3;
inline constexpr std::uint8_t CMD_RELECTURE_COMPTEURS = 0xFB;
inline constexpr std::uint8_t CMD_LIT_VALEUR = 0xFC;
inline constexpr std::uint8_t CMD_LIT_EEPROM = 0xFE;
inline constexpr std::uint8_t CMD_ECRIT_EEPROM = 0xFF;

// Sub-codes of CMD_HORAIRE (byte 1).
inline constexpr std::uint8_t HORAIRE_DEBUT = 9;
inline constexpr std::uint8_t HORAIRE_FIN = 10;
inline constexpr std::uint8_t HORAIRE_CYCLE = 11;

// Payload length n of the reply to each command; nullopt for a code that
// the device does not know.
[[nodiscard]] constexpr std::optional<std::size_t> replyPayloadLength(std::uint8_t command) noexcept
{
    switch (command) {
    case CMD_RESET:
    case CMD_MAH:
    case CMD_DEBUT_PROGRAMME:
    case CMD_CONDITION:
    case CMD_ACTION_MANUELLE:
    case CMD_HORAIRE:
        return 8;
    case CMD_VERSION:
        return 9;
    case CMD_DATE_HEURE:
        return 7;
    case CMD_HORLOGE_RAPIDE:
    case CMD_RELECTURE_COMPTEURS:
    case CMD_LIT_VALEUR:
    case CMD_LIT_EEPROM:
    case CMD_ECRIT_EEPROM:
        return 2;
    default:
        return std::nullopt;
    }
}

// Live value table (byte 1 of CMD_LIT_VALEUR).
inline constexpr std::uint8_t VALEUR_ETAT_SORTIE = 0;
inline constexpr std::uint8_t VALEUR_ILS = 2;

// Product code of this product in byte 2 of the version reply.
inline constexpr std::uint8_t kProductCodeVantrel = 12;

} // namespace vantrel::protocol
