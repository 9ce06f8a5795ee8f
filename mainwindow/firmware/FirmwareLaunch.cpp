#include "mainwindow/firmware/FirmwareLaunch.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace vantrel::mainwindow {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSeparateur = QStringLiteral(" : ");

} // namespace

FirmwareLaunch::FirmwareLaunch(core::ConnectionState& state, core::DeviceControls& controls,
                               services::Prompter& prompter, services::Texts texts, services::OpenFileDialog& dialog,
                               platform::ProcessLauncher& launcher, QString programFolder)
    : state_(state), controls_(controls), prompter_(prompter), texts_(std::move(texts)), dialog_(dialog),
      launcher_(launcher), programFolder_(std::move(programFolder))
{
}

QString FirmwareLaunch::chiffresVersion(const QString& path)
{
    const qsizetype marque = path.indexOf(QStringLiteral("_V"), 0, Qt::CaseSensitive);
    const qsizetype debut = marque < 0 ? 1 : marque + 2;
    const qsizetype fin = path.size() - 4; // the extension and its dot are left out
    if (fin <= debut)
        return {};
    QString chiffres = path.mid(debut, fin - debut);
    chiffres.remove(u'.');
    return chiffres;
}

std::optional<long long> FirmwareLaunch::numeroVersion(const QString& chiffres)
{
    if (chiffres.isEmpty() || !std::all_of(chiffres.begin(), chiffres.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const long long numero = chiffres.toLongLong(&ok);
    return ok ? std::optional<long long>(numero) : std::nullopt;
}

QString FirmwareLaunch::programmeChargeur() const { return QDir(programFolder_).filePath(QStringLiteral("flashwright")); }

LigneCommandeChargeur FirmwareLaunch::ligneCommande(const QString& langue, std::int32_t device, const QString& path,
                                                    const QString& chiffres) const
{
    const QString options = QStringLiteral("LANGUE=") + langue + QStringLiteral(" ;device=vantrel;try_both;USBID=")
                            + QString::number(device) + QStringLiteral(";prg=") + path + QStringLiteral(";firmware=")
                            + chiffres;
    return {programmeChargeur(), {options}};
}

void FirmwareLaunch::refuse(const QString& text)
{
    prompter_.message(text, QString(), services::MessageButtons::Ok, services::MessageIcon::Exclamation);
}

void FirmwareLaunch::updateFirmware(bool ask, std::int32_t device) { (void)lanceChargeur(ask, device); }

LancementChargeur FirmwareLaunch::lanceChargeur(bool ask, std::int32_t device)
{
    state_.bUsbConnected = false;
    controls_.setControlEnabled(core::DeviceControl::Lire, false);

    if (ask
        && prompter_.message(texts_(QStringLiteral("Etes vous sur de vouloir changer la version actuelle ? ")),
                             QStringLiteral("Vantrel"), services::MessageButtons::YesNo, services::MessageIcon::Question)
               != services::MessageResult::Yes)
        return LancementChargeur::NonConfirme;

    const QString path = dialog_.getOpenFileName(texts_(QStringLiteral("Ouvrir Fichier HEX")),
                                                 QStringLiteral("INHEX32 Files (*.HEX)"));
    if (path.isEmpty())
        return LancementChargeur::Annule;

    if (!path.toUpper().contains(QStringLiteral("VANTREL_V"))) {
        refuse(path + kSeparateur + kCrLf + texts_(QStringLiteral("Invalid File Name (VANTREL_VX.XX.hex)")));
        return LancementChargeur::NomInvalide;
    }
    const QString chiffres = chiffresVersion(path);
    const auto numero = numeroVersion(chiffres);
    if (!numero) {
        refuse(chiffres + kSeparateur + texts_(QStringLiteral("Invalid Version Number")));
        return LancementChargeur::VersionInvalide;
    }
    if (*numero < kVersionMinimale) {
        refuse(path + kSeparateur + kCrLf
               + texts_(QStringLiteral("This version number is lower than version Number 2.70, you need VANTREL_V2.70.hex")));
        return LancementChargeur::VersionTropAncienne;
    }

    // The loader splits its options at ";": such a path or language would
    // pass options of their own.
    if (path.contains(u';')) {
        refuse(path + kSeparateur + kCrLf
               + texts_(QStringLiteral("The firmware loader cannot take a file path that holds \";\": rename the file or "
                                       "its folder.")));
        return LancementChargeur::CheminRefuse;
    }
    const QString langue = texts_.language();
    if (langue.contains(u';')) {
        refuse(langue + kSeparateur + kCrLf
               + texts_(QStringLiteral("The firmware loader cannot take a language name that holds \";\".")));
        return LancementChargeur::LangueRefusee;
    }

    // The loader takes the device over: stop reading it.
    controls_.stopLivePolling();
    const LigneCommandeChargeur ligne = ligneCommande(langue, device, path, chiffres);
    const platform::ProcessStart start = launcher_.startDetached(ligne.programme, ligne.arguments);
    if (!start.started) {
        using Failure = platform::ProcessStart::Failure;
        const char* why = start.failure == Failure::Missing ? "%1 does not exist."
            : start.failure == Failure::NotExecutable       ? "%1 is not an executable program."
                                                            : "%1 could not be started by the system.";
        prompter_.message(texts_(QStringLiteral("The firmware loader could not be started.")) + kCrLf
                              + texts_(services::Message(QString::fromUtf8(why)).arg(ligne.programme)),
                          QString(), services::MessageButtons::Ok, services::MessageIcon::Critical);
        return LancementChargeur::EchecDemarrage;
    }
    return LancementChargeur::Demarre;
}

} // namespace vantrel::mainwindow
