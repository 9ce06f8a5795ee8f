#pragma once

// The version request CMD_VERSION: which product the device is, which
// firmware and boot loader it runs, and its battery count; and what the
// main window shows of the reply. The window applies the texts; nothing
// here touches a widget.

#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>

namespace vantrel::core {

// The 9 payload bytes of the reply to CMD_VERSION (all zero after a failed
// exchange). The firmware before 2.70 answers the older request with 7
// bytes whose bytes 1 to 4 mean the same.
struct ReponseVersion {
    std::array<std::uint8_t, 9> octets{};

    // The first payload bytes of reply (missing ones stay 0).
    [[nodiscard]] static ReponseVersion depuis(const TrameReponse& reply);

    [[nodiscard]] int majeure() const { return octets[1]; } // b1
    [[nodiscard]] int produit() const { return octets[2]; } // b2, the product code
    [[nodiscard]] int mineure() const { return octets[3]; } // b3
    [[nodiscard]] int chiffre() const { return octets[4]; } // b4, written before a minor version below 10
    [[nodiscard]] int compteBatterie() const { return octets[5] * 256 + octets[6]; } // high byte first
    [[nodiscard]] int bootLoaderHaut() const { return octets[7]; }
    [[nodiscard]] int bootLoaderBas() const { return octets[8]; }
};

// "2.71", "2.05", "2.10": b1, ".", then b4 and b3 when b3 is below 10, else
// b3 alone (b4 left out).
[[nodiscard]] QString texteNumeroVersion(const ReponseVersion& reponse);

// "(12) 2.71": the product code in parentheses, then the version number.
[[nodiscard]] QString texteVersion(const ReponseVersion& reponse);

// The boot-loader version as it is written: b7 x 10 followed by b8
// (b7 = 1, b8 = 3 gives "103").
[[nodiscard]] QString texteBootLoader(const ReponseVersion& reponse);

// The battery voltage of a battery count: count / 105.76 with one decimal,
// at least one digit before the decimal separator of the user's regional
// formats, region ("3.0", "9,7").
[[nodiscard]] QString texteBatterie(int compte, const QLocale& region);

// What the four controls of the main window show after a version request.
struct AffichageVersion {
    QString version;          // the Version label: "(12) 2.71"
    QString frameMaintenance; // the maintenance frame's caption (not translated)
    int compteBatterie = 0;   // ProgressBar3's value, on a range of 0 to 1023
    QString batterie;         // the Batterie label: the battery voltage
};

[[nodiscard]] AffichageVersion afficheVersion(const ReponseVersion& reponse, const QLocale& region);

// The progress bar's range for the battery count.
inline constexpr int kCompteBatterieMax = 1023;

// The version request: 0xF0 and thirteen zeros (the link adds the CRC).
[[nodiscard]] TrameRequete trameVersion();

struct [[nodiscard]] LectureVersion {
    ReponseVersion reponse;     // zeros after a failed exchange
    AffichageVersion affichage; // what to show; zeros after a failed exchange
    bool ok = false;            // the device answered with a good reply
};

// Sends the version request to the chosen device. A failed exchange has
// shown the translated "Vantrel Absent" with the kind of failure, and the
// texts then show zeros ("(0) 0.00"), as callers expect; they test the
// connection state afterwards. The battery voltage is written in region.
LectureVersion litVersion(DeviceRequests& requests, const QLocale& region);

} // namespace vantrel::core
