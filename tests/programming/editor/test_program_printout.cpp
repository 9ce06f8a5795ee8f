// The printout of the output program: its lines as the editor composes
// them, the date in the user's date separator, the layout on pages with
// the header and the page number on every page, and the editor's printing
// with the default states told apart.

#include "tests/programming/editor/EditorFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::programming {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Fixed texts that let composeImpression be tested without an editor. The lists sorties and
// etatsDefaut run in parallel, one entry per output. In etats the position is the state, 0 for
// Close and 1 for Open, while jours is looked up by the number of the day mode, so a mode such as
// 99 finds no name.
TextesImpression plainTexts()
{
    TextesImpression t;
    t.date = QStringLiteral("05/03/2014");
    t.fichier = QStringLiteral("site.prg");
    t.motPage = QStringLiteral("Page");
    t.titreDefauts = QStringLiteral("Valeurs par défaut");
    t.titreCondition = QStringLiteral("Condition");
    t.titreJour = QStringLiteral("Programmation Journalière");
    t.sorties = {QStringLiteral("Valve")};
    t.etatsDefaut = {QStringLiteral("Open")};
    t.etats = {QStringLiteral("Close"), QStringLiteral("Open")};
    t.jours = {{0, QStringLiteral("None")},
               {5, QStringLiteral("Friday")},
               {11, QStringLiteral("Time window")},
               {12, QStringLiteral("Period")}};
    return t;
}

// Sets the start time to 8:30 and leaves the seconds and the comment alone, so a condition prints
// "8:30:0" and an empty comment line unless the test fills them in.
Condition condition(std::int16_t jour, double valeur, std::int16_t sortie = 3)
{
    Condition c;
    c.sortie = sortie;
    c.jour = jour;
    c.valeur = valeur;
    c.heure = 8;
    c.minute = 30;
    return c;
}

// Joins the lines of the blocks in order and drops the spacing between blocks, which the page
// tests check instead.
std::vector<LigneImpression> lines(const Impression& impression)
{
    std::vector<LigneImpression> out;
    for (const BlocImpression& bloc : impression.blocs)
        out.insert(out.end(), bloc.lignes.begin(), bloc.lignes.end());
    return out;
}

TEST(PrintoutLines, EveryDayModeAndTheStatesPrintAsTheEditorShowsThem)
{
    Conditions program;
    Condition first = condition(5, 0);
    first.commentaire = QStringLiteral("Morning");
    program.add(first);
    program.add(condition(0, 4.0, 0)); // added, never committed: no state, the output's name
    Condition window = condition(11, 1);
    // The end of the range is printed for the time window alone, after a slash. Numbers are not
    // padded with zeros: 12, 15 and 5 give "12:15:5".
    window.plageFinHeure = 12;
    window.plageFinMinute = 15;
    window.plageFinSeconde = 5;
    program.add(window);
    // A cast to an integer would turn 0.5 into 0 and print Close; the expected second part is
    // empty.
    Condition period = condition(12, 0.5); // a fraction is no state
    period.seconde = 7;
    program.add(period);
    program.add(condition(99, 1)); // a day that the list does not carry
    const Impression impression = composeImpression(program, plainTexts());
    EXPECT_EQ(impression.enTete(2), QStringLiteral("05/03/2014\tsite.prg - Page : 2"));
    using L = LigneImpression;
    // Wraps the text in an optional, because tab("") and std::nullopt are different results: the
    // first is a tabulated line whose second part is empty, the second a line without a second
    // part.
    const auto tab = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    // The order and number of lines are both checked: 2 for the defaults, then 4, 3, 4, 4 and 4
    // for the five conditions, 21 in all. The condition never committed has 3 because it gets no
    // day line, whereas the unknown day 99 keeps its line with an empty name.
    EXPECT_THAT(lines(impression),
                ElementsAreArray(std::vector<L>{
                    {QStringLiteral("Valeurs par défaut"), std::nullopt},
                    {QStringLiteral("Valve"), tab("Open")},
                    {QStringLiteral("Condition 1"), std::nullopt},
                    {QStringLiteral("Morning"), std::nullopt},
                    {QStringLiteral(" = "), tab("Close")},
                    {QStringLiteral("Programmation Journalière"), tab("Friday = 8:30:0")},
                    {QStringLiteral("Condition 2"), std::nullopt},
                    {QString(), std::nullopt},
                    {QStringLiteral("Valve = "), tab("")},
                    {QStringLiteral("Condition 3"), std::nullopt},
                    {QString(), std::nullopt},
                    {QStringLiteral(" = "), tab("Open")},
                    {QStringLiteral("Programmation Journalière"), tab("Time window = 8:30:0 / 12:15:5")},
                    {QStringLiteral("Condition 4"), std::nullopt},
                    {QString(), std::nullopt},
                    {QStringLiteral(" = "), tab("")},
                    {QStringLiteral("Programmation Journalière"), tab("Period = 8:30:7")},
                    {QStringLiteral("Condition 5"), std::nullopt},
                    {QString(), std::nullopt},
                    {QStringLiteral(" = "), tab("Open")},
                    {QStringLiteral("Programmation Journalière"), tab(" = 8:30:0")},
                }));

    const Impression empty = composeImpression(Conditions(), plainTexts());
    EXPECT_EQ(lines(empty).size(), 2U) << "the heading and one line per output";
}

TEST(PrintoutLines, TheDateTakesTheUsersSeparator)
{
    // Day and month are both below ten, so the leading zeros are tested too. The order stays day,
    // month, year: Swedish dates usually begin with the year, yet just the hyphen is taken from
    // that locale.
    const QDate date(2014, 3, 5);
    EXPECT_EQ(dateImpression(date, QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("05/03/2014"));
    EXPECT_EQ(dateImpression(date, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("05.03.2014"));
    EXPECT_EQ(dateImpression(date, QLocale(QLocale::Swedish, QLocale::Sweden)), QStringLiteral("05-03-2014"));
}

// Measures that can be worked out by hand: a line is 10 high, the second column starts at 31 and
// each character is 1 wide. "Programmation Journalière", with 25 characters, therefore leaves its
// second part on the same line.
MesuresPage page(double height)
{
    MesuresPage m;
    m.hauteurLigne = 10;
    m.hauteurPage = height;
    m.colonne = 31;
    m.largeur = [](const QString& text) { return static_cast<double>(text.size()); };
    return m;
}

TEST(PrintoutPages, ALongProgramBreaksIntoPagesEachWithItsHeaderAndNumber)
{
    Conditions program;
    // Each condition takes 4 lines, so the 30 need 120 lines. At 50 lines a page that cannot fit
    // on two pages, hence the minimum of three.
    for (int i = 0; i < 30; ++i)
        program.add(condition(5, i % 2));
    const Impression impression = composeImpression(program, plainTexts());
    const std::vector<PageImprimee> pages = miseEnPage(impression, page(500)); // 50 lines a page
    ASSERT_GE(pages.size(), 3U);
    // Counts across the pages, not per page, so a condition lost, repeated or moved at a page
    // break gives a number that does not match.
    int conditions = 0;
    for (const PageImprimee& p : pages) {
        SCOPED_TRACE(p.numero);
        ASSERT_FALSE(p.textes.empty());
        EXPECT_EQ(p.textes.front(), (TextePlace{0, 0, impression.enTete(p.numero)}));
        for (const TextePlace& t : p.textes) {
            // The position is the top of the text, so its height of 10 is added: on a page of 500
            // the last line may start at 490.
            EXPECT_LE(t.y + 10, 500) << t.texte.toStdString();
            if (t.texte.startsWith(QStringLiteral("Condition "))) {
                EXPECT_EQ(t.texte, QStringLiteral("Condition %1").arg(++conditions)) << "in order, none lost";
            }
        }
        // A condition's block stays on one page: each page ends on a day line.
        EXPECT_TRUE(p.textes.back().texte.startsWith(QStringLiteral("Friday")));
    }
    EXPECT_EQ(conditions, 30);
    EXPECT_EQ(pages.back().numero, static_cast<int>(pages.size()));

    // The first page: the header, a line's space, the defaults, then four
    // half lines before the first condition.
    const PageImprimee& first = pages.front();
    // The header fills 0 to 10 and the space 10 to 20, so the heading is at 20 and the output at
    // 30, ending at 40. Four half lines of 5 add 20, which puts the first condition at 60.
    EXPECT_EQ(first.textes[1], (TextePlace{0, 20, QStringLiteral("Valeurs par défaut")}));
    EXPECT_EQ(first.textes[2], (TextePlace{0, 30, QStringLiteral("Valve")}));
    EXPECT_EQ(first.textes[3], (TextePlace{31, 30, QStringLiteral("Open")}));
    EXPECT_EQ(first.textes[4], (TextePlace{0, 60, QStringLiteral("Condition 1")}));
    // On the next pages the lines start below the header.
    EXPECT_EQ(pages[1].textes[1].y, 20);
}

TEST(PrintoutPages, ATabulatedLineWhoseStartReachesTheColumnGoesOnTheNextLine)
{
    Impression impression;
    // Forty characters reach 40, past the column at 31. The second part keeps its column but drops
    // from 20 to 30, and the line after it must move down to 40 so as not to print over it.
    impression.blocs.push_back(
        {0, {{QString(40, u'x'), QStringLiteral("then")}, {QStringLiteral("next"), std::nullopt}}});
    const std::vector<PageImprimee> pages = miseEnPage(impression, page(1000));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_THAT(pages[0].textes,
                ElementsAre(TextePlace{0, 0, impression.enTete(1)}, TextePlace{0, 20, QString(40, u'x')},
                            TextePlace{31, 30, QStringLiteral("then")}, TextePlace{0, 40, QStringLiteral("next")}));
}

TEST(PrintoutPages, APageTooSmallForABlockStillPrintsEveryLine)
{
    Conditions program;
    program.add(condition(5, 1));
    // With a height of 35 and the first line at 20, one line ends at 30 and a second would end at
    // 40. The condition's four lines need 40 by themselves, so its block has to be split.
    const std::vector<PageImprimee> pages = miseEnPage(composeImpression(program, plainTexts()), page(35));
    ASSERT_GT(pages.size(), 1U);
    std::size_t texts = 0;
    for (const PageImprimee& p : pages)
        texts += p.textes.size() - 1; // the header apart
    // The defaults give 3 texts: heading, output and state. The condition gives 6: its title, the
    // empty comment, " = ", the state, the day heading and the day. An empty text is therefore
    // placed and counted like the others.
    EXPECT_EQ(texts, 3U + 6U) << "every line and second part";
}

// Adds nothing to the base fixture; the program is stored and the editor opened by the test
// itself, once the clock is set.
class EditorPrintoutTest : public test::EditorFixture { };

TEST_F(EditorPrintoutTest, TheEditorPrintsTheProgramInMemoryWithItsDefaultStates)
{
    // The printed date comes from this clock, which keeps the expected header the same whatever
    // day the test runs.
    clock.setNow(QDateTime(QDate(2014, 3, 5), QTime(9, 0)));
    Conditions program;
    program.add(committed(QStringLiteral("A-1"), 8, 6, 0, 0, 1));
    storeProgram(program);
    ASSERT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("site.prg")));
    open();
    editor->ajouterClick(); // in memory only: printed too
    editor->impression().imprimerProgClick();
    EXPECT_THAT(imprimante.texts(),
                ElementsAre(QStringLiteral("05/03/2014\tsite.prg - Page : 1"), QStringLiteral("Valeurs par défaut"),
                            QStringLiteral("Bistable valve"), QStringLiteral("Close"), QStringLiteral("Condition 1"),
                            QString(), QStringLiteral(" = "), QStringLiteral("Open"),
                            QStringLiteral("Programmation Journalière"), QStringLiteral("Every day = 6:0:0"),
                            QStringLiteral("Condition 2"), QString(), QStringLiteral("Bistable valve = "), QString()));

    // A stored state that is no state, then a config.xml that cannot be
    // read: reported in the place of the state, never printed as Close.
    QByteArray config = configBytes();
    // The program in the editor is not read again; the default state is, at each printing, so a
    // change made to config.xml after opening shows on paper.
    config.replace("<DEFAUT>0</DEFAUT>", "<DEFAUT>0.5</DEFAUT>");
    writeConfig(config);
    editor->impression().imprimerProgClick();
    // Text 3 is the default state: the header, the heading and the output's name come before it as
    // 0, 1 and 2.
    EXPECT_EQ(imprimante.texts().at(3), QStringLiteral("not a state (0.5)"));
    // The failure to read is reported in a message and does not stop the printing, since the
    // conditions come from memory.
    writeConfig("not xml");
    prompter.expect(QStringLiteral("config.xml"));
    editor->impression().imprimerProgClick();
    EXPECT_EQ(imprimante.texts().at(3), QStringLiteral("unknown (config.xml could not be read)"));

    // Cancelled: nothing printed. A printer that fails says so.
    imprimante.pages.clear();
    imprimante.cancel = true;
    editor->impression().imprimerProgClick();
    EXPECT_TRUE(imprimante.pages.empty());
    // Taken back so that the next printing gets past the dialog and reaches the failing printer.
    imprimante.cancel = false;
    imprimante.fail = true;
    prompter.expect(QStringLiteral("The program could not be printed on Memory printer."));
    editor->impression().imprimerProgClick();
}

} // namespace
} // namespace vantrel::programming
