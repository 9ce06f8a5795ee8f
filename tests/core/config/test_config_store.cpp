// The procedures of the configuration store on small config.xml files:
// defaults of absent elements, writes that touch only their node, list
// filling, language list, import, and the handling of unusable files.

#include "ConfigTestSupport.h"

#include "core/config/MemoryListControl.h"
#include "core/config/Traduction.h"

#include <QFileInfo>

#include <vector>

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;

namespace {

// Puts the body between the start and end tags of a complete config.xml, as it stands. No
// indentation is added, so a test that compares bytes gives the two leading blanks itself; an
// empty body makes a root without any element.
QByteArray configWith(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n" + body + "\n</Configuration>\n";
}

// The list sits under the language English and the name ListeTest, so a test has to ask
// remplitListe for these two names to reach its items.
QByteArray configWithList(const QByteArray& items)
{
    return configWith("  <LISTES><LANGUE NOM=\"English\"><ListeTest>" + items + "</ListeTest></LANGUE></LISTES>");
}

// The three texts go in unescaped, so a code such as &H1F reaches the parser with its bare
// ampersand. The order of the children matters: the code is taken from the third one, whatever its
// element is called.
QByteArray item(const QByteArray& text, const QByteArray& position, const QByteArray& code)
{
    return "<ITEM><T>" + text + "</T><P>" + position + "</P><C>" + code + "</C></ITEM>";
}

// Gives a braced list its type: EXPECT_EQ deduces the types of its arguments and cannot do so from
// bare braces.
std::vector<MemoryListControl::Entry> entries(std::initializer_list<MemoryListControl::Entry> list) { return list; }

// Starts each test in an empty folder: there is no config.xml until the test writes or copies one.
class ConfigStoreTest : public StoreFixture { };

} // namespace

// --- Splash, Maintenance, sections -------------------------------------------

TEST_F(ConfigStoreTest, SplashAndMaintenanceReadTheirTextAsBoolean)
{
    struct Case {
        const char* body;
        bool splash;
        bool maintenance;
    };
    // Blanks around a value do not count and a number other than 0 is true, so " -1 " and "2" both
    // give true. With "yes" the two readers part, as each falls back to its own default: true for
    // Splash, false for Maintenance.
    const Case cases[] = {
        {"", true, false}, // absent: splash shown, maintenance hidden
        {"<Splash>0</Splash><Maintenance>1</Maintenance>", false, true},
        {"<Splash>false</Splash><Maintenance>true</Maintenance>", false, true},
        {"<Splash>FALSE</Splash><Maintenance>TRUE</Maintenance>", false, true},
        {"<Splash>True</Splash><Maintenance>0</Maintenance>", true, false},
        {"<Splash> -1 </Splash><Maintenance>2</Maintenance>", true, true},
        // not a Boolean: the default of an absent element
        {"<Splash>yes</Splash><Maintenance>yes</Maintenance>", true, false},
        {"<Splash/><Maintenance/>", true, false},
    };
    for (const Case& c : cases) {
        // The same store serves all the cases while its file is replaced under it, so a value kept
        // from the case before would show up here as a wrong result.
        writeConfig(configWith(c.body));
        EXPECT_EQ(store().litSplash(), c.splash) << c.body;
        EXPECT_EQ(store().litMaintenance(), c.maintenance) << c.body;
    }
}

TEST_F(ConfigStoreTest, LitConfigurationGivesTheTextOrTheBooleanFalse)
{
    copyConfigFrom(testDataPath("small.xml"));
    const ConfigValue name = store().litConfiguration(QStringLiteral("NomProgramme"));
    EXPECT_TRUE(name.isText());
    EXPECT_EQ(name.toString(), QStringLiteral("essai.prg"));

    const ConfigValue absent = store().litConfiguration(QStringLiteral("Absent"));
    EXPECT_TRUE(absent.isBoolean());
    // The argument true shows that the value is a real Boolean False: it is not replaced by what
    // the caller passes.
    EXPECT_FALSE(absent.toBool(true));
    EXPECT_EQ(absent.toString(), QStringLiteral("False")); // what a text box shows of it

    // The fixed paths are matched exactly: "nomprogramme" is another section.
    EXPECT_TRUE(store().litConfiguration(QStringLiteral("nomprogramme")).isBoolean());
    EXPECT_TRUE(store().litConfiguration(QStringLiteral("Maintenance")).toBool());
}

TEST_F(ConfigStoreTest, EcritConfigurationChangesOnlyThatNodeAndNeverCreatesOne)
{
    copyConfigFrom(testDataPath("small.xml"));
    // The bytes are taken before the first write, to compare with later. The store is then created
    // at once, because writer stays null until store() has run.
    const QByteArray before = configBytes();
    (void)store();

    EXPECT_FALSE(store().ecritConfiguration(QStringLiteral("Absent"), QStringLiteral("x")));
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(writer->saves, 0) << "the file must not even be rewritten";

    // The value the file holds already: done, without a save.
    EXPECT_TRUE(store().ecritConfiguration(QStringLiteral("Langue"), QStringLiteral("English")));
    EXPECT_EQ(writer->saves, 0);

    EXPECT_TRUE(store().ecritConfiguration(QStringLiteral("Langue"), QStringLiteral("Français")));
    // The expected file is the old one with a single replacement, compared byte for byte: a change
    // of layout, prolog or attribute order elsewhere would fail the test too.
    QByteArray expected = before;
    expected.replace("<Langue>English</Langue>", "<Langue>Français</Langue>");
    EXPECT_EQ(configBytes(), expected);
    EXPECT_EQ(writer->saves, 1);
}

TEST_F(ConfigStoreTest, EcritConfigurationWritesIntoTheFileItIsGiven)
{
    copyConfigFrom(testDataPath("small.xml"));
    // Both files have a NomProgramme section, so a write that went to the wrong file would succeed
    // there and be caught only by the comparison of config.xml at the end.
    const QString program = path(QStringLiteral("prog.prg"));
    writeBytes(program, readBytes(testDataPath("program.prg")));
    const QByteArray config = configBytes();

    EXPECT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("new.prg"), program));
    EXPECT_EQ(store().litConfiguration(QStringLiteral("NomProgramme"), program).toString(), QStringLiteral("new.prg"));
    EXPECT_EQ(configBytes(), config);
}

// --- Conf ----------------------------------------------------------------------

TEST_F(ConfigStoreTest, LitConfGivesNumbersTextsOrZeroAndWritesNothing)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QByteArray before = configBytes();

    const ConfigValue shift = store().litConf(QStringLiteral("OF_ETE_HIVER"));
    EXPECT_TRUE(shift.isNumber());
    EXPECT_EQ(shift.toNumber(), 60);
    EXPECT_EQ(shift.toString(), QStringLiteral("60"));

    const ConfigValue note = store().litConf(QStringLiteral("NOTE"));
    EXPECT_TRUE(note.isText());
    EXPECT_EQ(note.toString(), QStringLiteral("summer"));

    // An absent attribute gives the number 0, where an absent section read by litConfiguration
    // gives the Boolean False.
    const ConfigValue absent = store().litConf(QStringLiteral("OF_MOIS_HIVER"));
    EXPECT_TRUE(absent.isNumber());
    EXPECT_EQ(absent.toNumber(), 0);
    EXPECT_EQ(configBytes(), before) << "reading an absent attribute must not add it";
    EXPECT_EQ(writer->saves, 0);

    // Attribute names are matched exactly.
    EXPECT_EQ(store().litConf(QStringLiteral("of_ete_hiver")).toNumber(), 0);

    // Without a Conf element the answer is the same 0 as for a missing attribute, and no message
    // box is expected.
    writeConfig(configWith("  <Splash>1</Splash>"));
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 0);
}

TEST_F(ConfigStoreTest, EcritConfSetsOrAddsTheAttributeAndAlwaysRewrites)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QByteArray before = configBytes();
    (void)store();

    // Unlike ecritConfiguration, which skips the save when the value is already there, ecritConf
    // saves each time. The bytes stay equal because an unchanged document is written back as it
    // was read.
    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("60")));
    EXPECT_EQ(writer->saves, 1) << "the same value is written all the same";
    EXPECT_EQ(configBytes(), before);

    // The value may be a number or a text; both end up as attribute text, here 4 and 3.
    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_MOIS_ETE"), 4));
    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_HEURE_HIVER"), QStringLiteral("3")));
    QByteArray expected = before;
    // An existing attribute keeps its place and only its value changes; a new one goes after the
    // last, here behind NOTE.
    expected.replace("OF_MOIS_ETE=\"3\"", "OF_MOIS_ETE=\"4\"");
    expected.replace("NOTE=\"summer\"/>", "NOTE=\"summer\" OF_HEURE_HIVER=\"3\"/>");
    EXPECT_EQ(configBytes(), expected);
    EXPECT_EQ(store().litConf(QStringLiteral("OF_HEURE_HIVER")).toNumber(), 3);
}

TEST_F(ConfigStoreTest, EcritConfWithoutConfElementWritesNothing)
{
    writeConfig(configWith("  <Splash>1</Splash>"));
    const QByteArray before = configBytes();
    // Only the attribute can be added, never the Conf element itself: without it the call fails
    // and the file is left alone.
    EXPECT_FALSE(store().ecritConf(QStringLiteral("DAYLIGHT_SAVING"), QStringLiteral("1")));
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(writer->saves, 0);
}

// --- RemplitListe ----------------------------------------------------------------

TEST_F(ConfigStoreTest, RemplitListeFindsTheListInAnyLetterCaseWithBlanksAround)
{
    copyConfigFrom(testDataPath("small.xml"));
    MemoryListControl list;
    // Language and list name both differ from the file in letter case, and the list name has
    // blanks around it as well.
    store().remplitListe(QStringLiteral("english"), QStringLiteral("  ListeMois "), list);
    EXPECT_EQ(list.entries(), entries({{"January", 1}, {"February", 2}, {"March", 3}}));
    EXPECT_EQ(list.selectionEvents(), 0) << "filling a list selects nothing";

    // The same control is filled again: one entry is left of the three, so a matching list
    // replaces the contents. The capital Ç must match the small one, which a comparison of ASCII
    // letters alone would miss.
    store().remplitListe(QStringLiteral("FRANÇAIS"), QStringLiteral("listemois"), list);
    EXPECT_EQ(list.entries(), entries({{"Janvier", 1}}));
}

TEST_F(ConfigStoreTest, RemplitListeLeavesTheControlAsItWasWhenNoListMatches)
{
    copyConfigFrom(testDataPath("small.xml"));
    MemoryListControl list;
    // Two entries put in beforehand make a control that was cleared too early visible: it may be
    // emptied only once a list has been found.
    list.addItem(0, QStringLiteral("0"), 0);
    list.addItem(1, QStringLiteral("1"), 0);
    const auto before = list.entries();

    // Two ways to miss: a language that is there without this list, then a language that has no
    // lists.
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeJours"), list);
    EXPECT_EQ(list.entries(), before);
    store().remplitListe(QStringLiteral("Deutsch"), QStringLiteral("ListeMois"), list);
    EXPECT_EQ(list.entries(), before);
}

TEST_F(ConfigStoreTest, RemplitListeTakesTheCodeFromTheThirdChildAlsoForNumericTexts)
{
    copyConfigFrom(testDataPath("small.xml"));
    MemoryListControl list;
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeNumeros"), list);
    // The texts are numbers themselves, but the codes 7 and 3 come from the items: the text 10
    // must not be taken for the code.
    EXPECT_EQ(list.entries(), entries({{"10", 7}, {"20", 3}}));
}

TEST_F(ConfigStoreTest, RemplitListePlacesItemsByPositionAndAppendsTheOnesItCannotPlace)
{
    // One document and the entries it must give, each as text and code, in the order in which the
    // control holds them.
    struct Case {
        const char* name;
        QByteArray items;
        std::vector<MemoryListControl::Entry> expected;
    };
    // Items are inserted one by one, so a position refers to the list as filled so far. In the
    // second case a goes to 0, b to 0 pushes a down, and c to 1 lands between them: b, c, a. In
    // the third, b asks for 5 when only a is there and is appended; c then goes to 1, before b.
    // For the codes, &H1F is hexadecimal, 16 + 15 = 31, 2.5 is cut to 2, and 99999999999, too
    // large for 32 bits, gives 0.
    const std::vector<Case> cases = {
        {"positions 0, 1, 2 keep document order",
         item("a", "0", "1") + item("b", "1", "2") + item("c", "2", "3"),
         {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"each item goes before the given position",
         item("a", "0", "1") + item("b", "0", "2") + item("c", "1", "3"),
         {{"b", 2}, {"c", 3}, {"a", 1}}},
        {"a position beyond the end appends",
         item("a", "0", "1") + item("b", "5", "2") + item("c", "1", "3"),
         {{"a", 1}, {"c", 3}, {"b", 2}}},
        {"a position that is not a whole number appends",
         item("a", "x", "1") + item("b", "0", "2") + item("c", "1.5", "3") + item("d", "-1", "4"),
         {{"b", 2}, {"a", 1}, {"c", 3}, {"d", 4}}},
        {"items with fewer than three children go at the end with code 0",
         item("a", "0", "1") + "<ITEM><T>two</T><P>0</P></ITEM><ITEM><T>one</T></ITEM><ITEM/>",
         {{"a", 1}, {"two", 0}, {"one", 0}, {"", 0}}},
        {"the code is the number the third child starts with",
         item("a", "0", " 12abc") + item("b", "1", "abc") + item("c", "2", "&H1F") + item("d", "3", "2.5")
             + item("e", "4", "-3") + item("f", "5", "99999999999"),
         {{"a", 12}, {"b", 0}, {"c", 31}, {"d", 2}, {"e", -3}, {"f", 0}}},
        {"comments and text between items are not items",
         "<!-- note -->" + item("a", "0", "1") + "stray text" + item("b", "1", "2"),
         {{"a", 1}, {"b", 2}}},
    };
    for (const Case& c : cases) {
        writeConfig(configWithList(c.items));
        MemoryListControl list;
        // This entry is in none of the expected lists: a fill that added to the old contents would
        // fail every case.
        list.addItem(0, QStringLiteral("old"), 9);
        store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeTest"), list);
        EXPECT_EQ(list.entries(), c.expected) << c.name;
    }
}

TEST_F(ConfigStoreTest, RemplitListeStopsAtTheFirstMatchingList)
{
    // The first English language has no ListeTest, so the search must go on to the next one, found
    // although its attribute is spelt nom and its value ENGLISH. The LISTETEST after it and the
    // lisTES section would match as well, but come too late. The codes 1, 2 and 3 tell which list
    // was taken.
    writeConfig(configWith("  <LISTES>"
                           "<LANGUE NOM=\"English\"><Other/></LANGUE>"
                           "<LANGUE nom=\"ENGLISH\"><ListeTest>"
                           + item("second language", "0", "1")
                           + "</ListeTest>"
                             "<LISTETEST>"
                           + item("later list", "0", "2")
                           + "</LISTETEST></LANGUE>"
                             "</LISTES><lisTES><LANGUE NOM=\"English\"><ListeTest>"
                           + item("later section", "0", "3") + "</ListeTest></LANGUE></lisTES>"));
    MemoryListControl list;
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeTest"), list);
    EXPECT_EQ(list.entries(), entries({{"second language", 1}}));
}

// --- RemplitListeLangues ------------------------------------------------------------

TEST_F(ConfigStoreTest, RemplitListeLanguesSelectsTheExactNameAndRaisesTheEventAsItGoes)
{
    // The third language has its attribute spelt Nom and must still be listed: the attribute's
    // name is matched in any letter case, the language to select is not.
    writeConfig(configWith("  <MESSAGES><LANGUE NOM=\"English\"/><LANGUE NOM=\"Français\"/>"
                           "<LANGUE Nom=\"Deutsch\"/></MESSAGES>"));
    MemoryListControl list;
    std::vector<int> countAtEvent;
    // Notes how many entries the control holds at the moment of each selection, which shows
    // whether the event comes during the filling or after it.
    list.onSelect = [&] { countAtEvent.push_back(list.count()); };

    store().remplitListeLangues(list, QStringLiteral("Français"));
    EXPECT_EQ(list.entries(), entries({{"English", 0}, {"Français", 0}, {"Deutsch", 0}}));
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(countAtEvent, std::vector<int>{2}) << "the event comes when the entry is selected, before the rest";

    countAtEvent.clear();
    // The list is filled anew with no match. The index goes from 1 back to -1, so the earlier
    // selection does not survive a refill.
    store().remplitListeLangues(list, QStringLiteral("english"));
    EXPECT_EQ(list.selectedIndex(), -1) << "the language is matched with its letter case";
    EXPECT_TRUE(countAtEvent.empty());
}

TEST_F(ConfigStoreTest, RemplitListeLanguesSelectsEachMatchAndKeepsTheLast)
{
    // Two equal names and a second section in small letters: all matching sections are read, 2 + 1
    // = 3 entries, where remplitListe stops at its first match. English is selected at 0 and then
    // at 1, which makes two events and leaves 1.
    writeConfig(configWith("  <MESSAGES><LANGUE NOM=\"English\"/><LANGUE NOM=\"English\"/></MESSAGES>"
                           "<messages><LANGUE NOM=\"Other\"/></messages>"));
    MemoryListControl list;
    store().remplitListeLangues(list, QStringLiteral("English"));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(list.selectionEvents(), 2);

    // A file that loads but has no MESSAGES empties the control. This differs from remplitListe
    // without a match, and from a file that cannot be loaded, which both leave the control alone.
    writeConfig(configWith("  <Splash>1</Splash>"));
    store().remplitListeLangues(list, QStringLiteral("English"));
    EXPECT_EQ(list.count(), 0) << "no MESSAGES: an empty list";
}

TEST_F(ConfigStoreTest, TheLanguageEventMayReadTheStoreWhileTheListFills)
{
    // The window's handler translates the window when the language is
    // selected, which reads (and may extend) config.xml meanwhile.
    copyConfigFrom(shippedConfigPath());
    // The translation works on the very store that is filling the list, so the handler's calls
    // come back into the store in the middle of remplitListeLangues.
    Traduction traduction(store());
    MemoryListControl list;
    QString caption;
    list.onSelect = [&] {
        caption = traduction.traduction(list.text(), QStringLiteral("Lire"), QStringLiteral("Lire les paramètres"));
        (void)traduction.traduction(list.text(), QStringLiteral("A text learnt meanwhile"), QString());
    };
    store().remplitListeLangues(list, QStringLiteral("English"));
    EXPECT_EQ(caption, QStringLiteral("Read settings"));
    // The handler ran when English was selected. Français still follows it, so the filling went on
    // correctly after the store was used, and possibly saved, from inside the event.
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(1), QStringLiteral("Français"));
}

// --- ImporteConfiguration -----------------------------------------------------------------

TEST_F(ConfigStoreTest, ImportReplacesOnlySectionsOfBothFilesThatAreNotKept)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QString program = path(QStringLiteral("prog.prg"));
    writeBytes(program, readBytes(testDataPath("program.prg")));

    ASSERT_TRUE(store().importeConfiguration(program));
    // The file is loaded again after the import, so the checks look at what was saved and not at a
    // document in memory.
    const auto document = store().load();
    ASSERT_TRUE(document);

    std::vector<std::string> order;
    for (pugi::xml_node n = document->root().first_child(); n; n = n.next_sibling()) {
        // The children of the root include the blanks between the elements as text nodes; only
        // elements count for the order.
        if (n.type() == pugi::node_element) {
            order.emplace_back(n.name());
        }
    }
    // Splash and MESSAGES are kept; CONDITIONS, Conf and NomProgramme move to
    // the end in the program file's order; OnlyInProgram is not added.
    const std::vector<std::string> expected = {"Splash", "Maintenance", "Langue",     "MESSAGES", "LISTES",
                                               "UNITES", "PORT",        "CONDITIONS", "Conf",     "NomProgramme"};
    EXPECT_EQ(order, expected);
    // The value was 60 before the import; 30 comes from the program file.
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 30);
    // NOTE stood only in the old Conf. Attributes are not merged, so it is gone and reads as the
    // number 0.
    EXPECT_EQ(store().litConf(QStringLiteral("NOTE")).toNumber(), 0) << "the section is replaced whole";
    EXPECT_EQ(store().litConfiguration(QStringLiteral("NomProgramme")).toString(), QStringLiteral("other.prg"));
    EXPECT_FALSE(store().litSplash()) << "Splash is kept from config.xml";
    EXPECT_EQ(Traduction(store()).traduction(QStringLiteral("English"), QStringLiteral("Vantrel Absent"), {}),
              QStringLiteral("Vantrel not responding"));
    // The string on the right makes this a comparison of contents, not of pointers. If a node on
    // the way is missing, pugixml gives an empty text, so the check fails without a crash.
    EXPECT_EQ(document->root().child("CONDITIONS").child("Condition").next_sibling().attribute("NOM").value(),
              std::string("Valve-1"));
}

TEST_F(ConfigStoreTest, ImportOfAFileWithoutConditionsKeepsTheProgramOfConfig)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QString program = path(QStringLiteral("prog.prg"));
    // The program file has no CONDITIONS, and its Splash is a section that import keeps from
    // config.xml. That leaves Conf as the one section to replace.
    writeBytes(program, configWith("  <Splash>1</Splash>\n  <Conf OF_ETE_HIVER=\"0\"/>"));
    ASSERT_TRUE(store().importeConfiguration(program));
    const auto document = store().load();
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->root().child("CONDITIONS").child("Condition"));
    // The last child of the root is the line break before the end tag, kept as a text node; the
    // last element is the node before it.
    EXPECT_EQ(std::string(document->root().last_child().previous_sibling().name()), "Conf");
}

TEST_F(ConfigStoreTest, ImportKeepsTheLayoutOfTheFile)
{
    writeConfig(configWith("  <A>1</A>\n  <Conf X=\"1\"/>\n  <B>2</B>"));
    const QString program = path(QStringLiteral("prog.prg"));
    writeBytes(program, configWith("  <Conf X=\"2\"/>"));
    ASSERT_TRUE(store().importeConfiguration(program));
    // The removed section takes its line and indentation with it, and the new one gets the same
    // two blanks at the end. An empty line left behind, or a section glued to its neighbour, would
    // fail here.
    EXPECT_EQ(configBytes(), configWith("  <A>1</A>\n  <B>2</B>\n  <Conf X=\"2\"/>"));
}

TEST_F(ConfigStoreTest, AProgramFileThatCannotBeLoadedLeavesConfigUnchanged)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QByteArray before = configBytes();
    const QString broken = path(QStringLiteral("broken.prg"));
    // Two kinds of refusal: this file is not well formed, as Conf is never closed, while the next
    // one is well formed but has the wrong root element.
    writeBytes(broken, "<Configuration><Conf></Configuration>");
    const QString foreign = path(QStringLiteral("foreign.prg"));
    writeBytes(foreign, "<?xml version=\"1.0\"?><Other><Conf X=\"1\"/></Other>");
    (void)store();

    for (const QString& file : {broken, foreign, path(QStringLiteral("missing.prg"))}) {
        // The message must name the file at fault. The expectation has to be set before the call,
        // because a message box that is not expected fails the test.
        prompter.expect(QFileInfo(file).fileName());
        EXPECT_FALSE(store().importeConfiguration(file));
        // Nothing pending means that the message was really shown; a silent refusal would leave
        // the expectation open.
        EXPECT_EQ(prompter.pending(), 0U) << file.toStdString();
        EXPECT_EQ(configBytes(), before);
    }
    EXPECT_EQ(prompter.shown().at(0).icon, vantrel::services::MessageIcon::Critical);
    EXPECT_EQ(writer->saves, 0);

    // Trying the same file again reports it again: the user asked again.
    prompter.expect(QStringLiteral("broken.prg"));
    EXPECT_FALSE(store().importeConfiguration(broken));
}

// --- Unusable config.xml --------------------------------------------------------------------

TEST_F(ConfigStoreTest, AMissingOrMalformedConfigIsReportedOnceWithItsLocation)
{
    // Nothing has been written yet, so the folder has no config.xml.
    prompter.expect(configPath());
    EXPECT_FALSE(store().check());
    EXPECT_TRUE(prompter.shown().back().text.contains(QStringLiteral("does not exist")));

    writeConfig("<?xml version=\"1.0\"?>\n<Configuration>\n  <Splash>1</Splash>\n  <Conf>\n</Configuration>\n");
    const QByteArray broken = configBytes();
    prompter.expect(QStringLiteral("line 5, column 3: an end tag that does not match the start tag of its element."));
    // A missing file was reported just before, yet this is a different failure and gets its own
    // message.
    EXPECT_FALSE(store().check());

    // Every later access fails quietly with its default and writes nothing.
    Traduction traduction(store());
    MemoryListControl list;
    list.addItem(0, QStringLiteral("kept"), 1);
    EXPECT_TRUE(store().litSplash());
    // With no usable file the translation gives back the text it was asked for, not the third
    // argument.
    EXPECT_EQ(traduction.traduction(QStringLiteral("English"), QStringLiteral("Lire"), QStringLiteral("Read")),
              QStringLiteral("Lire"));
    EXPECT_FALSE(store().ecritConf(QStringLiteral("X"), QStringLiteral("1")));
    store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeMois"), list);
    store().remplitListeLangues(list, QStringLiteral("English"));
    // Neither of the two fills touched the control: the entry put in above is still its only one.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(prompter.count(), 2U) << "one message, not one per access";
    EXPECT_EQ(configBytes(), broken);
    EXPECT_EQ(writer->saves, 0);

    // Once the file is usable again, a new failure is reported again.
    copyConfigFrom(testDataPath("small.xml"));
    // The successful load matters: it makes the store forget the failure it has reported. Without
    // it the same broken file below would be refused quietly and the expectation would stay open.
    EXPECT_TRUE(store().check());
    writeConfig(broken);
    prompter.expect(QStringLiteral("line 5, column 3"));
    EXPECT_FALSE(store().check());
}

TEST_F(ConfigStoreTest, AConfigWhoseRootIsNotConfigurationIsRefused)
{
    // Well-formed XML, so the refusal rests on the root's name alone; the message has to quote the
    // name that was found.
    writeConfig("<?xml version=\"1.0\"?><Settings><Splash>0</Splash></Settings>");
    prompter.expect(QStringLiteral("<Settings>"));
    EXPECT_FALSE(store().check());
}

TEST_F(ConfigStoreTest, AFailedSaveIsReportedOnceAndLeavesTheFile)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QByteArray before = configBytes();
    (void)store();
    // The store has to exist by now, as writer points to the object it owns. With failWith set,
    // the writer returns before it reaches the disk, so config.xml cannot change.
    writer->failWith = QStringLiteral("No space left on device");

    // One expectation for two failing writes through different procedures: the second must return
    // false without a message.
    prompter.expect(QStringLiteral("No space left on device"));
    EXPECT_FALSE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    EXPECT_FALSE(store().ecritConfiguration(QStringLiteral("Langue"), QStringLiteral("Français")));
    EXPECT_EQ(prompter.count(), 1U);
    EXPECT_TRUE(prompter.shown().front().text.contains(configPath()));
    EXPECT_EQ(configBytes(), before);
    // Stops the test here if there is no failure, since the next line reads through the result.
    // The step tells a failed save from a file that could not be loaded.
    ASSERT_TRUE(store().lastFailure());
    EXPECT_EQ(store().lastFailure()->step, ConfigError::Step::Save);

    writer->failWith.clear();
    // This save goes through to the disk and ends the silence about failed saves, so the same
    // error text is shown again below.
    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    writer->failWith = QStringLiteral("No space left on device");
    prompter.expect(QStringLiteral("No space left on device")); // after a good save, a new failure is shown
    EXPECT_FALSE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("45")));
}
