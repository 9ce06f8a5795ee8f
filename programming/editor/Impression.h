#pragma once

// The printout of the output program, apart from the printer: its lines
// (a header, the default state of each output, then a block of lines per
// condition), and their layout on pages. Every page starts with the header
// and its own page number; a block of lines is kept on one page when it
// fits there.

#include "core/config/ListControl.h"
#include "programming/model/Conditions.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vantrel::programming {

// The column at which a tabulated line goes on (counted from 1, in
// average character widths).
inline constexpr int kColonneTabulation = 32;

// One printed line: its start at the left margin and, when it is
// tabulated, its second part from column 32 (on the next line when the
// start already reaches that column).
struct LigneImpression {
    QString debut;
    std::optional<QString> suite;
    friend bool operator==(const LigneImpression&, const LigneImpression&) = default;
};

// Lines kept together on one page where they fit, and the space left
// before them, in half line heights (not at the top of a page).
struct BlocImpression {
    int espaceAvant = 0;
    std::vector<LigneImpression> lignes;
};

struct Impression {
    QString date;    // today, as the header shows it
    QString fichier; // the name of the program file
    QString motPage; // the word for page
    std::vector<BlocImpression> blocs;

    // The header of page numero: the date, a tab, the file name, " - ",
    // the word for page, " : " and the number.
    [[nodiscard]] QString enTete(int numero) const;
};

// What the printout reads from the editor and the main window, as texts.
struct TextesImpression {
    QString date;
    QString fichier;
    QString motPage;
    QString titreDefauts;                                          // caption of the frame of the default states
    QString titreCondition;                                        // caption of the condition frame
    QString titreJour;                                             // caption of the day heading
    QStringList sorties;                                           // the outputs list, by position
    QStringList etatsDefaut;                                       // per output, the text of its default state
    QStringList etats;                                             // the state list: position 0 Close, 1 Open
    std::vector<std::pair<core::config::ItemData, QString>> jours; // the day list: code, text
};

// The lines of program: per condition, "Condition k", its comment, the
// output name, " = " and its state, then (unless the condition has no time
// part) the day heading, the day and its time ("day = 8:30:0", and for a
// time window " / " and its end; for a period the period in days stands
// in the place of the seconds).
[[nodiscard]] Impression composeImpression(const Conditions& program, const TextesImpression& textes);

// today written dd MM yyyy with the date separator of the user's regional
// formats, region (the first character between the fields of its short
// date): 05/03/2014, 05.03.2014.
[[nodiscard]] QString dateImpression(const QDate& today, const QLocale& region);

// The measures of a printer's page, in its own units.
struct MesuresPage {
    double hauteurLigne = 1;                       // the height of a line of text
    double hauteurPage = 60;                       // the height that can be printed on
    double colonne = 31;                           // the distance from the margin of column 32
    std::function<double(const QString&)> largeur; // the width of a text
};

// A text at its place on a page: x from the left margin, y the top of its
// line from the top of the page.
struct TextePlace {
    double x = 0;
    double y = 0;
    QString texte;
    friend bool operator==(const TextePlace&, const TextePlace&) = default;
};

struct PageImprimee {
    int numero = 1;
    std::vector<TextePlace> textes;
};

// The pages of impression on a page of these measures. A page holds at
// least its header and one line, whatever its height.
[[nodiscard]] std::vector<PageImprimee> miseEnPage(const Impression& impression, const MesuresPage& mesures);

// The printer, as the editor prints to it.
class Imprimante {
public:
    virtual ~Imprimante() = default;
    // Shows the print dialog; false when the user cancelled it.
    [[nodiscard]] virtual bool choisit() = 0;
    // The measures of the chosen printer's page, in its default font.
    [[nodiscard]] virtual MesuresPage mesures() = 0;
    // Prints the pages as one document; false when the printer failed.
    [[nodiscard]] virtual bool imprime(const std::vector<PageImprimee>& pages) = 0;
    // The chosen printer's name (or the file it prints to), for messages.
    [[nodiscard]] virtual QString nom() const = 0;
};

} // namespace vantrel::programming
