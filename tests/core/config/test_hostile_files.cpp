// Files that config.xml must not be: each is refused with a message that
// names the file and the place, and no procedure of the store changes a
// byte of it; nor is a change saved whose file would not load again. What
// the store keeps working on: character references, a lone '&', references
// inside comments and CDATA, and nesting up to the bound, which every
// procedure walks without exhausting the stack.

#include "ConfigTestSupport.h"

#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;

namespace {

QByteArray configWith(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n" + body + "\n</Configuration>\n";
}

// levels elements <x> one inside the other, with inner in the innermost.
QByteArray nested(int levels, const QByteArray& inner = QByteArray())
{
    // The text is built by repetition and not by recursion, so hundreds of thousands of levels
    // cost this helper no stack. With levels 2 and inner "A" it gives <x><x>A</x></x>; with levels
    // 0, inner alone.
    return QByteArray("<x>").repeated(levels) + inner + QByteArray("</x>").repeated(levels);
}

// Splits each UTF-16 unit into its two bytes in the order asked for and puts no byte-order mark in
// front. '<' (U+003C) becomes 3C 00 in little-endian and 00 3C in big-endian order. Such text is
// therefore full of zero bytes, yet the message expected for it names UTF-16 and not a NUL
// character.
QByteArray utf16WithoutByteOrderMark(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

class HostileFileTest : public StoreFixture {
protected:
    // Hidden files are listed too, so that a temporary or backup file left beside config.xml would
    // show up under any name.
    QStringList folderFiles() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(HostileFileTest, EachIsRefusedWithItsPlaceAndLeftByteForByte)
{
    const QByteArray shipped = readBytes(shippedConfigPath());
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected; // in the message, besides the file's path
    };
    // The deep case gives its column by counting: the root is level 1 and <Langue> level 2, so
    // level 10001 is the 9999th <x>. The first <x> stands at column 11 and each takes 3
    // characters: 11 + 9998 * 3 = 30005. The NUL case passes its length, 22, because a QByteArray
    // made from a plain literal ends at the first zero byte. "Fran\xE7" is cut before "ais"
    // because 'a' is a hexadecimal digit and would be read as part of the escape.
    const std::vector<Case> cases = {
        {"empty", "", "The file is empty."},
        {"truncated", shipped.left(shipped.indexOf("<LISTES>") + 30), "it may have been cut short"},
        {"nested a few hundred thousand levels deep", configWith("  <Langue>" + nested(300000) + "</Langue>"),
         "line 3, column 30005: the elements are nested more than 10000 levels deep"},
        {"entity declaration",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Configuration [\n  <!ENTITY maker \"Vantrel\">\n]>\n"
         "<Configuration>\n  <Langue>&maker;</Langue>\n</Configuration>\n",
         "line 2, column 1: a document type declaration"},
        {"undeclared entity reference", configWith("  <Langue>English</Langue>\n  <Splash>&yes;</Splash>"),
         "line 4, column 11: the reference &yes; to an entity"},
        {"entity reference in an attribute", configWith("  <Conf NOTE=\"&summer;\"/>"),
         "line 3, column 15: the reference &summer;"},
        {"entity reference after what looks like a comment in an attribute",
         configWith("  <Conf NOTE=\"a <!-- b\" X=\"&summer;\"/>\n  <!-- c -->"), "the reference &summer;"},
        {"character reference to NUL", configWith("  <Langue>x&#0;y</Langue>"),
         "line 3, column 12: the character reference &#0; names no character that a text can hold"},
        {"character reference beyond Unicode", configWith("  <Langue>&#x110000;</Langue>"), "&#x110000; names"},
        {"character reference to a surrogate", configWith("  <Langue>&#xD800;</Langue>"), "&#xD800; names"},
        {"NUL", configWith(QByteArray("  <Langue>x\0y</Langue>", 22)), "line 3, column 12: a NUL character"},
        {"UTF-16 without a byte-order mark",
         utf16WithoutByteOrderMark(QStringLiteral("<?xml version=\"1.0\"?><Configuration/>"), false), "UTF-16"},
        {"UTF-16 big-endian without a byte-order mark",
         utf16WithoutByteOrderMark(QStringLiteral("<Configuration/>"), true), "UTF-16"},
        {"wrong root", "<?xml version=\"1.0\"?>\n<Settings><Conf X=\"1\"/></Settings>\n",
         "Its root element is <Settings>"},
        // The parser reads a declaration up to the next "?>" wherever it is;
        // here it took the "?>" of <f?> and read the element <f/>, which a
        // save wrote out, and the next load refused the file.
        {"a declaration without a version, repeated, read into the root",
         "<?xml /><?xml ?>\n<Configuration>\n  <Langue>English<f?></Langue>\n</Configuration>\n",
         "line 1, column 7: the XML declaration does not have the form"},
        {"'?>' in a value of the declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8?>\"?>\n<Configuration><Langue>English</Langue></Configuration>\n",
         "line 1, column 31: the XML declaration does not have the form"},
        {"declaration parts out of order",
         "<?xml encoding=\"UTF-8\" version=\"1.0\"?>\n<Configuration><Langue>English</Langue></Configuration>\n",
         "line 1, column 7: the XML declaration does not have the form"},
        {"a declaration in capitals, whose encoding would not be read",
         "<?XML version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Configuration><Langue>English</Langue></Configuration>\n",
         "line 1, column 3: the XML declaration does not have the form"},
        {"a second declaration", "<?xml version=\"1.0\"?>\n" + configWith("  <Langue>English</Langue>"),
         "line 2, column 1: an XML declaration (<?xml ...?>) may stand only once in a file, at its very start"},
        {"a declaration after a blank line, whose encoding would not be read",
         "\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Configuration><Langue>Fran\xE7"
         "ais</Langue></Configuration>\n",
         "line 2, column 1: an XML declaration"},
        {"a declaration after a comment", "<!-- Vantrel -->\n" + configWith("  <Langue>English</Langue>"),
         "line 2, column 1: an XML declaration"},
        {"a declaration after the root", configWith("  <Langue>English</Langue>") + "<?xml version=\"1.0\"?>\n",
         "line 5, column 1: an XML declaration"},
    };
    // All cases run in one folder with one store, so what a case leaves behind would meet the next
    // one; the good file copied in first gives each the same start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copyConfigFrom(testDataPath("small.xml"));
        ASSERT_TRUE(store().check()); // a good file between two bad ones: each failure is shown
        writeConfig(c.bytes);
        // One expectation stands for the whole case: check() below shows the message, and the
        // calls after it fail on the same file without another.
        prompter.expect(QString::fromUtf8(c.expected));
        EXPECT_FALSE(store().check());
        // A fatal assertion, since back() on an empty list is undefined.
        ASSERT_FALSE(prompter.shown().empty());
        EXPECT_TRUE(prompter.shown().back().text.contains(configPath())) << prompter.shown().back().text.toStdString();

        // The same failure is not shown again; nothing writes the file.
        EXPECT_FALSE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
        EXPECT_FALSE(store().ecritConfiguration(QStringLiteral("Langue"), QStringLiteral("Français")));
        // With the file refused and an empty third argument there is no translation to find or
        // learn, so the text asked for comes back unchanged and the caller still has something to
        // show.
        EXPECT_EQ(Traduction(store()).traduction(QStringLiteral("English"), QStringLiteral("Lire"), QString()),
                  QStringLiteral("Lire"));
        EXPECT_EQ(configBytes(), c.bytes);
        // Neither a failed check nor a refused change may leave a second file in the folder.
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});
    }
    // Checked after the loop because the count runs over all cases, including the good files
    // loaded between them.
    EXPECT_EQ(writer->saves, 0);
}

TEST_F(HostileFileTest, ReferencesTheProgramCanKeepAreAccepted)
{
    // &#231; is ç and &#x20AC; is €. The '&' of "R&D" and of "&copy 2024" begins no complete
    // reference, as no ';' closes it, and stays plain text. &#1; names a control character that
    // XML 1.0 does not allow, but the store keeps it.
    writeConfig(configWith("  <Langue>Fran&#231;ais &#x20AC; &lt;&amp;&gt; R&D &copy 2024</Langue>\n"
                           "  <Maintenance>&#1;</Maintenance>\n"
                           "  <!-- &maker; stays a comment -->\n"
                           "  <Note><![CDATA[&maker;]]></Note>\n"
                           "  <Conf NOTE=\"&quot;summer&apos;\"/>"));
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(),
              QStringLiteral("Français € <&> R&D &copy 2024"));
    EXPECT_EQ(store().litConf(QStringLiteral("NOTE")).toString(), QStringLiteral("\"summer'"));

    // A save of another setting writes what the file means, in forms that
    // read back the same.
    ASSERT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(),
              QStringLiteral("Français € <&> R&D &copy 2024"));
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Maintenance")).toString(), QStringLiteral("\x01"))
        << "a control character is written back as a reference";
    // The raw bytes are compared here, because escaping inside a comment or CDATA would turn
    // &maker; into &amp;maker; and so change the content: references have no meaning there.
    EXPECT_TRUE(configBytes().contains("<!-- &maker; stays a comment -->"));
    EXPECT_TRUE(configBytes().contains("<![CDATA[&maker;]]>"));
}

TEST_F(HostileFileTest, NestingUpToTheBoundIsReadAndChangedByEveryProcedure)
{
    // Level 1 is the root: the bound itself is taken, one level more is not.
    const QByteArray deepest = "<Configuration>" + nested(kMaxNesting - 1) + "</Configuration>";
    writeConfig(deepest);
    EXPECT_TRUE(store().check());
    writeConfig("<Configuration>" + nested(kMaxNesting) + "</Configuration>");
    // The figure in this text is the value of kMaxNesting. Whoever changes the bound must also
    // change it here and in the table of refused files, along with the column given there.
    prompter.expect(QStringLiteral("nested more than 10000 levels deep"));
    EXPECT_FALSE(store().check());

    // Every section a procedure walks or rewrites holds 9000 levels.
    constexpr int kLevels = 9000;
    // The enclosing elements count towards the bound as well: <K> is level 5, so its innermost <x>
    // is level 9005, still below 10000. The texts "English" and "Lire" sit at the very bottom, so
    // a procedure has to go all the way down to find them.
    writeConfig(configWith("  <Langue>" + nested(kLevels, "English")
                           + "</Langue>\n"
                             "  <Conf OF_ETE_HIVER=\"60\"/>\n"
                             "  <MESSAGES><LANGUE NOM=\"English\"><M><K>"
                           + nested(kLevels, "Lire")
                           + "</K><V>Read</V></M>"
                             "</LANGUE></MESSAGES>\n"
                             "  <CONDITIONS>"
                           + nested(kLevels) + "</CONDITIONS>"));
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(), QStringLiteral("English"));
    Traduction traduction(store());
    EXPECT_EQ(traduction.traduction(QStringLiteral("English"), QStringLiteral("Lire"), QString()),
              QStringLiteral("Read"));
    // The pair is not in the file; the third argument supplies the translation, which is returned
    // and learnt.
    EXPECT_EQ(traduction.traduction(QStringLiteral("English"), QStringLiteral("Ecrire"), QStringLiteral("Write")),
              QStringLiteral("Write"))
        << "learnt from a copy of the deep first entry";
    // Now the third argument is empty, so "Write" can only come from what the call before has
    // learnt; otherwise "Ecrire" itself would come back.
    EXPECT_EQ(traduction.traduction(QStringLiteral("English"), QStringLiteral("Ecrire"), QString()),
              QStringLiteral("Write"));
    // Setting the value has to take away the 9000 levels below <Langue>, not only a single text.
    EXPECT_TRUE(store().ecritConfiguration(QStringLiteral("Langue"), QStringLiteral("Français")));
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(), QStringLiteral("Français"));

    const QString program = path(QStringLiteral("deep.prg"));
    // The section in the imported file is as deep as the one it replaces, so both removing the old
    // one and copying the new one meet the full depth.
    writeBytes(program, configWith("  <CONDITIONS>" + nested(kLevels, "<Condition NOM=\"A\"/>") + "</CONDITIONS>"));
    EXPECT_TRUE(store().importeConfiguration(program)) << "a deep section replaced by another";
    const auto document = store().load();
    // Fatal, because the next line dereferences the document.
    ASSERT_TRUE(document);
    EXPECT_EQ(document->root().child("CONDITIONS").first_child().name(), std::string("x"));
}

TEST_F(HostileFileTest, AChangeThatWouldWriteAFileThatDoesNotLoadAgainIsRefused)
{
    copyConfigFrom(testDataPath("small.xml"));
    const QByteArray before = configBytes();

    // A processing instruction named xml inside the root reads back as a
    // declaration where none may stand.
    prompter.expect(QStringLiteral("could not read them back: line"));
    // The callback edits the tree directly, so no parser has seen the new node, and it returns
    // true to ask for the save. The refusal must thus come from reading back the text that would
    // be written.
    EXPECT_FALSE(store().change(QString(), [](XmlDocument& document) {
        document.root().append_child(pugi::node_pi).set_name("xml");
        return true;
    }));
    const QString text = prompter.shown().back().text;
    EXPECT_TRUE(text.contains(configPath())) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("a declaration or processing instruction (<?...?>) that is not well-formed")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("the change was not stored"))) << text.toStdString();
    EXPECT_EQ(configBytes(), before);
    // A count of zero, together with the unchanged bytes, shows that the refusal comes before the
    // writer is called and not by restoring the file afterwards.
    EXPECT_EQ(writer->saves, 0);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});

    // The same store is used again on purpose: had the refused instruction stayed in its document,
    // this save would be refused too.
    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30"))) << "the file is usable";
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 30);
}
