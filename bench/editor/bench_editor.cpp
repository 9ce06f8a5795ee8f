// bench_editor: the program editor on a program of 30 conditions (more
// than the editor makes, as a program file or a device can hold): the
// window built, translated and loaded from config.xml, then every line
// selected in turn, each selection committing the line left (which
// rewrites config.xml only when the commit changes something) and showing
// the next. The device read is left out (the last
// exchange went unanswered). Goal: under 50 ms for the whole.

#include "bench/common/BenchSupport.h"
#include "demo/programming/EditorSession.h"
#include "programming/window/Programmation.h"
#include "programming/window/QtImprimante.h"
#include "ui/widgets/Controls.h"

#include <QApplication>
#include <QListWidget>

#include <cstdio>

using namespace vantrel;
using namespace vantrel::programming;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Conditions thirty;
    for (int i = 0; i < 30; ++i) {
        Condition c;
        c.nom = QStringLiteral("Bistable valve-%1").arg(i + 1);
        c.sortie = 3;
        c.valeur = i % 2;
        c.jour = static_cast<std::int16_t>(i % 3 == 2 ? JOUR_CYCLE : 1 + i % 8);
        c.heure = static_cast<std::int16_t>(i % 24);
        c.minute = 30;
        c.seconde = static_cast<std::int16_t>(i % 3 == 2 ? 7 : 0);
        c.plageFinHeure = c.jour == JOUR_CYCLE ? 4 : 0;
        c.plageFinMinute = c.jour == JOUR_CYCLE ? 15 : 0;
        thirty.add(c);
    }
    demo::EditorSession session(thirty);
    session.state().timeOut = true; // no device read
    window::QtImprimante imprimante;
    const ProgrammationServices services = session.services(imprimante);
    Conditions& conditions = session.conditions();

    bool shownAll = true;
    const bench::Figures f = bench::measure(
        [&] {
            window::Programmation editor(services);
            editor.load();
            auto* list = ui::findControl<QListWidget>(editor, QStringLiteral("ListeConditions"));
            for (int row = 0; row < list->count(); ++row)
                list->setCurrentRow(row);
            shownAll = shownAll && list->count() == 30 && editor.editeur().indexCourant() == 29;
            return conditions.count() == 30;
        },
        30);
    const double ms = f.medianUs / 1000;
    const bool met = ms < 50 && f.failures == 0 && shownAll;
    std::printf("%-40s %9.2f ms   goal < %6.0f ms   %s   (p99 %.2f ms, 30 commits)\n",
                "editor: open 30 conditions, browse all", ms, 50.0, met ? "met" : "MISSED", f.p99Us / 1000);
    return met ? 0 : 1;
}
