// Renders the program editor, with a program of several conditions, to
// PNG files in English and in French, and prints that program to a PDF
// file per language, whose pages pdftoppm (poppler-utils) turns into PNG
// files:
//
//   programming-screenshots OUTPUT_FOLDER
//
//   editor-en.png, editor-fr.png, printout-en.pdf, printout-fr.pdf,
//   printout-en-1.png, printout-fr-1.png
//
// Runs without a display (QT_QPA_PLATFORM=offscreen), on a copy of the
// shipped config.xml and a device simulated in this process.

#include "demo/programming/EditorSession.h"
#include "demo/screenshots/ScreenshotSupport.h"
#include "programming/window/Programmation.h"
#include "programming/window/QtImprimante.h"
#include "ui/widgets/Controls.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QProcess>

#include <cstdio>

namespace {

using namespace vantrel;
using namespace vantrel::programming;

Condition condition(const QString& nom, std::int16_t jour, int h, int m, int s, double valeur, const QString& comment)
{
    Condition c;
    c.nom = nom;
    c.sortie = 3;
    c.jour = jour;
    c.heure = static_cast<std::int16_t>(h);
    c.minute = static_cast<std::int16_t>(m);
    c.seconde = static_cast<std::int16_t>(s);
    c.valeur = valeur;
    c.commentaire = comment;
    return c;
}

Conditions demoProgram()
{
    Conditions program;
    program.add(condition(QStringLiteral("Bistable valve-1"), 8, 6, 30, 0, 1, QStringLiteral("Open every morning")));
    program.add(condition(QStringLiteral("Bistable valve-2"), 8, 22, 0, 0, 0, QStringLiteral("Close every evening")));
    Condition window = condition(QStringLiteral("Bistable valve-3"), 11, 12, 0, 0, 1, QStringLiteral("Lunch break"));
    window.plageFinHeure = 13;
    window.plageFinMinute = 30;
    program.add(window);
    program.add(condition(QStringLiteral("Bistable valve-4"), 6, 9, 15, 0, 0, QStringLiteral("Saturday")));
    Condition period = condition(QStringLiteral("Bistable valve-5"), 12, 5, 0, 7, 1, QStringLiteral("Flush weekly"));
    period.plageFinHeure = 4;
    period.plageFinMinute = 15;
    program.add(period);
    return program;
}

// The pages of a PDF file as PNG files beside it, named <base>-<page>.png.
bool pdfToPng(const QString& pdf, const QString& base)
{
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf, base});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitStatus() != QProcess::NormalExit || pdftoppm.exitCode() != 0) {
        std::fprintf(stderr, "pdftoppm failed on %s: %s\n", qPrintable(pdf),
                     qPrintable(pdftoppm.errorString() + QString::fromLocal8Bit(pdftoppm.readAllStandardError())));
        return false;
    }
    std::printf("wrote %s-*.png\n", qPrintable(base));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int exitCode = 0;
    const auto folder = demo::screenshots::start(argc, argv, "programming-screenshots", exitCode);
    if (!folder)
        return exitCode;
    const QDir& out = *folder;
    demo::EditorSession session(demoProgram());
    bool ok = true;
    for (const auto& [index, suffix] : {std::pair{0, QStringLiteral("en")}, std::pair{1, QStringLiteral("fr")}}) {
        session.chooseLanguage(index);
        const QString pdf = out.filePath(QStringLiteral("printout-%1.pdf").arg(suffix));
        window::QtImprimante imprimante(nullptr, window::QtImprimante::pdf(pdf));
        window::ouvreProgrammation(session.services(imprimante), nullptr, [&](window::Programmation& editor) {
            editor.show();
            // The Saturday condition shown, in day mode.
            auto* list = ui::findControl<QListWidget>(editor, QStringLiteral("ListeConditions"));
            list->setCurrentRow(3);
            editor.resize(editor.sizeHint());
            ok = demo::screenshots::save(editor, out.filePath(QStringLiteral("editor-%1.png").arg(suffix))) && ok;
            editor.editeur().impression().imprimeProgramme();
            std::printf("wrote %s\n", qPrintable(pdf));
            ok = pdfToPng(pdf, out.filePath(QStringLiteral("printout-%1").arg(suffix))) && ok;
        });
    }
    return ok ? 0 : 1;
}
