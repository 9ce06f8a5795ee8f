#pragma once

// The program editor's logic over memory controls, wired as the window
// wires its widgets, on a copy of the shipped config.xml and one simulated
// device, on virtual time. The language list holds English then Français.

#include "core/config/MemoryListControl.h"
#include "core/controls/MemoryControls.h"
#include "programming/editor/EditeurProgrammation.h"
#include "programming/editor/MemoryEditorControls.h"
#include "tests/programming/DeviceFixture.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <memory>
#include <vector>

namespace vantrel::programming::test {

// A printer that keeps what it was given.
class MemoryImprimante final : public Imprimante {
public:
    bool choisit() override
    {
        ++dialogs;
        return !cancel;
    }
    MesuresPage mesures() override
    {
        MesuresPage page;
        page.hauteurLigne = 10;
        page.hauteurPage = pageHeight;
        page.colonne = 31;
        page.largeur = [](const QString& text) { return static_cast<double>(text.size()); };
        return page;
    }
    bool imprime(const std::vector<PageImprimee>& printed) override
    {
        pages = printed;
        return !fail;
    }
    QString nom() const override { return QStringLiteral("Memory printer"); }

    // Every text of every page, in order.
    [[nodiscard]] std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const PageImprimee& page : pages)
            for (const TextePlace& text : page.textes)
                out.push_back(text.texte);
        return out;
    }

    bool cancel = false;
    bool fail = false;
    double pageHeight = 1000;
    int dialogs = 0;
    std::vector<PageImprimee> pages;
};

class EditorFixture : public DeviceFixture, public MemoryControlesProgrammation {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        copyConfigFrom(core::config::testing::shippedConfigPath());
        langues.addItem(0, QStringLiteral("English"), 0);
        langues.addItem(1, QStringLiteral("Français"), 0);
        langues.setSelectedIndex(0);
        valeurSortieLogique.addItem(0, QStringLiteral("Close"), 0);
        valeurSortieLogique.addItem(1, QStringLiteral("Open"), 1);
        valeurTemporisation.setVisible(false); // never shown by the window
        makeDevice();
        listeConditions.onSelect = [this] { editor->listeConditionsClick(); };
        listeJours.onSelect = [this] { editor->listeJoursClick(); };
        valeurLogiqueDefaut.onSelect = [this] { editor->valeurLogiqueDefautClick(0); };
        sortiesOption.onClick = [this] { editor->sortiesClick(0); };
        valeurPeriode.onChange = [this] { editor->valeurPeriodeChange(); };
        valeurTemporisation.onChange = [this] { editor->valeurTemporisationChange(); };
    }

    ProgrammationServices services()
    {
        return ProgrammationServices{state,   *requests,           store(),    programs(),  prompter,   texts(),
                                     langues, valeurSortieLogique, conditions, fileDialogs, imprimante, clock,
                                     region};
    }

    // The window's load.
    EditeurProgrammation& open()
    {
        editor = std::make_unique<EditeurProgrammation>(services(), controles(),
                                                        FenetreProgrammation{[this](const QString& t) { title = t; },
                                                                             [this](const QString& l) {
                                                                                 translatedInto.push_back(l);
                                                                             },
                                                                             [this] { ++closed; }});
        editor->ouverture();
        return *editor;
    }

    // The program in config.xml is program.
    void storeProgram(const Conditions& program) { ASSERT_TRUE(programs().sauveConditions(program)); }

    // A click on line of the condition list, as the user makes it.
    void click(int line) { listeConditions.setSelectedIndex(line); }

    // Day mode at day-list position, the time, the state; then the commit
    // of the selected line.
    void commitDay(int position, QTime time, int etat)
    {
        listeJours.setSelectedIndex(position);
        heureDebut.setTime(time);
        listeValeurLogique.setSelectedIndex(etat);
        editor->modifierConditionClick();
    }

    // Period mode: start month and day, time of day, days; then the commit.
    void commitPeriod(int month, int day, QTime time, const QString& days, int etat)
    {
        listeJours.setSelectedIndex(EditeurProgrammation::kPositionPeriode);
        heureDebut.setDate(QDate(2024, month, day));
        heureFin.setTime(time);
        valeurPeriode.type(days);
        listeValeurLogique.setSelectedIndex(etat);
        editor->modifierConditionClick();
    }

    // A condition as the editor's commit leaves it.
    static Condition committed(const QString& nom, std::int16_t jour, int h, int m, int s, double valeur)
    {
        Condition c;
        c.nom = nom;
        c.sortie = 3;
        c.jour = jour;
        c.heure = static_cast<std::int16_t>(h);
        c.minute = static_cast<std::int16_t>(m);
        c.seconde = static_cast<std::int16_t>(s);
        c.valeur = valeur;
        return c;
    }

    std::vector<Condition> held() const
    {
        std::vector<Condition> out;
        for (const auto& c : conditions)
            out.push_back(*c);
        return out;
    }

    std::vector<Condition> inConfig()
    {
        std::vector<Condition> out;
        for (const auto& c : configProgram())
            out.push_back(*c);
        return out;
    }

    // The default state of output 0 as config.xml stores it under language.
    QString storedState(const QString& language)
    {
        return programs().litTexteEtatDefautSortie(language, 0).texte.value_or(QStringLiteral("<none>"));
    }

    core::config::MemoryListControl valeurSortieLogique; // the main window's state combo box
    Conditions conditions;                               // the program the application holds
    vantrel::test::ScriptedFileDialogs fileDialogs;
    MemoryImprimante imprimante;

    std::unique_ptr<EditeurProgrammation> editor;
    QString title;
    std::vector<QString> translatedInto;
    int closed = 0;
};

} // namespace vantrel::programming::test
