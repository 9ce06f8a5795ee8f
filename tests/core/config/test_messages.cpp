// Messages in the window's language: templates whose numbered placeholders
// are filled after the translation; every message about config.xml or a
// program file, produced for real, shown in French from the shipped
// config.xml; and such a message never writes config.xml, never opens a
// second box, and falls back to English when config.xml cannot be read.

#include "ConfigTestSupport.h"

#include "core/config/FileAccess.h"
#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

#include "tests/support/VirtualClock.h"

#include <QLockFile>

#include <cerrno>
#include <functional>

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;
using vantrel::services::Message;

namespace {

const QString kFrench = QStringLiteral("Français");
const QString kEnglish = QStringLiteral("English");

// The translations of the shipped config.xml in language.
Message::Lookup shippedLookup(const QString& language)
{
    // Parsed once, on the first call, and kept for the rest of the run, so the returned closure
    // can use it without capturing it. std::get throws if the file did not load, which fails the
    // test at this point instead of comparing texts against nothing.
    static const XmlDocument shipped = std::get<XmlDocument>(loadXmlFile(shippedConfigPath()));
    // A text without a translation comes back as itself, so this lookup hides gaps. The tests that
    // must see a gap ask missingIn as well.
    return [language](const QString& source) { return translationIn(shipped, language, source).value_or(source); };
}

// Every source text of message that the shipped file lacks in language.
QStringList missingIn(const QString& language, const Message& message)
{
    static const XmlDocument shipped = std::get<XmlDocument>(loadXmlFile(shippedConfigPath()));
    QStringList sources;
    // A message can hold other messages as values, so one message may yield several source texts,
    // and each must be checked on its own.
    message.collectSources(sources);
    QStringList missing;
    for (const QString& source : sources) {
        // What counts is that an entry exists, not that it differs from its source: an English
        // entry equal to its key is present, and reports nothing missing.
        if (!translationIn(shipped, language, source)) {
            missing << source;
        }
    }
    return missing;
}

} // namespace

// Each row gives a message, a small table of translations and the expected text. No store and no
// file take part, so a failure here lies in the filling of templates and not in config.xml.
TEST(Message, ValuesAreFilledInOnePassAfterTheTranslation)
{
    struct Case {
        const char* name;
        Message message;
        std::map<QString, QString> translations;
        const char* expected;
    };
    // Only %1 is filled here, with a message and not with a string; %2 stays open until the row
    // that uses it adds a value to its own copy. There %1 becomes "ligne 7" through the table,
    // while the string "line %1" given for %2 stays as it is, although the table has a translation
    // for exactly that text.
    const Message nested = Message(QStringLiteral("%1: %2 failed")).arg(Message(QStringLiteral("line %1")).arg(7));
    // The first row shows why one pass matters: with "a%2b" put in for %1, a second pass for %2
    // would find the placeholder inside the value and give "acb holds c". The rows about lost and
    // added placeholders expect the source text, filled as if no translation existed.
    const Case cases[] = {
        {"a value that holds a placeholder stays as it is",
         Message(QStringLiteral("%1 holds %2")).arg(QStringLiteral("a%2b")).arg(QStringLiteral("c")),
         {},
         "a%2b holds c"},
        {"a translation may put the placeholders in another order",
         Message(QStringLiteral("%1 holds %2")).arg(QStringLiteral("A")).arg(QStringLiteral("B")),
         {{QStringLiteral("%1 holds %2"), QStringLiteral("%2 est dans %1")}},
         "B est dans A"},
        {"a translation that lost a placeholder is not used",
         Message(QStringLiteral("%1 holds %2")).arg(QStringLiteral("A")).arg(QStringLiteral("B")),
         {{QStringLiteral("%1 holds %2"), QStringLiteral("%1 contient")}},
         "A holds B"},
        {"a translation that added a placeholder is not used",
         Message(QStringLiteral("%1 holds")).arg(QStringLiteral("A")),
         {{QStringLiteral("%1 holds"), QStringLiteral("%1 contient %2")}},
         "A holds"},
        {"a nested message is translated too, a value never",
         Message(nested).arg(QStringLiteral("line %1")),
         {{QStringLiteral("line %1"), QStringLiteral("ligne %1")},
          {QStringLiteral("%1: %2 failed"), QStringLiteral("%1 : échec de %2")}},
         "ligne 7 : échec de line %1"},
        {"a layout is filled, not looked up",
         Message::layout(QStringLiteral("%1\n%2")).arg(Message(QStringLiteral("A"))).arg(QStringLiteral("B")),
         {{QStringLiteral("%1\n%2"), QStringLiteral("nothing")}, {QStringLiteral("A"), QStringLiteral("a")}},
         "a\nB"},
        {"two digits make one placeholder",
         Message(QStringLiteral("%1 %10 %2")).arg(1).arg(2).arg(3).arg(4).arg(5).arg(6).arg(7).arg(8).arg(9).arg(10),
         {},
         "1 10 2"},
        {"a placeholder without a value stays", Message(QStringLiteral("%1 and %2")).arg(1), {}, "1 and %2"},
    };
    for (const Case& c : cases) {
        // A source that the row does not list is returned unchanged, so an empty table means that
        // nothing is translated.
        const auto lookup = [&](const QString& source) {
            const auto it = c.translations.find(source);
            return it == c.translations.end() ? source : it->second;
        };
        EXPECT_EQ(c.message.text(lookup), QString::fromUtf8(c.expected)) << c.name;
    }
}

namespace {

// Runs the store on a private copy of the shipped config.xml, so the French texts come from the
// same entries that users get, and a test may damage or change the copy.
class MessagesTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        copyConfigFrom(shippedConfigPath());
        // Waiting for the lock is counted on this clock, so a test can hold the lock without a
        // real delay and can ask how much waiting a call cost.
        store().setClock(clock);
        // The callback reads the member when the store asks for the language, so a test changes
        // the language of later messages by assigning to language, without touching the store
        // again.
        store().setMessageLanguage([this] { return language; });
    }

    // Every call uses the same file name, so a new call replaces the contents of the earlier one,
    // and a returned path stands for the latest bytes only.
    QString program(const QByteArray& bytes)
    {
        const QString file = path(QStringLiteral("program.prg"));
        writeBytes(file, bytes);
        return file;
    }

    QString language = kFrench;
    vantrel::test::VirtualClock clock;
};

} // namespace

// The file stops inside an attribute value on its fifth line. Four blanks, "<Condition", a blank
// and NOM=" fill columns 1 to 20, so column 21 is the A, the first character of the value that has
// no closing quote.
TEST_F(MessagesTest, ACutProgramFileIsNamedAProgramFileInFrench)
{
    const QByteArray before = configBytes();
    const QString file = program("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n  <CONDITIONS>\n"
                                 "    <Condition NOM=\"MASTER\" TAG=\"\"/>\n    <Condition NOM=\"Arros");
    // The box is announced before the call that opens it; the full text is compared afterwards
    // with what the prompter recorded.
    prompter.expect(QStringLiteral("Le fichier programme ne peut pas être lu"));
    EXPECT_FALSE(store().load(file));
    EXPECT_EQ(prompter.shown().back().text.toStdString(),
              (QStringLiteral("Le fichier programme ne peut pas être lu :\n") + QDir::toNativeSeparators(file)
               + QStringLiteral("\n\nligne 5, colonne 21 : un attribut mal formé (il s'écrit nom=\"valeur\"). "
                                "C'est la dernière ligne du fichier : il a peut-être été tronqué.\n\n"
                                "Le fichier programme n'a pas été modifié."))
                  .toStdString());
    // The bytes and the count of saves are checked apart, since a save that wrote the same
    // contents again would leave the bytes equal and show only in the count.
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(writer->saves, 0);

    // The same file in English, as it reads after a change of language.
    language = kEnglish;
    // The file on disk is still the cut one, so only the language differs from the first load.
    prompter.expect(QStringLiteral("The program file cannot be read:"));
    EXPECT_FALSE(store().load(file));
    EXPECT_TRUE(prompter.shown().back().text.endsWith(QStringLiteral("The program file was not changed.")));
}

// All cases run in order on one store and one config.xml. A case that gets a change through must
// therefore end with the shipped value in the file and with the lock released, or the cases after
// it would start from another state.
TEST_F(MessagesTest, EveryMessageAboutAFileIsShownInFrenchFromTheShippedFile)
{
    // Each case makes the store meet one problem for real; the box must be
    // the French text of that message, every text of which the shipped
    // file holds in French and in English (so that English learns nothing).
    struct Case {
        const char* name;
        std::function<void()> produce;
        const char* french;
    };
    // Returns a closure and writes nothing yet: program.prg gets its bytes only when the loop
    // calls produce. The bytes are captured by value because the argument is gone by then.
    const auto loadProgram
        = [this](QByteArray bytes) { return [this, bytes] { EXPECT_FALSE(store().load(program(bytes))); }; };
    const auto inConfiguration = [](const QByteArray& inner) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n" + inner + "\n</Configuration>\n";
    };
    // The name must be the one the store locks, config.xml with ".lock" added. Constructing the
    // object takes no lock; only the last case does. It is declared before the table because that
    // case's closure refers to it.
    QLockFile other(configPath() + QStringLiteral(".lock"));
    // Contents with NUL bytes are given with their length, 10, 16 and 32, because a QByteArray
    // made from a plain literal ends at the first NUL. In the NUL case the start tag takes 15
    // bytes, so the NUL is column 16. The nesting case puts kMaxNesting elements inside the root,
    // which makes one level more than the limit.
    const Case cases[] = {
        {"missing", [this] { EXPECT_FALSE(store().load(path(QStringLiteral("nothing.prg")))); },
         "Le fichier n'existe pas."},
        {"a folder",
         [this] {
             QDir(dir.path()).mkdir(QStringLiteral("folder.prg"));
             EXPECT_FALSE(store().load(path(QStringLiteral("folder.prg"))));
         },
         "C'est un dossier, pas un fichier."},
        {"empty", loadProgram(""), "Le fichier est vide."},
        {"UTF-16", loadProgram(QByteArray("\xFF\xFE<\0C\0/\0>\0", 10)), "enregistré en UTF-16"},
        {"not a text file", loadProgram(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)),
         "Ce n'est pas un fichier texte du type attendu : à la ligne 1, colonne 1, un octet n'est pas de l'UTF-8"},
        {"Latin-1 that does not say so", loadProgram(inConfiguration("  <NomProgramme>\xE9t\xE9</NomProgramme>")),
         "à la ligne 3, colonne 17, un octet"},
        {"a declaration after a comment", loadProgram("<!-- x -->\n" + inConfiguration("")),
         "ligne 2, colonne 1 : une déclaration XML (<?xml ...?>) ne peut figurer qu'une fois"},
        {"a declaration out of order", loadProgram("<?xml encoding=\"UTF-8\" version=\"1.0\"?>\n<Configuration/>\n"),
         "ligne 1, colonne 7 : la déclaration XML n'a pas la forme"},
        {"an encoding that cannot be read", loadProgram("<?xml version=\"1.0\" encoding=\"EBCDIC\"?><Configuration/>"),
         "déclare le codage « EBCDIC »"},
        {"ASCII that is not",
         loadProgram("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<Configuration>\xE9</Configuration>"),
         "ligne 2, colonne 16 : cet octet n'est pas de l'ASCII"},
        {"NUL", loadProgram(QByteArray("<Configuration>\0</Configuration>", 32)),
         "ligne 1, colonne 16 : un caractère NUL"},
        {"no element", loadProgram("<!-- only a comment -->\n"), "Le fichier ne contient aucun élément XML."},
        {"a tag of no kind", loadProgram(inConfiguration("  <!x>")), "ligne 3, colonne 5 : un « < » qui n'ouvre"},
        {"a processing instruction", loadProgram(inConfiguration("  <?pi ")),
         "instruction de traitement (<?...?>) mal formée"},
        {"a comment", loadProgram(inConfiguration("  <!-- x ")), "un commentaire (<!-- ... -->) mal formé"},
        {"a CDATA section", loadProgram(inConfiguration("  <![CDATA[ x ")), "une section CDATA"},
        {"a document type", loadProgram("<!DOCTYPE C [ <C/>\n<!-- -->\n"),
         "une déclaration de type de document (<!DOCTYPE ...>) mal formée"},
        {"a start tag", loadProgram(inConfiguration("  <a/ >")), "ligne 3, colonne 6 : une balise ouvrante mal formée"},
        {"an attribute", loadProgram(inConfiguration("  <a b=c/>")),
         "un attribut mal formé (il s'écrit nom=\"valeur\")"},
        {"an end tag", loadProgram(inConfiguration("  <a></a x>")), "une balise fermante mal formée"},
        {"tags that do not match", loadProgram(inConfiguration("  <a></b>")),
         "ligne 3, colonne 8 : une balise fermante qui ne correspond pas à la balise ouvrante de son élément."},
        {"cut short", loadProgram("<Configuration>\n  <Conf"),
         "C'est la dernière ligne du fichier : il a peut-être été tronqué."},
        {"a second root", loadProgram("<Configuration/>\n<Configuration/>\n"),
         "ligne 2, colonne 1 : un second élément <Configuration> après l'élément racine <Configuration>."},
        {"a document type declaration", loadProgram("<!DOCTYPE Configuration>\n<Configuration/>\n"),
         "ligne 1, colonne 1 : une déclaration de type de document (<!DOCTYPE ...>). Le programme ne peut pas"},
        {"a character reference to no character", loadProgram(inConfiguration("  <Langue>&#0;</Langue>")),
         "la référence de caractère &#0; ne désigne aucun caractère"},
        {"an entity reference", loadProgram(inConfiguration("  <Langue>&nbsp;</Langue>")),
         "ligne 3, colonne 11 : la référence &nbsp; à une entité : XML ne définit que &lt; &gt; &amp; &apos; &quot;"},
        {"nested too deep",
         loadProgram("<Configuration>" + QByteArray("<a>").repeated(kMaxNesting)
                     + QByteArray("</a>").repeated(kMaxNesting) + "</Configuration>"),
         "les éléments sont imbriqués sur plus de 10000 niveaux"},
        {"text before the root", loadProgram("x<Configuration/>"),
         "ligne 1, colonne 1 : il y a du texte avant l'élément racine <Configuration>."},
        {"text after the root", loadProgram("<Configuration/>\nx\n"),
         "ligne 2, colonne 1 : il y a du texte après la fin de l'élément racine <Configuration>."},
        {"another root", loadProgram("<Settings/>"),
         "Son élément racine est <Settings>, et non <Configuration> : ce n'est ni un fichier de configuration"},
        {"a save that would not load again",
         [this] {
             // Adds a processing instruction named xml inside the root. Written out, it would read
             // as an XML declaration in the middle of the file, which loading refuses, so the
             // store must turn the save down before the file is touched.
             EXPECT_FALSE(store().change(QString(), [](XmlDocument& document) {
                 document.root().append_child(pugi::node_pi).set_name("xml");
                 return true;
             }));
         },
         "Le fichier de configuration ne peut pas être enregistré :"},
        {"a full disk",
         [this] {
             // The writer reports this problem until an empty Message clears it. The change to 30
             // therefore fails, and the change to 60 shows that the store can save again; 60 is
             // the shipped value, so the bytes end as they began.
             writer->failWithMessage = fileProblem(ENOSPC, FileAction::Write);
             EXPECT_FALSE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
             writer->failWithMessage = Message();
             EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("60")));
         },
         "Le disque est plein.\n\nLe fichier de configuration garde son contenu précédent ; la modification n'a pas "
         "été enregistrée."},
        {"another program's change",
         [this] {
             // This document is read before the other store changes the file, so it is out of date
             // when it reaches save below.
             auto document = store().load();
             ASSERT_TRUE(document);
             // The second store has its own prompter, so whatever it might show is not counted
             // among the boxes of the store under test.
             vantrel::test::ScriptedPrompter quiet;
             ConfigStore another(ProgramFolder(dir.path()), quiet);
             ASSERT_TRUE(another.ecritConf(QStringLiteral("OF_MOIS_ETE"), QStringLiteral("4")));
             // Saving the old document would wipe out the other store's month 4, so it is refused.
             // The single change that follows goes through and puts back month 3, the shipped
             // value.
             EXPECT_FALSE(store().save(*document));
             EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_MOIS_ETE"), QStringLiteral("3"))) << "saves again";
         },
         "Un autre programme a modifié ou supprimé le fichier"},
        {"a lock that another program holds",
         [&] {
             ASSERT_TRUE(other.tryLock());
             EXPECT_FALSE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
             // The lock must be released before the next change, which would otherwise fail like
             // the first and open a box that no case expects.
             other.unlock();
             EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("60")));
         },
         "Un autre programme est en train de modifier le fichier : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = configBytes();
        // The number of boxes before the case is also the index of the first box that the case
        // opens.
        const std::size_t shown = prompter.count();
        prompter.expect(QString::fromUtf8(c.french));
        c.produce();
        // Stops the test when no box opened, since the index used below would then lie past the
        // end of the list.
        ASSERT_GT(prompter.count(), shown);
        // Some cases save successfully after their failure, and the failure must still be readable
        // here: the later save does not erase it.
        const auto& error = store().lastFailure();
        ASSERT_TRUE(error);
        const Message message = error->message();
        // The expected text is built from the stored error and the shipped file, apart from the
        // store's own translation, so the whole box is compared and not only the fragment of the
        // table.
        EXPECT_EQ(prompter.shown()[shown].text, message.text(shippedLookup(kFrench)));
        // If the French text were missing, both sides of the comparison above would fall back to
        // English and agree; this line catches that.
        EXPECT_NE(prompter.shown()[shown].text, message.english());
        // A message made of several parts would still differ from English with one part
        // untranslated, so each part is looked up by itself.
        EXPECT_EQ(missingIn(kFrench, message), QStringList());
        EXPECT_EQ(missingIn(kEnglish, message), QStringList());
        EXPECT_EQ(configBytes(), before) << "a message never changes config.xml";
    }
}

// Calls fileProblem directly, because most of these errors cannot be brought about on demand with
// a real file. Each text is checked in English, for its presence in both languages, and for being
// different in French.
TEST(FileProblem, EverySystemErrorHasATextOfTheProgramInBothLanguages)
{
    struct Case {
        int error;
        FileAction action;
        const char* english;
    };
    // The text depends on the error and on the action: EACCES speaks of reading the file in one
    // row and of deleting files in its folder in another. Error 0 gives the general text of the
    // action, and EXDEV, which has no text of its own, shows its number, 18 on Linux.
    const Case cases[] = {
        {0, FileAction::Read, "The file cannot be read."},
        {0, FileAction::Write, "The file cannot be written."},
        {0, FileAction::Delete, "The file cannot be deleted."},
        {ENOENT, FileAction::Read, "The file does not exist."},
        {ENOTDIR, FileAction::Write, "The folder of the file does not exist."},
        {ENOENT, FileAction::Delete, "The file does not exist."},
        {EACCES, FileAction::Read, "This user may not read the file."},
        {EPERM, FileAction::Write, "This user may not write the file, or may not create files in its folder."},
        {EACCES, FileAction::Delete, "This user may not delete files in the folder that holds it."},
        {EISDIR, FileAction::Read, "This is a folder, not a file."},
        {EROFS, FileAction::Write, "The disk that holds the file is read-only."},
        {ENOSPC, FileAction::Write, "The disk is full."},
        {EDQUOT, FileAction::Write, "This user's disk quota is used up."},
        {EFBIG, FileAction::Write, "The file would grow beyond the largest size that the system allows."},
        {EIO, FileAction::Read, "The disk reported an error."},
        {EBUSY, FileAction::Delete, "Another program is using the file."},
        {ETXTBSY, FileAction::Write, "Another program is using the file."},
        {ENAMETOOLONG, FileAction::Read, "The name of the file or of its folder is too long."},
        {ELOOP, FileAction::Read, "The path of the file holds a loop of symbolic links."},
        {EMFILE, FileAction::Read, "The system has too many files open."},
        {ENFILE, FileAction::Write, "The system has too many files open."},
        {ENOMEM, FileAction::Read, "There is not enough memory."},
        {EXDEV, FileAction::Write, "The system refused it (error 18)."},
    };
    for (const Case& c : cases) {
        const Message problem = fileProblem(c.error, c.action);
        EXPECT_EQ(problem.english(), QString::fromUtf8(c.english)) << c.error;
        EXPECT_EQ(missingIn(kFrench, problem), QStringList()) << c.english;
        EXPECT_EQ(missingIn(kEnglish, problem), QStringList()) << c.english;
        EXPECT_NE(problem.text(shippedLookup(kFrench)), problem.english()) << c.english;
    }
}

TEST_F(MessagesTest, AConfigXmlThatCannotBeReadIsReportedInEnglishAndNothingIsWritten)
{
    // Half of the file is well-formed only up to the cut, so loading it fails although the first
    // half still holds real entries.
    writeConfig(configBytes().left(configBytes().size() / 2));
    // Taken after the cut: the damaged file is what must stay as it is, not the shipped contents.
    const QByteArray before = configBytes();
    // The language of the fixture is French, but the French texts are in the file that cannot be
    // read, so the box shows the source text.
    prompter.expect(QStringLiteral("The configuration file cannot be read:"));
    EXPECT_FALSE(store().check());
    EXPECT_TRUE(prompter.shown().back().text.endsWith(QStringLiteral("The configuration file was not changed.")));

    // Translations and other readers meanwhile: the text itself, no second
    // box, no save.
    EXPECT_EQ(Traduction(store()).traduction(kFrench, QStringLiteral("Lire"), QString()), QStringLiteral("Lire"));
    // This change needs the same unreadable file, so it fails too, but the problem has been
    // reported already and the count of boxes below stays at 1.
    EXPECT_FALSE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    EXPECT_EQ(prompter.count(), 1U);
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(writer->saves, 0);
}

namespace {

// A prompter whose box lets other work run while it is open, as the timers
// of a modal loop do.
class ReentrantPrompter final : public vantrel::services::Prompter {
public:
    vantrel::services::MessageResult message(const QString& text, const QString&, vantrel::services::MessageButtons,
                                             vantrel::services::MessageIcon) override
    {
        // The text is recorded before the work runs, so a box opened by that work would come
        // second in the list and raise its size.
        texts.push_back(text);
        // The work is taken out of the member before it is called. If it opened another box, this
        // method would be entered again, find nothing to run and return, instead of repeating the
        // work without end.
        if (auto work = std::exchange(whileShown, nullptr)) {
            work();
        }
        return vantrel::services::MessageResult::Ok;
    }

    // Runs once, in the first box shown after it is set, and is empty afterwards.
    std::function<void()> whileShown;
    std::vector<QString> texts;
};

} // namespace

// A held lock makes every save fail while reading still works, which is why the box is in French
// here. The inner calls run while the outer ecritConf is still waiting for its box to close.
TEST_F(MessagesTest, WhileTheStoreFailsTranslationsLearnNothingAndNoSecondBoxOpens)
{
    ReentrantPrompter boxes;
    auto counting = std::make_unique<CountingWriter>();
    // The store takes ownership of the writer below, so this reference is the way to its counter
    // afterwards. It is valid as long as the store called failing exists.
    CountingWriter& saves = *counting;
    ConfigStore failing(ProgramFolder(dir.path()), boxes, std::move(counting));
    failing.setClock(clock);
    failing.setMessageLanguage([] { return kFrench; });
    Traduction traduction(failing);
    const QByteArray before = configBytes();
    // With a store that can save, looking up a text like this adds it to config.xml, so every
    // unwanted save in this test would have a visible cause.
    const QString unknown = QStringLiteral("A text that no language of the file holds");

    QLockFile other(configPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock());
    // Must be set before the change that fails, since that change opens the box in which this
    // runs.
    boxes.whileShown = [&] {
        // While the box is open: a lookup of a missing text, another change
        // and a program file that cannot be read.
        EXPECT_EQ(traduction.traduction(kFrench, unknown, QString()), unknown);
        EXPECT_FALSE(failing.ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
        EXPECT_FALSE(failing.load(program("")));
    };
    EXPECT_FALSE(failing.ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    // Checked with ASSERT because the next lines read the first text.
    ASSERT_EQ(boxes.texts.size(), 1U) << "one box, nothing stacked on it";
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Le fichier de configuration ne peut pas être enregistré :")));
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Un autre programme est en train de modifier le fichier")));

    // After the failed save, a missing text is not learnt, and costs no wait
    // for the lock and no box.
    const auto waited = clock.elapsed();
    EXPECT_EQ(traduction.traduction(kFrench, unknown, QString()), unknown);
    EXPECT_EQ(clock.elapsed(), waited);
    EXPECT_EQ(boxes.texts.size(), 1U);
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(saves.saves, 0);

    // Once a save goes through again, texts are learnt again.
    other.unlock();
    // 45 differs from the shipped 60, so this is a real change and the first save that the writer
    // counts.
    EXPECT_TRUE(failing.ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("45")));
    EXPECT_EQ(traduction.traduction(kFrench, unknown, QString()), unknown);
    // One save is the change to 45 and the other is the lookup that adds the unknown text. The
    // lookup still returns the text itself, since no translation is known.
    EXPECT_EQ(saves.saves, 2);
    EXPECT_TRUE(configBytes().contains(unknown.toUtf8()));
}
