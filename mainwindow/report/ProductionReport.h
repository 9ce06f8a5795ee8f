#pragma once

// The production report: what the main window shows of the device at the
// end of its production or service (version, serial number, programming
// date, battery, daylight-saving rules, counters, default output state),
// with an order number and comments, appended to a text file named after
// the order number. The report makes no device request: it is a copy of
// the screen, which the window gathers into a ReportScreen. The default
// state comes from config.xml itself (the state kept under the first
// language of the list), not from the program editor's window, so writing
// a report never loads the editor nor reads the device.
//
// The file is plain text in the Windows-1252 code page, each line ended by
// CR LF, one report after the other. Its date and time are written in the
// user's regional formats, whatever language the window shows.

#include "core/services/Clock.h"
#include "core/services/FileDialogs.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace vantrel::mainwindow {

// What the report copies: captions and texts as the windows show them.
struct ReportScreen {
    QString labelNumeroCommande; // the report window's own
    QString commande;
    QString commentaires;
    QString labelVersion;
    QString version; // the Version label: "(12) 2.71", or "--" before any read
    QString label1;
    QString numeroSerie;
    QString label2;
    QString dateProgrammation;
    QString labelBatterie;
    QString batterie;
    bool heureEte = false; // EnableDaylightSaving ticked
    QString labeldelta;
    QString daylightAdjustment;
    QString frameSummer;
    QString frameWinter;
    std::array<QString, 4> labelsRegle;           // month, week, day, hour
    std::array<std::array<QString, 4>, 2> regles; // summer, winter: the combo boxes' texts
    bool maintenance = false;                     // config.xml's Maintenance
    std::array<QString, 5> labelctn;
    std::array<QString, 5> ctnText;
    QString framevaleursDefaut; // the editor's frame, as its opening translates it
    QString sortie0;            // the editor's output option 0
    QString etatDefaut;         // the default state's text ("Closed", "Open")
};

// The name proposed for the report of order commande: "report.log" when
// empty, commande itself when it holds ".log" in any letter case, else
// commande followed by ".log".
[[nodiscard]] QString nomRapportPropose(const QString& commande);

// The product code and the version text of the Version label: "--" gives
// 12 and "--"; "(12) 2.71" gives 12 and " 2.71".
struct VersionRapport {
    int produit = 12;
    QString texte;
};
[[nodiscard]] VersionRapport versionRapport(const QString& version);

// The lines of one report (16 to 35, without their line ends), at the PC's
// date and time now, written in the regional formats region.
[[nodiscard]] QStringList lignesRapport(const ReportScreen& screen, const QDateTime& now, const QLocale& region);

// The lines in the code page of the file, each ended by CR LF. A line that
// holds line breaks of its own (the comments) spans several lines of the
// file, each of them ended by CR LF too, whether the break was typed as
// CR LF, LF or CR.
[[nodiscard]] QByteArray octetsRapport(const QStringList& lignes);

class ProductionReport {
public:
    ProductionReport(services::FileDialogs& dialogs, services::Prompter& prompter, services::Clock& clock,
                     services::Texts texts, QString programFolder,
                     const services::RegionalSettings& region = services::systemRegionalSettings());

    // PrintReport: asks for the file (the proposed name in the program's
    // folder) and appends the report. True when a report was written; false
    // when the dialog was cancelled or the file could not be written (said
    // with its name).
    bool printReport(const ReportScreen& screen);

    // Appends bytes to path (creating it); an empty message, or why it failed.
    [[nodiscard]] static services::Message ajoute(const QString& path, const QByteArray& bytes);

private:
    services::FileDialogs& dialogs_;
    services::Prompter& prompter_;
    services::Clock& clock_;
    services::Texts texts_;
    QString programFolder_;
    const services::RegionalSettings& region_;
};

} // namespace vantrel::mainwindow
