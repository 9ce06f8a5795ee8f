#include "mainwindow/report/ProductionReport.h"

#include "core/config/FileAccess.h"
#include "core/config/TextEncoding.h"
#include "core/dates/GestionDate.h"
#include "core/version/NomProduit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace vantrel::mainwindow {
namespace {

const QString kEspace = QStringLiteral(" ");
const QString kTirets = QString(42, u'-');
const QString kSeparateur = QStringLiteral(" : ");

} // namespace

QString nomRapportPropose(const QString& commande)
{
    if (commande.isEmpty())
        return QStringLiteral("report.log");
    if (commande.contains(QLatin1String(".log"), Qt::CaseInsensitive))
        return commande;
    return commande + QStringLiteral(".log");
}

VersionRapport versionRapport(const QString& version)
{
    if (version == QLatin1String("--"))
        return {12, version};
    const qsizetype ouvrante = version.indexOf(u'(');
    const qsizetype fermante = version.indexOf(u')');
    if (ouvrante < 0 || fermante <= ouvrante)
        return {12, version}; // a form the Version label never shows: kept as it stands
    bool ok = false;
    const int produit = version.mid(ouvrante + 1, fermante - ouvrante - 1).trimmed().toInt(&ok);
    return {ok ? produit : 12, version.mid(fermante + 1)};
}

QStringList lignesRapport(const ReportScreen& s, const QDateTime& now, const QLocale& region)
{
    const VersionRapport version = versionRapport(s.version);
    QStringList l;
    l << kEspace << kTirets << core::texteDateHeure(now, region) << kEspace
      << s.labelNumeroCommande + kEspace + s.commande << kEspace
      << s.labelVersion + kSeparateur + core::nomProduit(version.produit, 0) + version.texte
      << s.label1 + kSeparateur + s.numeroSerie << s.label2 + kSeparateur + s.dateProgrammation
      << s.labelBatterie + kSeparateur + s.batterie << kEspace;
    if (s.heureEte) {
        l << s.labeldelta + kSeparateur + s.daylightAdjustment;
        for (std::size_t saison = 0; saison < 2; ++saison) {
            l << (saison == 0 ? s.frameSummer : s.frameWinter);
            for (std::size_t i = 0; i < 4; ++i)
                l << s.labelsRegle[i] + kSeparateur + s.regles[saison][i];
        }
    }
    if (s.maintenance) {
        l << kEspace << QStringLiteral("counters values") + kTirets << kEspace;
        for (std::size_t i = 0; i < 5; ++i)
            l << s.labelctn[i] + kEspace + s.ctnText[i];
    }
    l << kEspace << s.framevaleursDefaut << s.sortie0 + QStringLiteral(":") + s.etatDefaut << s.commentaires << kEspace;
    return l;
}

QByteArray octetsRapport(const QStringList& lignes)
{
    QByteArray bytes;
    for (const QString& ligne : lignes) {
        // A comment's own line breaks end their lines as every other line
        // ends: CR LF, LF and a lone CR all become CR LF.
        QString texte = ligne;
        texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        texte.replace(u'\r', u'\n');
        texte.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        bytes += core::config::textToEightBit(texte, core::config::TextEncoding::Windows1252);
        bytes += "\r\n";
    }
    return bytes;
}

ProductionReport::ProductionReport(services::FileDialogs& dialogs, services::Prompter& prompter, services::Clock& clock,
                                   services::Texts texts, QString programFolder,
                                   const services::RegionalSettings& region)
    : dialogs_(dialogs), prompter_(prompter), clock_(clock), texts_(std::move(texts)),
      programFolder_(std::move(programFolder)), region_(region)
{
}

bool ProductionReport::printReport(const ReportScreen& screen)
{
    services::FileDialogRequest request;
    request.filter = QStringLiteral("Log Files (*.LOG)");
    request.folder = programFolder_;
    request.fileName = QDir(programFolder_).filePath(nomRapportPropose(screen.commande));
    const QString path = dialogs_.saveFileName(request);
    if (path.isEmpty())
        return false;
    const services::Message erreur = ajoute(path, octetsRapport(lignesRapport(screen, clock_.now(), region_.locale())));
    if (!erreur.isEmpty()) {
        prompter_.message(texts_(services::Message(QStringLiteral("The report could not be written to %1: %2"))
                                     .arg(path)
                                     .arg(erreur)),
                          QString(), services::MessageButtons::Ok, services::MessageIcon::Critical);
        return false;
    }
    return true;
}

services::Message ProductionReport::ajoute(const QString& path, const QByteArray& bytes)
{
    using core::config::FileAction;
    using core::config::fileProblem;
    // errno, read at once after the call that failed, says why in words of
    // the program's own (Qt gives the system's text, in its language).
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return fileProblem(QFileInfo(path).isDir() ? EISDIR : errno, FileAction::Write);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fileProblem(errno, FileAction::Write);
    file.close();
    return {};
}

} // namespace vantrel::mainwindow
