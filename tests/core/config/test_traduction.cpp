// Text translation: lookups in any letter case, learning of missing texts
// with trimmed keys, languages the file does not hold, and the shape of
// learnt entries.

#include "ConfigTestSupport.h"

#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;

namespace {

// The fixture runs translation lookups against a config file and checks both the text returned and
// what the lookup leaves on disk. A test puts a file in place with copyConfigFrom or writeConfig,
// calls tr, then compares configBytes, entriesOf or writer->saves. The Traduction object is built
// at the first lookup and kept for the rest of the test, so later lookups run on the same object.
// entriesOf loads the document through the store instead of asking Traduction, which checks learnt
// entries by a separate path.
class TraductionTest : public StoreFixture {
protected:
    QString tr(const QString& language, const QString& text, const QString& defaultText = QString())
    {
        return traduction().traduction(language, text, defaultText);
    }

    Traduction& traduction()
    {
        // Built on first use, so that a test can put its config file in place before Traduction
        // gets the store.
        if (!traduction_) {
            traduction_ = std::make_unique<Traduction>(store());
        }
        return *traduction_;
    }

    // The entries of a language, as (key, translation) pairs.
    std::vector<std::pair<QString, QString>> entriesOf(const QString& language)
    {
        std::vector<std::pair<QString, QString>> out;
        const auto document = store().load();
        const pugi::xml_node lang =
            xml::languageElement(document->root().child("MESSAGES"), xml::UpperKey(language));
        for (pugi::xml_node e = xml::firstElement(lang); e; e = xml::nextElement(e)) {
            // Key and translation are taken by position, not by element name, so a third element
            // such as Note is left out of the comparison.
            out.emplace_back(xml::text(xml::elementAt(e, 0)), xml::text(xml::elementAt(e, 1)));
        }
        return out;
    }

private:
    std::unique_ptr<Traduction> traduction_;
};

QByteArray messages(const QByteArray& languages)
{
    // The same frame serves for input and expected bytes. The languages passed in must bring their
    // own indentation and final line end, because the closing tag follows directly.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n  <MESSAGES>\n" + languages
           + "  </MESSAGES>\n</Configuration>\n";
}

} // namespace

TEST_F(TraductionTest, FindsAnEntryInAnyLetterCaseAndIgnoresBlanksAroundTheText)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QByteArray before = configBytes();
    (void)store();

    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("Date and Time Set")), QStringLiteral("Date and time set"));
    // Language, text case and surrounding blanks all differ from the stored entry at once.
    EXPECT_EQ(tr(QStringLiteral("ENGLISH"), QStringLiteral("  vantrel absent ")), QStringLiteral("Vantrel not responding"));
    EXPECT_EQ(tr(QStringLiteral("français"), QStringLiteral("Vantrel Absent")), QStringLiteral("Vantrel absent"));
    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("Are You Sure ? ")), QStringLiteral("Are you sure?"));
    // An entry with an empty translation is still a hit: the passed text is not used in its place.
    // QString treats null and empty as equal, so either passes.
    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("Vide")), QString()) << "an empty translation stays empty";
    EXPECT_EQ(configBytes(), before);
    // Counted as well as compared, because a save that rewrote identical bytes would pass the
    // check above.
    EXPECT_EQ(writer->saves, 0) << "a hit writes nothing";
}

TEST_F(TraductionTest, LearnsAMissingTextOnceWithATrimmedKey)
{
    copyConfigFrom(testDataPath("small.xml"));
    const auto before = entriesOf(QStringLiteral("English"));

    // The blank at the end matters: the key loses it, the learnt translation keeps it.
    const QString text = QStringLiteral("Are You Really Sure ? ");
    EXPECT_EQ(tr(QStringLiteral("English"), text), text) << "no default: the text exactly as passed";
    EXPECT_EQ(tr(QStringLiteral("English"), text), text);
    // Found through the trimmed key in another letter case, so the result is the learnt text with
    // its blank, not the capitals passed here.
    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("ARE YOU REALLY SURE ?")), text);

    auto expected = before;
    expected.emplace_back(QStringLiteral("Are You Really Sure ?"), text);
    EXPECT_EQ(entriesOf(QStringLiteral("English")), expected);
    // Three lookups, one save: only the first was a miss.
    EXPECT_EQ(writer->saves, 1);
}

TEST_F(TraductionTest, ACaptionLearnsItsDefault)
{
    copyConfigFrom(testDataPath("small.xml"));
    EXPECT_EQ(tr(QStringLiteral("Français"), QStringLiteral("Lire"), QStringLiteral("Lire les paramètres")),
              QStringLiteral("Lire les paramètres"));
    // The text becomes the key and the default becomes the translation, appended after the
    // existing entries.
    EXPECT_EQ(entriesOf(QStringLiteral("Français")).back(),
              std::make_pair(QStringLiteral("Lire"), QStringLiteral("Lire les paramètres")));
    // The next call finds it, whatever default it passes.
    EXPECT_EQ(tr(QStringLiteral("Français"), QStringLiteral("Lire"), QStringLiteral("Read")),
              QStringLiteral("Lire les paramètres"));
}

TEST_F(TraductionTest, ALanguageTheFileDoesNotHoldWritesNothing)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QByteArray before = configBytes();
    (void)store();
    // Without the language, even the default is ignored: the text comes back with its blanks, not
    // "Lesen".
    EXPECT_EQ(tr(QStringLiteral("Deutsch"), QStringLiteral(" Lire "), QStringLiteral("Lesen")), QStringLiteral(" Lire "));
    EXPECT_EQ(tr(QString(), QStringLiteral("Lire")), QStringLiteral("Lire"));
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(writer->saves, 0);
}

TEST_F(TraductionTest, ALearntEntryIsACopyOfTheFirstEntryAndKeepsTheIndentation)
{
    // The two entries differ on purpose: only the first has an attribute and a Note, so the learnt
    // entry shows which one was the model.
    writeConfig(messages("    <LANGUE NOM=\"English\">\n"
                         "      <M kind=\"a\"><K>One</K><V>1</V><Note>keep</Note></M>\n"
                         "      <M><K>Two</K><V>2</V></M>\n"
                         "    </LANGUE>\n"));
    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("Three & <more>"), QStringLiteral("3")),
              QStringLiteral("3"));
    EXPECT_EQ(configBytes(), messages("    <LANGUE NOM=\"English\">\n"
                                      "      <M kind=\"a\"><K>One</K><V>1</V><Note>keep</Note></M>\n"
                                      "      <M><K>Two</K><V>2</V></M>\n"
                                      "      <M kind=\"a\"><K>Three &amp; &lt;more&gt;</K><V>3</V><Note>keep</Note></M>\n"
                                      "    </LANGUE>\n"));
    // The file holds &amp; and &lt;, but the lookup compares the plain characters, again in any
    // letter case.
    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("three & <MORE>")), QStringLiteral("3"));
}

TEST_F(TraductionTest, LearningIntoAnEmptyLanguageMakesAnEntryShapedLikeTheOthers)
{
    // Deutsch has no entry of its own to copy, so the names M, K and V can only come from the
    // English entry. Its kind attribute and Note are not taken over.
    writeConfig(messages("    <LANGUE NOM=\"English\"><M kind=\"a\"><K>One</K><V>1</V><Note/></M></LANGUE>\n"
                         "    <LANGUE NOM=\"Deutsch\"/>\n"));
    EXPECT_EQ(tr(QStringLiteral("Deutsch"), QStringLiteral("Lire"), QStringLiteral("Lesen")), QStringLiteral("Lesen"));
    EXPECT_EQ(configBytes(),
              messages("    <LANGUE NOM=\"English\"><M kind=\"a\"><K>One</K><V>1</V><Note/></M></LANGUE>\n"
                       "    <LANGUE NOM=\"Deutsch\"><M><K>Lire</K><V>Lesen</V></M></LANGUE>\n"));
    EXPECT_EQ(tr(QStringLiteral("Deutsch"), QStringLiteral("Lire")), QStringLiteral("Lesen"));

    // With no entry anywhere, the entry takes the shipped file's names.
    writeConfig(messages("    <LANGUE NOM=\"Deutsch\"></LANGUE>\n"));
    // With no default, the text serves as both key and translation.
    EXPECT_EQ(tr(QStringLiteral("Deutsch"), QStringLiteral("Lire")), QStringLiteral("Lire"));
    EXPECT_EQ(configBytes(),
              messages("    <LANGUE NOM=\"Deutsch\"><MESSAGE><CLE>Lire</CLE><TEXTE>Lire</TEXTE></MESSAGE></LANGUE>\n"));
}

TEST_F(TraductionTest, ATranslatorsEditIsSeenByTheNextLookup)
{
    copyConfigFrom(testDataPath("small.xml"));
    // This lookup comes before the edit, so that a translation remembered from it would make the
    // last check fail.
    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("Vantrel Absent")), QStringLiteral("Vantrel not responding"));
    QByteArray edited = configBytes();
    edited.replace("Vantrel not responding", "No answer from Vantrel");
    writeConfig(edited);
    EXPECT_EQ(tr(QStringLiteral("English"), QStringLiteral("Vantrel Absent")), QStringLiteral("No answer from Vantrel"));
}

TEST_F(TraductionTest, LearningInALatin1FileChangesOnlyTheBytesOfTheNewEntry)
{
    copyConfigFrom(testDataPath("latin1.xml"));
    const QByteArray before = configBytes();

    // A miss would return the text as passed, so the stored spelling proves a hit, with É matching
    // é.
    EXPECT_EQ(tr(QStringLiteral("Français"), QStringLiteral("programmation TERMINÉE")), QStringLiteral("Programmation terminée"));
    EXPECT_EQ(tr(QStringLiteral("Français"), QStringLiteral("Détruire"), QStringLiteral("Détruire la condition (€)")),
              QStringLiteral("Détruire la condition (€)"));

    // Converted to Latin-1 because it is searched for in the raw bytes of the file, where é is the
    // single byte E9.
    const QByteArray anchor = QStringLiteral("<TEXTE>Lire les paramètres</TEXTE></MESSAGE>").toLatin1();
    QByteArray expected = before;
    // The new entry starts with CR LF like the lines around it. é is written as one byte, while €,
    // which Latin-1 lacks, becomes a character reference.
    expected.insert(expected.indexOf(anchor) + anchor.size(),
                    "\r\n      <MESSAGE><CLE>D\xE9truire</CLE><TEXTE>D\xE9truire la condition (&#x20AC;)</TEXTE></MESSAGE>");
    EXPECT_EQ(configBytes(), expected);
    EXPECT_EQ(tr(QStringLiteral("Français"), QStringLiteral("détruire")), QStringLiteral("Détruire la condition (€)"));
}
