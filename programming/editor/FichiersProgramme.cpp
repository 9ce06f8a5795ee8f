#include "programming/editor/FichiersProgramme.h"

#include "core/config/FileAccess.h"
#include "core/config/XmlNodes.h"
#include "programming/editor/EtatDefaut.h"
#include "programming/transfer/ProgramTransfer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vantrel::programming {

namespace {

const QString kNomProgramme = QStringLiteral("NomProgramme");

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

FichiersProgramme::FichiersProgramme(const ProgrammationServices& services, core::controls::TextControl& nomFichier,
                                     ProgrammeEdite& editeur)
    : s_(services), nomFichier_(nomFichier), editeur_(editeur)
{
}

void FichiersProgramme::message(const QString& text, services::MessageIcon icon)
{
    s_.prompter.message(text, QString(), services::MessageButtons::Ok, icon);
}

services::FileDialogRequest FichiersProgramme::dialogueProgramme(const QString& fileName) const
{
    services::FileDialogRequest request;
    request.filter = QStringLiteral("Prg (*.prg)");
    request.folder = s_.store.folder().path();
    request.fileName = fileName;
    request.defaultSuffix = QStringLiteral("prg");
    return request;
}

bool FichiersProgramme::estConfig(const QString& path) const
{
    const QString config = s_.store.configPath();
    std::error_code error;
    if (std::filesystem::equivalent(fsPath(path), fsPath(config), error) && !error)
        return true;
    return QFileInfo(path).absoluteFilePath() == QFileInfo(config).absoluteFilePath();
}

void FichiersProgramme::refuseConfig(const QString& path)
{
    message(s_.texts(QStringLiteral("%1 is the configuration file of Vantrel: it cannot be used as a program file."))
                .arg(path),
            services::MessageIcon::Exclamation);
}

void FichiersProgramme::enregistrerProgClick()
{
    const QString path = s_.fileDialogs.saveFileName(dialogueProgramme(QString()));
    if (path.isEmpty())
        return;
    if (estConfig(path)) {
        refuseConfig(path);
        return;
    }
    const QString nom = QFileInfo(path).fileName();
    const core::config::ConfigValue ancien = s_.store.litConfiguration(kNomProgramme);
    (void)s_.store.ecritConfiguration(kNomProgramme, nom);

    // A copy of config.xml as it stands, put in place of the target in one
    // step: a failure leaves the target as it was. Why it failed is said in
    // the program's own words (the system's reason, errno).
    if (const services::Message problem = s_.store.copieConfiguration(path); !problem.isEmpty()) {
        if (ancien.isText())
            (void)s_.store.ecritConfiguration(kNomProgramme, ancien.toString());
        message(s_.texts(services::Message(QStringLiteral("The program could not be saved in %1: %2"))
                             .arg(path)
                             .arg(problem)),
                services::MessageIcon::Critical);
        return;
    }
    nomFichier_.setText(nom);
}

void FichiersProgramme::lireProgClick()
{
    const QString path = s_.fileDialogs.openFileName(dialogueProgramme(QString()));
    if (path.isEmpty())
        return;

    // Everything is checked before anything changes: a file that cannot be
    // imported leaves config.xml, the program and the window as they were.
    {
        const auto document = s_.store.load(path);
        if (!document)
            return; // reported, naming the file
        if (!core::config::xml::sectionIgnoringCase(document->root(), "CONDITIONS")) {
            message(s_.texts(QStringLiteral("%1 holds no output program: nothing was read.")).arg(path),
                    services::MessageIcon::Exclamation);
            return;
        }
        // The import replaces only the sections that config.xml holds: one
        // without CONDITIONS would take nothing of the file's program.
        const auto config = s_.store.load();
        if (!config)
            return; // reported
        if (!core::config::xml::sectionIgnoringCase(config->root(), "CONDITIONS")) {
            message(s_.texts(QStringLiteral("%1 has no CONDITIONS section to take the output program of %2: nothing "
                                            "was read."))
                        .arg(s_.store.configPath(), path),
                    services::MessageIcon::Exclamation);
            return;
        }
    }
    const EtatDefautSortie etat = etatDefautPremiereLangue(s_.programs, s_.listeLangues, 0, path);
    if (etat.origine == EtatDefautSortie::Origine::ConfigNonChargee)
        return; // reported
    if (etat.invalide()) {
        message(s_.texts(QStringLiteral(
                             "The default state stored in %1 is %2, and it must be 0 (Close) or 1 (Open): nothing was "
                             "read."))
                    .arg(path, etat.texte),
                services::MessageIcon::Exclamation);
        return;
    }
    if (!s_.store.importeConfiguration(path))
        return; // reported; config.xml is unchanged

    const QString nom = QFileInfo(path).fileName();
    editeur_.afficheEtatDefaut(path);
    (void)s_.store.ecritConfiguration(kNomProgramme, nom);
    nomFichier_.setText(nom);
    const bool charge = editeur_.rechargeConditions(QString());

    // The program stays as the file holds it, to be shortened here: the
    // transfer refuses it until it fits the device.
    if (const int tiennent = conditionsQuiTiennent(s_.conditions); charge && tiennent < s_.conditions.count()) {
        message(s_.texts(QStringLiteral("%1 holds %2 conditions, and the device has room for only the first %3 of "
                                        "them: delete conditions before the program is written to the device."))
                    .arg(path, QString::number(s_.conditions.count()), QString::number(tiennent)),
                services::MessageIcon::Exclamation);
    }
}

void FichiersProgramme::detruireProgClick()
{
    const QString path = s_.fileDialogs.openFileName(dialogueProgramme(nomFichier_.text()));
    if (path.isEmpty())
        return;
    if (estConfig(path)) {
        refuseConfig(path);
        return;
    }
    const QString question
        = s_.texts(QStringLiteral("Voulez Détruire le fichier ")) + u' ' + path + QStringLiteral(" ?");
    if (s_.prompter.message(question, QString(), services::MessageButtons::YesNo, services::MessageIcon::None)
        != services::MessageResult::Yes)
        return;
    QFile file(path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser); // even read-only
    errno = 0;
    if (!file.remove()) {
        const int error = errno; // the system's reason, said in the program's own words
        message(s_.texts(services::Message(QStringLiteral("The file %1 could not be deleted: %2"))
                             .arg(path)
                             .arg(core::config::fileProblem(error, core::config::FileAction::Delete))),
                services::MessageIcon::Critical);
        return;
    }
    nomFichier_.setText(QString());
}

} // namespace vantrel::programming
