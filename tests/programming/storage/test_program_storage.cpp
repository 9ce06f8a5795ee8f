// The output program in config.xml: the section's layout, the forms of its
// attributes as written and read (a table of texts to take or refuse), the
// round trip under a point and a comma locale, the files that cannot be
// loaded or saved, and saves of the program while another window changes
// the same file. Also the default output state.

#include "programming/storage/ProgramStore.h"

#include "core/config/MemoryListControl.h"
#include "tests/core/config/ConfigTestSupport.h"
#include "tests/programming/ProgramTestSupport.h"

#include "core/config/FileLock.h"
#include "tests/support/VirtualClock.h"

#include <QLocale>
#include <QLockFile>
#include <QXmlStreamReader>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

namespace vantrel::programming {
namespace {

using core::config::MemoryListControl;
using core::config::testing::StoreFixture;

// Wraps a body in a complete file. Splash is an unrelated setting, so the section under test is
// not the only thing in the document.
QByteArray configWith(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n  <Splash>false</Splash>\n" + body
        + "\n</Configuration>\n";
}

QByteArray conditionsWith(const QByteArray& elements)
{
    return configWith("  <CONDITIONS>" + elements + "</CONDITIONS>");
}

// A condition with a value in every stored member, decimals included.
Condition fullCondition(const char* name)
{
    Condition c;
    c.nom = QString::fromUtf8(name);
    c.sortie = 3;
    c.rang = -2;
    c.format = 1;
    c.valeur = 4.16;
    c.temporisation = -32768;
    c.offset = -0.001;
    c.jour = 11;
    c.heure = 8;
    c.minute = 59;
    c.seconde = 32767;
    c.plageFinJour = 11;
    c.plageFinHeure = 12;
    c.plageFinMinute = 30;
    c.plageFinSeconde = 1;
    c.recopieEntree = 5;
    c.regulation = true;
    // This text keeps its comma in any locale because it is not a number. The next members bring
    // the characters XML must escape and blanks at both ends, which must not be trimmed.
    c.consigne = QStringLiteral("21,5 °C");
    c.deltaAction = QStringLiteral("a & b < c \"d\"");
    c.dureeAction = QStringLiteral("x");
    c.filtreRetour = QStringLiteral("  spaced  ");
    c.consigneS1 = QStringLiteral("s1");
    c.consigneS2 = QStringLiteral("s2");
    c.entreeConsigne = 7;
    c.periodeEchantillonnage = QStringLiteral("p");
    c.typeCourbe = QStringLiteral("t");
    c.recopieSortie = QStringLiteral("r");
    // XML readers turn a bare tab or line end inside an attribute into a blank, so this text comes
    // back intact only if those characters are written as references.
    c.commentaire = QStringLiteral("Vanne été\tligne\n2");
    for (int slot = 0; slot < Condition::kSlots; ++slot) {
        // The remainder keeps the number within a byte: slots 0 to 5 give 250 to 255, and slot 6
        // starts again at 250.
        c.setNumero(slot, static_cast<std::uint8_t>(250 + slot % 6));
        c.setOperateur(slot, static_cast<std::uint8_t>(slot));
        c.setTempo(slot, static_cast<std::int16_t>(-100 * slot));
        // A third needs more than 15 digits, so the value read back differs from this one, and
        // comparisons have to go through stored().
        c.setValeur1(slot, 1.0 / 3.0 + slot);
        c.setValeur2(slot, -1.23456789012345e-7 * (slot + 1));
    }
    // These four members have no attribute in the file. They are set so that the round trip shows
    // them coming back as a new condition's values.
    c.derivee = true;
    c.integrale = true;
    c.actionDerivee = QStringLiteral("ad");
    c.actionIntegrale = QStringLiteral("ai");
    return c;
}

// A number as 15 significant digits keep it.
double fifteenDigits(double value) { return QString::number(value, 'g', 15).toDouble(); }

// What the section brings back of c: what is stored, numbers to 15
// significant digits, and a new condition's values in the rest.
Condition stored(Condition c)
{
    // For a short decimal such as 4.16 the rounding changes nothing; 1/3 becomes
    // 0.333333333333333.
    c.valeur = fifteenDigits(c.valeur);
    c.offset = fifteenDigits(c.offset);
    for (int slot = 0; slot < Condition::kStoredSlots; ++slot) {
        c.setValeur1(slot, fifteenDigits(c.valeur1(slot)));
        c.setValeur2(slot, fifteenDigits(c.valeur2(slot)));
    }
    c.derivee = false;
    c.integrale = false;
    c.actionDerivee.clear();
    c.actionIntegrale.clear();
    // Slot 8 exists in memory but is not stored, so it has to be 0 here. The loop above ends at
    // kStoredSlots for the same reason.
    c.setNumero(8, 0);
    c.setOperateur(8, 0);
    c.setTempo(8, 0);
    c.setValeur1(8, 0);
    c.setValeur2(8, 0);
    return c;
}

class ProgramStoreTest : public StoreFixture {
protected:
    ProgramStore& programs()
    {
        // Made on first use and then kept, so the saves and reads of one test go through the same
        // ProgramStore and the same underlying store.
        if (!programs_)
            programs_ = std::make_unique<ProgramStore>(store());
        return *programs_;
    }

    Conditions read(MemoryListControl* list = nullptr)
    {
        Conditions program;
        // A failed load marks the test as failed but does not stop it, so callers check the count
        // before they use item().
        EXPECT_TRUE(programs().litConditions(program, list));
        return program;
    }

    // The elements of the CONDITIONS section, as the file holds them.
    std::vector<pugi::xml_node> elements(pugi::xml_document& doc)
    {
        // The caller owns the document because the returned nodes are handles into it and are
        // valid only as long as it lives.
        EXPECT_TRUE(doc.load_buffer(configBytes().constData(), static_cast<std::size_t>(configBytes().size())));
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node e : doc.document_element().child("CONDITIONS").children("Condition"))
            out.push_back(e);
        return out;
    }

private:
    std::unique_ptr<ProgramStore> programs_;
};

// --- The section ----------------------------------------------------------

TEST_F(ProgramStoreTest, AnEmptyProgramEmptiesTheSection)
{
    // Saving replaces the whole content of the section, the XML comment included. With no first
    // condition to repeat, no MASTER element is written.
    writeConfig(conditionsWith("<Condition NOM=\"old\"/><!-- a note -->"));
    ASSERT_TRUE(programs().sauveConditions(Conditions()));
    EXPECT_TRUE(configBytes().contains("<CONDITIONS />") || configBytes().contains("<CONDITIONS/>"))
        << configBytes().toStdString();
    EXPECT_EQ(read().count(), 0);
}

TEST_F(ProgramStoreTest, TheMasterElementRepeatsTheFirstCondition)
{
    writeConfig(conditionsWith(""));
    Conditions program;
    program.add(fullCondition("first"));
    program.add(fullCondition("second"));
    ASSERT_TRUE(programs().sauveConditions(program));

    pugi::xml_document doc;
    const auto section = elements(doc);
    // Two conditions give three elements, since MASTER comes first as an extra one.
    ASSERT_EQ(section.size(), 3U);
    EXPECT_STREQ(section[0].attribute("NOM").value(), "MASTER");
    EXPECT_STREQ(section[1].attribute("NOM").value(), "first");
    EXPECT_STREQ(section[2].attribute("NOM").value(), "second");
    QStringList names;
    for (const pugi::xml_attribute& a : section[0].attributes()) {
        names.append(QString::fromUtf8(a.name()));
        if (std::string_view(a.name()) != "NOM") {
            // NOM is the one attribute in which MASTER may differ from the first condition.
            EXPECT_STREQ(a.value(), section[1].attribute(a.name()).value()) << a.name();
        }
    }
    EXPECT_EQ(names, conditionAttributeNames());
    // 17 attributes come before the slots, 5 groups of 8 slots make 40, and 12 follow: 69. The
    // groups run by field and not by slot, so NUMERO1 follows NUMERO0 at 17, and the last slot
    // attribute, VALEUR27, is at 17 + 39 = 56.
    ASSERT_EQ(names.size(), 69);
    EXPECT_EQ(names.mid(0, 5), QStringList({"NOM", "TAG", "SORTIE", "RANG", "FORMAT"}));
    EXPECT_EQ(names.mid(17, 2), QStringList({"NUMERO0", "NUMERO1"}));
    EXPECT_EQ(names.mid(56, 3), QStringList({"VALEUR27", "REGULATION", "CONSIGNE"}));
    EXPECT_EQ(names.last(), QStringLiteral("COMMENTAIRE"));
    EXPECT_STREQ(section[1].attribute("TAG").value(), "");

    // One element per line, indented one step deeper than the section.
    EXPECT_TRUE(configBytes().contains("\n  <CONDITIONS>\n    <Condition NOM=\"MASTER\""));
    EXPECT_TRUE(configBytes().contains("/>\n  </CONDITIONS>\n"));
}

TEST_F(ProgramStoreTest, WrittenThenReadGivesBackEveryStoredMemberInEitherLocale)
{
    const QLocale saved;
    // The C locale writes a point and the French one a comma. The file must not depend on which of
    // them is set, or it could not be carried from one machine to another.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::French, QLocale::France)}) {
        QLocale::setDefault(locale);
        writeConfig(conditionsWith(""));
        Conditions program;
        program.add(fullCondition("A"));
        Condition plain;
        plain.nom = QStringLiteral("B");
        plain.valeur = 1;
        program.add(plain);
        ASSERT_TRUE(programs().sauveConditions(program));
        // The search is for this number and not for any comma, because the text "21,5 °C" rightly
        // keeps its own.
        EXPECT_FALSE(configBytes().contains("4,16")) << "numbers use a full stop whatever the locale";

        const Conditions back = read();
        ASSERT_EQ(back.count(), 2);
        EXPECT_EQ(*back.item(1), stored(fullCondition("A"))) << locale.name().toStdString();
        // No rounding is needed for this condition: its few values are whole numbers. It also
        // follows a full one, so any attribute left unwritten would show up here as a value
        // carried over from A.
        EXPECT_EQ(*back.item(2), plain);
    }
    QLocale::setDefault(saved);
}

TEST_F(ProgramStoreTest, NumbersAreWrittenWithABlankOrAMinusSign)
{
    // The first character is the place of the sign: a blank from 0 upwards, a minus below.
    // Negative zero counts as 0 and gets the blank, and an exponent has a sign and at least two
    // digits.
    const std::pair<double, const char*> cases[] = {
        {4, " 4"},        {4.16, " 4.16"},       {0, " 0"},
        {-0.0, " 0"},     {-1.5, "-1.5"},        {0.5, " 0.5"},
        {1e20, " 1E+20"}, {-2.5e-7, "-2.5E-07"}, {1.0 / 3.0, " 0.333333333333333"},
    };
    const QLocale saved;
    // German writes decimals with a comma, so a conversion that follows the locale would be caught
    // by 4.16.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& [value, text] : cases)
        EXPECT_EQ(numberText(value), QString::fromLatin1(text)) << value;
    QLocale::setDefault(saved);
}

TEST_F(ProgramStoreTest, NumbersThatNeedAnExponentComeBackFromTheFile)
{
    Condition c;
    c.nom = QStringLiteral("E");
    c.valeur = 1e20;
    c.offset = -2.5e-7;
    // The values reach from the smallest double above zero to the largest one. Rounded to 15
    // digits the largest would be 1.79769313486232e308, which is too big for a double, so its text
    // has to end in 231 instead.
    const std::array<double, 8> values1{1e-300,
                                        5e-324,
                                        -1e308,
                                        6.02214076e23,
                                        1e15,
                                        -1.5e-12,
                                        1.79769313486231e308,
                                        std::numeric_limits<double>::max()};
    for (int slot = 0; slot < 8; ++slot) {
        c.setValeur1(slot, values1[static_cast<std::size_t>(slot)]);
        // The negated value tests the minus sign at the same sizes.
        c.setValeur2(slot, -values1[static_cast<std::size_t>(slot)]);
    }
    writeConfig(conditionsWith(""));
    Conditions program;
    program.add(c);
    ASSERT_TRUE(programs().sauveConditions(program));
    const QByteArray bytes = configBytes();
    EXPECT_TRUE(bytes.contains("VALEUR=\" 1E+20\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("OFFSET=\"-2.5E-07\""));
    EXPECT_FALSE(bytes.contains("e+") || bytes.contains("e-")) << "the exponent is an upper-case E";

    const Conditions back = read();
    ASSERT_EQ(back.count(), 1);
    const Condition& r = *back.item(1);
    EXPECT_EQ(r.valeur, 1e20);
    EXPECT_EQ(r.offset, -2.5e-7);
    // The loop leaves out slot 7, whose value has more than 15 digits and cannot come back equal.
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(r.valeur1(slot), values1[static_cast<std::size_t>(slot)]) << slot;
        EXPECT_EQ(r.valeur2(slot), -values1[static_cast<std::size_t>(slot)]) << slot;
    }
    // The largest double comes back as the largest 15-digit number, not as 0.
    EXPECT_EQ(r.valeur1(7), 1.79769313486231e308);
    EXPECT_EQ(r.valeur2(7), -1.79769313486231e308);
}

// Each row: an attribute of the second element of the section and its text;
// the first element gave every member a value, so a text that is refused
// leaves that value. read gives the member the second condition ends with.
TEST_F(ProgramStoreTest, AttributeTextsThatAreTakenOrRefused)
{
    // The reading function turns any member into a double, so integers, bytes, numbers and the
    // flag share one table and one comparison.
    struct Case {
        const char* attribute;
        const char* text;
        double expected;
        std::function<double(const Condition&)> read;
    };
    const auto sortie = [](const Condition& c) { return double(c.sortie); };
    const auto numero0 = [](const Condition& c) { return double(c.numero(0)); };
    const auto tempo3 = [](const Condition& c) { return double(c.tempo(3)); };
    const auto valeur = [](const Condition& c) { return c.valeur; };
    const auto valeur27 = [](const Condition& c) { return c.valeur2(7); };
    const auto regulation = [](const Condition& c) { return c.regulation ? 1.0 : 0.0; };
    // The same text can fare differently by kind: "&H10" is refused for SORTIE, which stays 7, but
    // is 16 for VALEUR; "1.5" is refused as an integer and not rounded; "abc" leaves an integer
    // alone but sets a number to 0.
    const Case cases[] = {
        // integer: a whole number of 16 bits, blanks around it allowed
        {"SORTIE", "12", 12, sortie},
        {"SORTIE", " -12 ", -12, sortie},
        {"SORTIE", "-32768", -32768, sortie},
        {"SORTIE", "32768", 7, sortie},
        {"SORTIE", "abc", 7, sortie},
        {"SORTIE", "1.5", 7, sortie},
        {"SORTIE", "", 7, sortie},
        {"SORTIE", "&H10", 7, sortie},
        {"TEMPORISATION3", "-5", -5, tempo3},
        {"TEMPORISATION3", "x", 9, tempo3},
        // byte: 0 to 255
        {"NUMERO0", "255", 255, numero0},
        {"NUMERO0", "256", 3, numero0},
        {"NUMERO0", "-1", 3, numero0},
        {"NUMERO0", " 0 ", 0, numero0},
        // number: the longest leading number; never refused
        {"VALEUR", " 4.16", 4.16, valeur},
        {"VALEUR", "1,5", 1, valeur},
        {"VALEUR", "abc", 0, valeur},
        {"VALEUR", "", 0, valeur},
        {"VALEUR", "-2.5E2", -250, valeur},
        {"VALEUR", "1D3", 1000, valeur},
        {"VALEUR", ".5x", 0.5, valeur},
        {"VALEUR", " 1 2\t3\n", 123, valeur},
        {"VALEUR", "&H10", 16, valeur},
        {"VALEUR", "&O17", 15, valeur},
        {"VALEUR27", "-1.25e-3", -0.00125, valeur27},
        // flag: True or False in any letter case, or a number
        {"REGULATION", "false", 0, regulation},
        {"REGULATION", "FALSE", 0, regulation},
        {"REGULATION", "0", 0, regulation},
        {"REGULATION", "maybe", 1, regulation},
        {"regulation", "False", 0, regulation}, // attribute names in any letter case
    };
    for (const Case& c : cases) {
        // The first element supplies the values seen after a refusal: 7, 3, 9, 2, 8 and True.
        // NUMERO0="256", for example, does not fit a byte, so B ends with the 3 of A.
        writeConfig(conditionsWith(
            "<Condition NOM=\"A\" SORTIE=\"7\" NUMERO0=\"3\" TEMPORISATION3=\"9\" VALEUR=\"2\" VALEUR27=\"8\""
            " REGULATION=\"True\"/><Condition NOM=\"B\" "
            + QByteArray(c.attribute) + "=\"" + QByteArray(c.text) + "\"/>"));
        const Conditions back = read();
        ASSERT_EQ(back.count(), 2);
        EXPECT_DOUBLE_EQ(c.read(*back.item(2)), c.expected) << c.attribute << "=\"" << c.text << "\"";
    }
}

TEST_F(ProgramStoreTest, MasterElementsAreSkippedAndMissingAttributesCarryOver)
{
    // One running condition is carried through the section and a copy is kept after each element
    // not named MASTER. SORTIE goes 1, then 2 from a skipped element, so First has 2; the later
    // skipped element sets 9, which Last then gets.
    writeConfig(conditionsWith("<Condition NOM=\"MASTER\" SORTIE=\"1\"/>"
                               "<Condition SORTIE=\"2\"/>" // still named MASTER: skipped
                               "<Condition nom=\"First\" jour=\"5\" Other=\"x\" TAG=\"t\"/>"
                               "<!-- not an element -->"
                               "<Condition/>"                             // a second copy of First
                               "<Condition NOM=\"master\" SORTIE=\"9\"/>" // skipped, but its SORTIE carries on
                               "<Anything NOM=\"Last\"/>"));
    MemoryListControl list;
    // An entry from an earlier program must be gone after the load, or the lines would no longer
    // match the conditions.
    list.addItem(0, QStringLiteral("stale"), 0);
    int events = 0;
    list.onSelect = [&] { ++events; };
    const Conditions back = read(&list);
    ASSERT_EQ(back.count(), 3);
    EXPECT_EQ(back.item(1)->nom, QStringLiteral("First"));
    EXPECT_EQ(back.item(1)->sortie, 2);
    EXPECT_EQ(back.item(1)->jour, 5);
    // An element without attributes changes nothing in the running condition, so it yields an
    // exact second copy.
    EXPECT_EQ(*back.item(2), *back.item(1));
    EXPECT_EQ(back.item(3)->nom, QStringLiteral("Last"));
    EXPECT_EQ(back.item(3)->sortie, 9);
    EXPECT_THAT(list.entries(),
                ::testing::ElementsAre(MemoryListControl::Entry{"First", 0}, MemoryListControl::Entry{"First", 0},
                                       MemoryListControl::Entry{"Last", 0}));
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_EQ(events, 3) << "each line is selected as it is added";

    // Names spelt MASTER in any case are written, then skipped.
    Conditions program;
    Condition c;
    // The file gets three elements: the leading MASTER, then Master and A. Both of the first two
    // are skipped on reading, so one condition of the two saved comes back.
    for (const char* name : {"Master", "A"}) {
        c.nom = QString::fromLatin1(name);
        program.add(c);
    }
    ASSERT_TRUE(programs().sauveConditions(program));
    const Conditions again = read();
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.item(1)->nom, QStringLiteral("A"));
}

TEST_F(ProgramStoreTest, EverySectionOfThatNameIsWrittenAndRead)
{
    // Section names are matched in any letter case, and the program is saved into both sections.
    // Reading goes through both as well, so the single condition comes back twice.
    writeConfig(configWith("  <CONDITIONS/>\n  <conditions/>"));
    Conditions program;
    Condition c;
    c.nom = QStringLiteral("A");
    program.add(c);
    ASSERT_TRUE(programs().sauveConditions(program));
    MemoryListControl list;
    const Conditions back = read(&list);
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(list.count(), 2) << "the list keeps one line per condition";
}

// --- Files that are missing, broken, or cannot be written ------------------

TEST_F(ProgramStoreTest, AFileWithoutTheSectionGetsOne)
{
    // The new section is placed behind the last element present, on its own line and with the same
    // indentation, and the element before it stays as it was.
    writeConfig(configWith("  <LISTES/>"));
    Conditions program;
    program.add(fullCondition("A"));
    ASSERT_TRUE(programs().sauveConditions(program));
    EXPECT_TRUE(configBytes().contains("  <LISTES/>\n  <CONDITIONS>\n    <Condition NOM=\"MASTER\""))
        << configBytes().toStdString();
    EXPECT_EQ(read().count(), 1);
}

TEST_F(ProgramStoreTest, AFileThatDoesNotLoadIsNeverSaved)
{
    // The section is never closed, so the file cannot be parsed. Saving into it would mean
    // replacing content that could not be read, hence the bytes must stay exactly the same.
    const QByteArray broken = "<Configuration><CONDITIONS></Configuration>";
    writeConfig(broken);
    // One message is expected for the two calls below, the save and the load.
    prompter.expect(QStringLiteral("cannot be read"));
    Conditions program;
    program.add(fullCondition("A"));
    EXPECT_FALSE(programs().sauveConditions(program));
    EXPECT_EQ(configBytes(), broken);
    // The save is given up before the writer is reached; it is not a write that was tried and
    // failed.
    EXPECT_EQ(writer->saves, 0);

    MemoryListControl list;
    list.addItem(0, QStringLiteral("stale"), 0);
    Conditions back;
    EXPECT_FALSE(programs().litConditions(back, &list)) << "shown once already: no second message";
    EXPECT_EQ(back.count(), 0);
    EXPECT_EQ(list.count(), 0) << "the list never shows names the program does not hold";
}

TEST_F(ProgramStoreTest, AFailedSaveIsReported)
{
    // The old content is kept for comparison: when the writer reports a failure, the file must
    // still hold the earlier program unchanged.
    const QByteArray before = conditionsWith("<Condition NOM=\"old\"/>");
    writeConfig(before);
    (void)store();
    writer->failWith = QStringLiteral("No space left on device");
    prompter.expect(QStringLiteral("No space left on device"));
    Conditions program;
    program.add(fullCondition("A"));
    EXPECT_FALSE(programs().sauveConditions(program));
    EXPECT_EQ(configBytes(), before);
}

TEST_F(ProgramStoreTest, ASaveWhileAnotherProgramHoldsTheLockIsRefused)
{
    const QByteArray before = conditionsWith("<Condition NOM=\"old\"/>");
    writeConfig(before);
    // The wait for the lock runs on this clock, so the full timeout can be checked to the exact
    // value without the test taking that long.
    test::VirtualClock clock;
    store().setClock(clock);
    // The lock is a separate file beside config.xml with .lock added to its name, so whoever saves
    // the file has to use this same name to be kept apart.
    QLockFile other(configPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock());

    prompter.expect(configPath() + QStringLiteral(".lock"));
    Conditions program;
    program.add(fullCondition("A"));
    EXPECT_FALSE(programs().sauveConditions(program));
    EXPECT_TRUE(prompter.shown().back().text.contains(QStringLiteral("the change was not stored")));
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(clock.elapsed(), core::config::FileLock::kDefaultTimeout) << "a bounded wait";

    other.unlock();
    // A refusal leaves nothing behind: the same ProgramStore can save as soon as the lock is free.
    EXPECT_TRUE(programs().sauveConditions(program));
    EXPECT_EQ(read().count(), 1);
}

TEST_F(ProgramStoreTest, AProgramAndSettingsSavedAtOnceByTwoWindowsAreAllKept)
{
    // The editor of one window saves its program at every change while
    // another window stores its settings in the same config.xml.
    writeConfig(configWith("  <Conf DAYLIGHT_SAVING=\"1\"/>\n  <CONDITIONS/>"));
    constexpr int kChanges = 100;
    // Each thread has its own prompter and its own store. All they share is the folder on disk, so
    // the lock file is the thing that keeps their saves apart, as it would between two processes.
    test::ScriptedPrompter editorPrompter;
    test::ScriptedPrompter settingsPrompter;
    core::config::ConfigStore editorStore(core::config::ProgramFolder(dir.path()), editorPrompter,
                                          std::make_unique<core::config::testing::RenamingWriter>());
    core::config::ConfigStore settingsStore(core::config::ProgramFolder(dir.path()), settingsPrompter,
                                            std::make_unique<core::config::testing::RenamingWriter>());
    // With two threads after the same lock, one may have to wait several times in a row. The long
    // limit keeps a slow machine from turning that into a refused save.
    editorStore.setLockTimeout(std::chrono::seconds(120));
    settingsStore.setLockTimeout(std::chrono::seconds(120));

    // Each counter is written by one thread and read after both joins, so plain integers are
    // enough.
    int programsSaved = 0;
    int settingsSaved = 0;
    std::thread editor([&] {
        ProgramStore editorPrograms(editorStore);
        Conditions program;
        for (int i = 0; i < kChanges; ++i) {
            // The program grows by one condition per round, so save number i holds i + 1 of them,
            // and the last one holds all 100.
            program.add(fullCondition(QStringLiteral("C%1").arg(i).toUtf8().constData()));
            programsSaved += editorPrograms.sauveConditions(program) ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a moment between two edits
        }
    });
    std::thread settings([&] {
        for (int i = 0; i < kChanges; ++i) {
            settingsSaved += settingsStore.ecritConf(QStringLiteral("S%1").arg(i), i) ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    editor.join();
    settings.join();

    EXPECT_EQ(programsSaved, kChanges);
    EXPECT_EQ(settingsSaved, kChanges);
    const Conditions back = read();
    // A save replaces the whole file, so a thread that wrote from an outdated copy would undo the
    // other's work. That would show as a program that is too short here, or as a missing setting
    // in the loop below.
    ASSERT_EQ(back.count(), kChanges);
    EXPECT_EQ(back.item(kChanges)->nom, QStringLiteral("C%1").arg(kChanges - 1));
    for (int i = 0; i < kChanges; ++i)
        EXPECT_EQ(store().litConf(QStringLiteral("S%1").arg(i)).toNumber(), i) << i;
}

TEST_F(ProgramStoreTest, ControlCharactersNeverReachTheFile)
{
    writeConfig(conditionsWith(""));
    Conditions program;
    Condition c;
    const char16_t name[] = u"a\u0001b\u0000c\uFFFF";
    // The length is passed because the text has a zero character in the middle, where a search for
    // the end would stop. The - 1 leaves out the terminator that std::size counts.
    c.nom = QString::fromUtf16(name, std::size(name) - 1);
    // The last character lies beyond 16 bits and is held as two units. It is valid XML and must
    // survive, so the units cannot be judged one at a time.
    c.commentaire = QString::fromUtf16(u"tab\there\r\n\u001F\U0001F600");
    program.add(c);
    ASSERT_TRUE(programs().sauveConditions(program));

    // A strict XML reader takes the file: no character it refuses is in it.
    QXmlStreamReader strict(configBytes());
    // atEnd() also becomes true at an error, so the loop ends for a broken file too, and the check
    // that follows tells the two endings apart.
    while (!strict.atEnd())
        strict.readNext();
    EXPECT_FALSE(strict.hasError()) << strict.errorString().toStdString();

    const Conditions back = read();
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.item(1)->nom, QStringLiteral("a?b?c?"));
    EXPECT_EQ(back.item(1)->commentaire, QString::fromUtf16(u"tab\there\r\n?\U0001F600"))
        << "tabs and line ends are what XML can hold; they come back as they were";
}

// --- The default output state -------------------------------------------------

TEST_F(ProgramStoreTest, TheDefaultStateIsFoundByLanguageAndPosition)
{
    // The outputs are out of order on purpose: A has position 1 in P and B has position 0. An
    // entry must therefore be found by its P and not by its place in the list. Element names and
    // language names appear in different letter cases.
    writeConfig(configWith(R"(  <LISTES>
    <LANGUE NOM="English"><ListeSorties>
      <ITEM><T>A</T><P>1</P><C>0</C><D>7</D></ITEM>
      <ITEM><T>B</T><P> 0 </P><C>0</C><D>1</D></ITEM>
      <ITEM><T>C</T><P>2</P><C>0</C></ITEM>
      <ITEM><T>D</T><P>3</P><C>0</C><D>abc</D></ITEM>
    </ListeSorties></LANGUE>
    <langue nom="Français"><LISTESORTIES>
      <ITEM><T>A</T><P>0</P><C>0</C><D>0</D></ITEM>
    </LISTESORTIES></langue>
  </LISTES>)"));
    ProgramStore& p = programs();
    // Position 0 is B, the second entry, whose P has blanks around the number, and its D is 1.
    // Position 1 is A with 7.
    EXPECT_EQ(p.donneEtatDefautSortie(QStringLiteral("English"), 0), 1);
    EXPECT_EQ(p.donneEtatDefautSortie(QStringLiteral("ENGLISH"), 1), 7);
    EXPECT_EQ(p.donneEtatDefautSortie(QStringLiteral("français"), 0), 0);
    // From here on, 0 is the answer when nothing usable is found, and no message is expected. A
    // caller cannot tell this from an entry that really holds 0, such as the French one above.
    EXPECT_EQ(p.donneEtatDefautSortie(QStringLiteral("English"), 2), 0) << "no fourth child";
    EXPECT_EQ(p.donneEtatDefautSortie(QStringLiteral("English"), 3), 0) << "not a number";
    EXPECT_EQ(p.donneEtatDefautSortie(QStringLiteral("English"), 4), 0) << "no such output";
    EXPECT_EQ(p.donneEtatDefautSortie(QStringLiteral("Deutsch"), 0), 0) << "no such language";
    EXPECT_EQ(writer->saves, 0);
}

} // namespace
} // namespace vantrel::programming
