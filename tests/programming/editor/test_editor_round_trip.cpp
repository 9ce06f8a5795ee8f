// End to end through the simulated device: a program made in the editor,
// one condition per day mode, sent with the transfer, read back from the
// device into config.xml, and shown again in the editor, shows what was
// made.

#include "programming/reader/StoredProgramReader.h"
#include "programming/transfer/ProgramTransfer.h"

#include "tests/programming/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vantrel::programming {
namespace {

// What the editor shows of one condition.
struct Shown {
    int day = -1;     // the day list's position
    QTime start;      // day mode: the time of day
    int month = 0;    // period mode: the start month and day, the time, the days
    int dayOfMonth = 0;
    QTime time;
    QString days;
    int state = -1;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shown& s)
    {
        return os << "{day " << s.day << ", start " << s.start.toString().toStdString() << ", " << s.month << "/"
                  << s.dayOfMonth << " " << s.time.toString().toStdString() << " every " << s.days.toStdString()
                  << ", state " << s.state << "}";
    }
};

class EditorRoundTripTest : public test::EditorFixture {
protected:
    Shown shown() const
    {
        Shown s;
        s.day = listeJours.selectedIndex();
        s.state = listeValeurLogique.selectedIndex();
        if (s.day == EditeurProgrammation::kPositionPeriode) {
            s.month = heureDebut.date().month();
            s.dayOfMonth = heureDebut.date().day();
            s.time = heureFin.time();
            s.days = valeurPeriode.text();
        } else if (s.day != 0) { // "None" has no time part, and keeps no time
            s.start = heureDebut.time();
        }
        return s;
    }

    std::vector<Shown> browse()
    {
        std::vector<Shown> all;
        for (int line = 0; line < listeConditions.count(); ++line) {
            click(line);
            all.push_back(shown());
        }
        return all;
    }
};

TEST_F(EditorRoundTripTest, AProgramOfEveryDayModeMadeInTheEditorComesBackFromTheDevice)
{
    open();
    editor->ajouterClick();
    commitDay(0, QTime(0, 0, 0), 1); // none
    editor->ajouterClick();
    commitDay(1, QTime(6, 30, 0), 1); // every day
    editor->ajouterClick();
    commitDay(2, QTime(12, 0, 5), 0); // time window
    editor->ajouterClick();
    commitDay(3, QTime(7, 45, 10), 1); // Monday
    editor->ajouterClick();
    commitDay(9, QTime(23, 59, 59), 0); // Sunday
    editor->ajouterClick();
    commitPeriod(4, 15, QTime(8, 30), QStringLiteral("7"), 1); // every 7 days from 15 April
    valeurLogiqueDefaut.setSelectedIndex(1);
    const std::vector<Shown> made = browse();
    ASSERT_EQ(made.size(), 6U);
    editor->sortirProgrammationClick();

    // The write command sends the program the application holds.
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeSorties"), sorties);
    ProgramTransfer transfer(*requests, [this](std::uint8_t flag) { mah(flag); }, programs(), prompter, texts(),
                             langues, [] {});
    prompter.expect(QStringLiteral("Les anciennes valeurs seront écrasées"));
    ASSERT_EQ(transfer.envoiConditions(conditions), ResultatEnvoi::Envoye);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(device().eepromByte(protocol::EE_ETAT_DEFAUT_SORTIE), 1);

    // config.xml forgets the program; reading the settings brings it back.
    storeProgram(Conditions());
    StoredProgramReader reader(*requests, programs(), texts(), prompter, clock, sorties);
    ASSERT_EQ(reader.litProgramme().resultat, ResultatLecture::Enregistre);
    ASSERT_EQ(inConfig().size(), 6U);

    open();
    const std::vector<Shown> again = browse();
    ASSERT_EQ(again.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(again[i], made[i]) << "condition " << i + 1;
    EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), 1);
}

} // namespace
} // namespace vantrel::programming
