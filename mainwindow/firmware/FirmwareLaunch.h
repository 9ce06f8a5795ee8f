#pragma once

// The start of a firmware update: the user chooses a firmware image, its
// file name and version are checked, and the firmware loader Flashwright is
// started as a program of its own for the device, without waiting for it;
// the user reconnects afterwards.
//
// The loader is started from the program's folder with one argument, the
// option text
//     LANGUE=<language> ;device=vantrel;try_both;USBID=<id>;prg=<path>;firmware=<digits>
// which the loader reads as its arguments joined by single blanks. The
// loader splits options at ";", so a ";" in the path or in the language
// name is refused before anything starts.

#include "core/devicechoice/DeviceControls.h"
#include "core/link/ConnectionState.h"
#include "core/services/OpenFileDialog.h"
#include "core/services/Prompter.h"
#include "core/services/Translator.h"
#include "platform/process/ProcessLauncher.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vantrel::mainwindow {

enum class [[nodiscard]] LancementChargeur {
    Demarre,             // the loader was started
    NonConfirme,         // the user did not confirm
    Annule,              // the open dialog was cancelled
    NomInvalide,         // the path does not hold "VANTREL_V"
    VersionInvalide,     // the version digits are not a number
    VersionTropAncienne, // below 2.70
    CheminRefuse,        // the path holds ";"
    LangueRefusee,       // the language name holds ";"
    EchecDemarrage,      // the loader could not be started
};

// The loader's program and its arguments.
struct LigneCommandeChargeur {
    QString programme;
    QStringList arguments;

    // What the loader reads: the arguments joined by single blanks.
    [[nodiscard]] QString texteOptions() const { return arguments.join(u' '); }
};

class FirmwareLaunch final : public core::FirmwareUpdateStarter {
public:
    // programFolder: the folder of the running program, which holds the
    // loader. controls: the main window's Lire and its live polling.
    FirmwareLaunch(core::ConnectionState& state, core::DeviceControls& controls, services::Prompter& prompter,
                   services::Texts texts, services::OpenFileDialog& dialog, platform::ProcessLauncher& launcher,
                   QString programFolder);

    // The update of device: asks for a confirmation first when ask is set,
    // then for the firmware image, and starts the loader. Whatever follows,
    // bUsbConnected is cleared and Lire disabled until a device is chosen
    // again.
    void updateFirmware(bool ask, std::int32_t device) override;

    // The same, with its outcome.
    LancementChargeur lanceChargeur(bool ask, std::int32_t device);

    // The version digits of a firmware image's path: from after the first
    // "_V" (upper-case V; from the second character when there is none) up
    // to the fifth-last character, the extension's four characters left
    // out, every "." removed. An empty text when the path is too short.
    [[nodiscard]] static QString chiffresVersion(const QString& path);

    // The digits as a version number (270 for 2.70); nothing unless they
    // are decimal digits only.
    [[nodiscard]] static std::optional<long long> numeroVersion(const QString& chiffres);

    [[nodiscard]] LigneCommandeChargeur ligneCommande(const QString& langue, std::int32_t device, const QString& path,
                                                      const QString& chiffres) const;

    // The loader's program: "flashwright" in the program's folder.
    [[nodiscard]] QString programmeChargeur() const;

    static constexpr long long kVersionMinimale = 270;

private:
    void refuse(const QString& text);

    core::ConnectionState& state_;
    core::DeviceControls& controls_;
    services::Prompter& prompter_;
    services::Texts texts_;
    services::OpenFileDialog& dialog_;
    platform::ProcessLauncher& launcher_;
    QString programFolder_;
};

} // namespace vantrel::mainwindow
