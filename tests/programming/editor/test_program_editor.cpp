// The program editor's logic without a window: its opening, showing and
// committing conditions in day and period mode, adding, deleting (first,
// middle, last), browsing, the checks of the typed values, and the
// default output state kept under the first language.

#include "tests/programming/editor/EditorFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::programming {
namespace {

using core::controls::Rgb;
using ::testing::ElementsAre;

constexpr Rgb kRed{250, 100, 100};

class EditorTest : public test::EditorFixture {
protected:
    // Three conditions of distinct days and times, in config.xml.
    void storeThree()
    {
        Conditions program;
        program.add(committed(QStringLiteral("A-1"), 1, 6, 0, 0, 1));
        program.add(committed(QStringLiteral("B-2"), 2, 7, 15, 30, 0));
        program.add(committed(QStringLiteral("C-3"), 8, 20, 45, 5, 1));
        storeProgram(program);
    }
};

TEST_F(EditorTest, OpeningFillsTheWindowAndShowsEveryLoadedConditionInTurnWithoutACommit)
{
    storeThree();
    ASSERT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("site.prg")));
    const QByteArray before = configBytes();
    open();

    EXPECT_EQ(title, QStringLiteral("Programmation des sorties"));
    EXPECT_THAT(translatedInto, ElementsAre(QStringLiteral("English")));
    EXPECT_EQ(listeJours.count(), 11);
    EXPECT_EQ(listeJours.selectedIndex(), 1) << "the last condition (every day) stays shown";
    EXPECT_THAT(listeValeurLogique.entries(),
                ElementsAre(core::config::MemoryListControl::Entry{QStringLiteral("Close"), 0},
                            core::config::MemoryListControl::Entry{QStringLiteral("Open"), 1}));
    EXPECT_EQ(sortiesOption.caption(), QStringLiteral("Electro Vanne Bist."));
    EXPECT_EQ(sortiesOption.tag(), QStringLiteral("0"));
    EXPECT_TRUE(sortiesOption.checked());
    EXPECT_TRUE(valeurLogiqueDefautControle.isEnabled());
    EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), 0);
    EXPECT_EQ(nomFichier.text(), QStringLiteral("site.prg"));

    EXPECT_EQ(listeConditions.count(), 3);
    EXPECT_EQ(listeConditions.selectionEvents(), 3) << "each line is selected as it is read";
    EXPECT_EQ(editor->indexCourant(), 2);
    EXPECT_EQ(frameSortie.text(), QStringLiteral("C-3"));
    EXPECT_EQ(heureDebut.time(), QTime(20, 45, 5));
    EXPECT_EQ(listeValeurLogique.selectedIndex(), 1);
    EXPECT_EQ(configBytes(), before) << "nothing is committed while the window loads";
    EXPECT_EQ(eepromReads(), std::vector<int>{24}) << "the device's default state";
}

TEST_F(EditorTest, OpeningAfterAFailedExchangeStillLoadsTheProgramAndQuitKeepsIt)
{
    storeThree();
    ASSERT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("site.prg")));
    state.timeOut = true;
    open();
    EXPECT_TRUE(trace.empty()) << "no device read";
    EXPECT_EQ(listeConditions.count(), 3);
    EXPECT_EQ(conditions.count(), 3);
    EXPECT_EQ(nomFichier.text(), QStringLiteral("site.prg"));
    editor->sortirProgrammationClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(inConfig().size(), 3U) << "leaving does not erase the stored program";
}

TEST_F(EditorTest, ProgramNameIsEmptyWhenNoneIsStored)
{
    QByteArray config = configBytes();
    config.replace("<NomProgramme/>", "");
    writeConfig(config);
    open();
    EXPECT_EQ(nomFichier.text(), QString());
}

TEST_F(EditorTest, AProgramThatDidNotLoadFromConfigXmlIsNeverWrittenOverIt)
{
    storeThree();
    const QByteArray good = configBytes();
    Condition held = committed(QStringLiteral("held-1"), 5, 9, 0, 0, 1);
    conditions.add(held);
    writeConfig("<Configuration><broken></Configuration>");
    prompter.expect(QStringLiteral("config.xml"));
    open();
    EXPECT_FALSE(editor->programmeCharge());
    ASSERT_EQ(conditions.count(), 1) << "the program the application held stays";
    EXPECT_EQ(listeConditions.itemText(0), QStringLiteral("held-1"));

    // config.xml is readable again: neither a commit nor leaving writes.
    writeConfig(good);
    listeValeurLogique.setSelectedIndex(0);
    editor->modifierConditionClick();
    editor->ajouterClick();
    editor->sortirProgrammationClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(configBytes(), good);
    EXPECT_EQ(conditions.count(), 2) << "the edits stay in memory";
}

TEST_F(EditorTest, AddGivesNamedNewConditionsUpToSixAndNamesAreNotRenumbered)
{
    open();
    editor->ajouterClick();
    ASSERT_EQ(listeConditions.count(), 1);
    EXPECT_EQ(listeConditions.itemText(0), QStringLiteral("Electro Vanne Bist.-1"));
    EXPECT_EQ(frameSortie.text(), QStringLiteral("Electro Vanne Bist.-1"));
    Condition fresh;
    fresh.nom = QStringLiteral("Electro Vanne Bist.-1");
    fresh.valeur = 4.0;
    EXPECT_EQ(*conditions.item(1), fresh) << "output 0, format 0, rang 0, Valeur 4, Jour 0";
    EXPECT_TRUE(inConfig().empty()) << "saved with the next commit";

    for (int i = 0; i < 7; ++i)
        editor->ajouterClick();
    EXPECT_EQ(listeConditions.count(), 6) << "a seventh is refused";
    EXPECT_EQ(inConfig().size(), 5U) << "each addition commits the condition shown first";

    click(1);
    editor->detruireConditionClick();
    editor->ajouterClick();
    EXPECT_EQ(listeConditions.itemText(5), QStringLiteral("Electro Vanne Bist.-6"));
    EXPECT_EQ(listeConditions.itemText(1), QStringLiteral("Electro Vanne Bist.-3"));
}

TEST_F(EditorTest, CommitInDayModeStoresTheDayTheTimeAndTheState)
{
    open();
    editor->ajouterClick();
    EXPECT_EQ(listeValeurLogique.selectedIndex(), 0) << "Valeur 4 has no entry: the selection stays";
    commitDay(3, QTime(8, 30, 15), 1); // Monday
    Condition expected = committed(QStringLiteral("Electro Vanne Bist.-1"), 1, 8, 30, 15, 1);
    EXPECT_THAT(inConfig(), ElementsAre(expected));
    EXPECT_THAT(held(), ElementsAre(expected));
}

TEST_F(EditorTest, CommitInPeriodModeStoresTheStartDayTheTimeAndThePeriod)
{
    open();
    editor->ajouterClick();
    EXPECT_FALSE(valeurPeriode.isVisible());
    listeJours.setSelectedIndex(EditeurProgrammation::kPositionPeriode);
    EXPECT_TRUE(valeurPeriode.isVisible() && labelPeriode.isVisible() && heureFin.isVisible());
    EXPECT_EQ(labelHHMMSS1.text(), QStringLiteral("hh:mm"));
    EXPECT_EQ(heureFin.displayFormat(), QStringLiteral("HH:mm"));
    EXPECT_FALSE(heureFin.calendarPopup());
    commitPeriod(4, 15, QTime(6, 45, 59), QStringLiteral("7"), 0);

    Condition expected = committed(QStringLiteral("Electro Vanne Bist.-1"), JOUR_CYCLE, 6, 45, 7, 0);
    expected.plageFinHeure = 4;
    expected.plageFinMinute = 15;
    EXPECT_THAT(inConfig(), ElementsAre(expected));

    listeJours.setSelectedIndex(0);
    EXPECT_FALSE(valeurPeriode.isVisible() || labelPeriode.isVisible() || heureFin.isVisible()
                 || labelHHMMSS1.isVisible());
}

TEST_F(EditorTest, APeriodTheDeviceCannotHoldOrThatIsNoNumberIsNotCommitted)
{
    open();
    editor->ajouterClick();
    commitPeriod(4, 15, QTime(6, 45), QStringLiteral("7"), 0);
    const std::vector<Condition> stored = inConfig();
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"300", "La saisie doit être comprise entre  0  et  255"},
                          Case{"-1", "La saisie doit être comprise entre  0  et  255"},
                          Case{"", "La saisie n'est pas numérique"}, Case{"sept", "La saisie n'est pas numérique"}}) {
        SCOPED_TRACE(c.text);
        commitPeriod(5, 1, QTime(7, 0), QString::fromUtf8(c.text), 1);
        EXPECT_EQ(inConfig(), stored);
        EXPECT_EQ(message.text(), QString::fromUtf8(c.message));
        EXPECT_EQ(valeurPeriode.background(), kRed);
    }
    commitPeriod(5, 1, QTime(7, 0), QStringLiteral("255"), 1);
    EXPECT_EQ(inConfig().front().seconde, 255);
    EXPECT_EQ(message.text(), QString());
    EXPECT_EQ(valeurPeriode.background(), core::controls::kWhite);
    EXPECT_EQ(valeurPeriode.toolTip(), QString());
}

TEST_F(EditorTest, TheDelayIsCheckedWhenShownAndClampedWhenCommitted)
{
    Conditions program;
    Condition negative = committed(QStringLiteral("A-1"), 1, 6, 0, 0, 1);
    negative.temporisation = -5;
    Condition large = committed(QStringLiteral("B-2"), 1, 6, 0, 0, 1);
    large.temporisation = 32500;
    program.add(negative);
    program.add(large);
    storeProgram(program);
    open();
    EXPECT_EQ(valeurTemporisation.text(), QStringLiteral("32500"));
    EXPECT_EQ(message.text(), QString()) << "32500 lies within the check's 0 to 65535";
    click(0);
    EXPECT_EQ(valeurTemporisation.text(), QStringLiteral("-5"));
    EXPECT_EQ(message.text(), QStringLiteral("La saisie doit être comprise entre  0  et  65535"));
    EXPECT_EQ(valeurTemporisation.toolTip(), message.text());
    EXPECT_EQ(valeurTemporisation.focusCount(), 0) << "the hidden box never takes the focus";
    click(1);
    EXPECT_EQ(inConfig().at(0).temporisation, 0);
    click(0);
    EXPECT_EQ(inConfig().at(1).temporisation, 32000);
    EXPECT_EQ(valeurTemporisation.text(), QStringLiteral("0"));
}

TEST_F(EditorTest, BrowsingCommitsTheConditionLeftAndShowsTheNextAsStored)
{
    storeThree();
    open();
    click(0);
    EXPECT_EQ(heureDebut.time(), QTime(6, 0, 0));
    EXPECT_EQ(listeJours.selectedIndex(), 3);
    heureDebut.setTime(QTime(6, 5, 0)); // the user changes the time of A
    click(1);
    EXPECT_EQ(inConfig().at(0).minute, 5) << "A committed when left";
    EXPECT_EQ(frameSortie.text(), QStringLiteral("B-2"));
    EXPECT_EQ(heureDebut.time(), QTime(7, 15, 30));
    EXPECT_EQ(listeJours.selectedIndex(), 4);
    EXPECT_EQ(listeValeurLogique.selectedIndex(), 0);
}

TEST_F(EditorTest, ACommitThatChangesNothingLeavesConfigXmlUnwritten)
{
    storeThree();
    open();
    click(0); // C committed as it was
    const int saves = writer->saves;
    click(1);
    click(2);
    click(0);
    EXPECT_EQ(writer->saves, saves);
    listeValeurLogique.setSelectedIndex(0); // A changes
    click(1);
    EXPECT_EQ(writer->saves, saves + 1);
    EXPECT_EQ(inConfig().at(0).valeur, 0);
    editor->ajouterClick(); // B committed unchanged, but the program grew
    editor->detruireConditionClick();
    click(0);
    EXPECT_EQ(inConfig().size(), 3U);
    EXPECT_EQ(writer->saves, saves + 2) << "the addition and deletion reach config.xml with the next commit";
}

TEST_F(EditorTest, DeletingLeavesTheNeighboursAsTheyWereStored)
{
    struct Case {
        const char* name;
        int line;
        int selectedAfter;
        std::vector<int> kept; // of A, B, C
    };
    for (const Case& c : {Case{"first", 0, 0, {1, 2}}, Case{"middle", 1, 0, {0, 2}}, Case{"last", 2, 1, {0, 1}}}) {
        SCOPED_TRACE(c.name);
        storeThree();
        open();
        const std::vector<Condition> three = inConfig();
        click(c.line);
        heureDebut.setTime(QTime(23, 59, 59)); // not committed: the deleted condition's
        listeValeurLogique.setSelectedIndex(1);
        editor->detruireConditionClick();
        EXPECT_EQ(listeConditions.selectedIndex(), c.selectedAfter);
        const Condition& shown = three[static_cast<std::size_t>(c.kept[static_cast<std::size_t>(c.selectedAfter)])];
        EXPECT_EQ(heureDebut.time(), QTime(shown.heure, shown.minute, shown.seconde)) << "shown as stored";
        EXPECT_THAT(held(),
                    ElementsAre(three[static_cast<std::size_t>(c.kept[0])],
                                three[static_cast<std::size_t>(c.kept[1])]));
        EXPECT_EQ(inConfig().size(), 3U) << "a deletion saves nothing by itself";
        editor->sortirProgrammationClick();
        EXPECT_EQ(inConfig(), held());
    }
}

TEST_F(EditorTest, DeletingTheOnlyLineLeavesAnEmptyListAndTheControls)
{
    open();
    editor->ajouterClick();
    heureDebut.setTime(QTime(5, 0, 0));
    editor->detruireConditionClick();
    EXPECT_EQ(listeConditions.count(), 0);
    EXPECT_EQ(conditions.count(), 0);
    EXPECT_EQ(heureDebut.time(), QTime(5, 0, 0));
    editor->modifierConditionClick();
    editor->detruireConditionClick(); // nothing selected
    editor->ajouterClick();
    EXPECT_EQ(listeConditions.count(), 1);
}

TEST_F(EditorTest, APeriodConditionIsShownWithItsWholeStartDate)
{
    // Today is the 31st: one field at a time, 15 April would pass through
    // 31 April. 29 February shows in a leap year.
    clock.setNow(QDateTime(QDate(2023, 1, 31), QTime(10, 0)));
    Condition april = committed(QStringLiteral("A-1"), JOUR_CYCLE, 6, 45, 7, 1);
    april.plageFinHeure = 4;
    april.plageFinMinute = 15;
    Condition leap = april;
    leap.nom = QStringLiteral("B-2");
    leap.plageFinHeure = 2;
    leap.plageFinMinute = 29;

    Conditions one;
    one.add(april);
    storeProgram(one);
    open();
    EXPECT_EQ(heureDebut.date(), QDate(2023, 4, 15));
    EXPECT_EQ(heureFin.time(), QTime(6, 45, 0));
    EXPECT_EQ(valeurPeriode.text(), QStringLiteral("7"));
    EXPECT_TRUE(editor->periode());
    EXPECT_EQ(labelHHMMSS0.text(), QStringLiteral("dd/MM/yyyy")); // the user's short-date pattern

    Conditions two;
    two.add(april);
    two.add(leap);
    storeProgram(two);
    open();
    EXPECT_EQ(heureDebut.date(), QDate(2024, 2, 29));
    click(0);
    EXPECT_EQ(inConfig().at(1), leap) << "committed back unchanged";
    click(1);
    EXPECT_EQ(inConfig().at(0), april);
}

TEST_F(EditorTest, ADayThatNoEntryCarriesLeavesTheDayListAsItWas)
{
    Conditions program;
    program.add(committed(QStringLiteral("A-1"), 3, 6, 0, 0, 1));  // Wednesday, position 5
    program.add(committed(QStringLiteral("B-2"), 99, 7, 0, 0, 1)); // no entry
    storeProgram(program);
    open();
    EXPECT_EQ(listeJours.selectedIndex(), 5);
    EXPECT_EQ(heureDebut.time(), QTime(7, 0, 0));
    editor->modifierConditionClick();
    EXPECT_EQ(inConfig().at(1).jour, 3);
}

// --- Default output state ------------------------------------------------------

TEST_F(EditorTest, TheDefaultStateIsKeptUnderTheFirstLanguageWhateverTheCurrentOne)
{
    langues.setSelectedIndex(1); // Français shown
    state.timeOut = true;
    open();
    EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), 0);
    valeurLogiqueDefaut.setSelectedIndex(1); // the user picks Open
    EXPECT_EQ(storedState(QStringLiteral("English")), QStringLiteral("1")) << "written at once";
    EXPECT_EQ(storedState(QStringLiteral("Français")), QStringLiteral("0"));
    sortiesOption.setChecked(true);
    EXPECT_TRUE(valeurLogiqueDefautControle.isEnabled());
}

TEST_F(EditorTest, TheDeviceStateReplacesTheStoredOneButAFailedReadKeepsIt)
{
    makeDevice(protocol::EE_ETAT_DEFAUT_SORTIE, {5});
    open();
    EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), 1) << "any state but 0 is Open";
    EXPECT_EQ(storedState(QStringLiteral("English")), QStringLiteral("1"));

    makeDevice(protocol::EE_ETAT_DEFAUT_SORTIE, {0});
    fault("no-reply,addr=24");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    open();
    EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), 1);
    EXPECT_EQ(storedState(QStringLiteral("English")), QStringLiteral("1")) << "not replaced by Close";
    EXPECT_EQ(conditions.count(), 0);
}

TEST_F(EditorTest, AStoredStateIsShownAsCloseOrOpenAndOneThatIsNoStateSelectsNothing)
{
    struct Case {
        const char* stored;
        int selected;
        const char* after;
    };
    state.timeOut = true;
    for (const Case& c : {Case{"1", 1, "1"}, Case{"5", 1, "1"}, Case{"-1", 1, "1"}, Case{"0.5", -1, "0.5"},
                          Case{"abc", -1, "abc"}, Case{"", 0, "0"}}) {
        SCOPED_TRACE(c.stored);
        QByteArray config = core::config::testing::readBytes(core::config::testing::shippedConfigPath());
        config.replace("<DEFAUT>0</DEFAUT>", QByteArray("<DEFAUT>") + c.stored + "</DEFAUT>");
        writeConfig(config);
        open();
        EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), c.selected);
        EXPECT_EQ(storedState(QStringLiteral("English")), QString::fromUtf8(c.after));
    }
}

TEST_F(EditorTest, ALanguageOrOutputThatTheFileLacksGivesCloseAndLeavesTheFileAsItIs)
{
    QByteArray config = configBytes();
    config.replace("<LANGUE NOM=\"English\">\n      <ListeSorties>", "<LANGUE NOM=\"Other\">\n      <ListeSorties>");
    writeConfig(config);
    state.timeOut = true;
    open();
    const QByteArray before = configBytes();
    EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), 0);
    valeurLogiqueDefaut.setSelectedIndex(1);
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(etatDefautPremiereLangue(programs(), langues).origine, EtatDefautSortie::Origine::AucunEtat);
}

} // namespace
} // namespace vantrel::programming
