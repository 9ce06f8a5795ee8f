// Loading and saving config.xml files: the form of the file survives a
// load-save round trip byte for byte, the declared encoding is kept,
// unusable files give errors that name the place, and a save that fails
// half-way leaves the old file whole and says why.

#include "ConfigTestSupport.h"

#include "core/config/TextEncoding.h"
#include "core/config/XmlNodes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;

namespace {

// The tests parse XML from bytes and check that it serializes unchanged, that edits keep the
// declared encoding and that errors name the place. parsed and parseProblem are two views of
// parseXml: one expects a document, the other an error. The later tests replace real files through
// AtomicFileWriter while something makes the write fail, then check that the old bytes are still
// there. The last test takes the same failure through ConfigStore, up to the message shown to the
// user.
XmlDocument parsed(const QByteArray& bytes)
{
    auto result = parseXml(bytes, QStringLiteral("/tmp/test.xml"));
    if (auto* error = std::get_if<ConfigError>(&result)) {
        ADD_FAILURE() << error->message().english().toStdString();
        // ADD_FAILURE marks the test as failed but does not leave the function, so a small valid
        // document is returned for the caller to go on with.
        return std::get<XmlDocument>(parseXml("<Configuration/>", QStringLiteral("/tmp/test.xml")));
    }
    // std::get on a named variant gives an lvalue; without the move the return would ask for a
    // copy of the document.
    return std::move(std::get<XmlDocument>(result));
}

QString parseProblem(const QByteArray& bytes)
{
    auto result = parseXml(bytes, QStringLiteral("/tmp/test.xml"));
    if (auto* error = std::get_if<ConfigError>(&result)) {
        // The problem alone, without the heading, path and closing sentence that message() puts
        // around it.
        return error->problem.english();
    }
    // None of the expected texts occurs in this one, so a file that parses by mistake fails the
    // check.
    return QStringLiteral("(no error)");
}

} // namespace

TEST(XmlFile, AnUnchangedDocumentIsWrittenBackByteForByte)
{
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"shipped config.xml", readBytes(shippedConfigPath())},
        {"Latin-1 with CRLF", readBytes(testDataPath("latin1.xml"))},
        {"fixture", readBytes(testDataPath("small.xml"))},
        {"byte order mark, comments and a processing instruction around the root",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<?note keep?>\n<!-- a -->\n\n<Configuration a=\"&quot;x&quot;\">"
         "\n\t<E>&lt;tag&gt; &amp; 'q' \"d\"</E><![CDATA[raw <text>]]>\n</Configuration>\n<!-- after -->\n\n"},
        {"no declaration, no final line end", "<Configuration><Splash>1</Splash></Configuration>"},
        {"empty root", "<?xml version=\"1.0\"?>\r\n<Configuration/>\r\n"},
        {"a declaration over two lines, with standalone",
         "<?xml version='1.0'\n      encoding=\"ISO-8859-1\" standalone='no' ?>\n"
         "<Configuration><E>\xE9</E></Configuration>\n"},
    };
    for (const auto& [name, bytes] : files) {
        // Nothing is edited between parsing and writing, so any difference, such as a changed
        // quote, line end or empty-element form, comes from the round trip itself.
        EXPECT_EQ(parsed(bytes).serialize(), bytes) << name;
    }
}

TEST(XmlFile, TheDeclaredEncodingIsReadAndKept)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;         // what the element reads as
        QString changedTo;    // a new text
        QByteArray changedBytes;
    };
    // Characters outside the declared encoding become references. The euro sign shows it: three
    // bytes in UTF-8, &#x20AC; in ISO-8859-1, and the single byte 80 in windows-1252, which has
    // it. The declaration keeps its own spelling, as in 'Latin1' with single quotes.
    const std::vector<Case> cases = {
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><C><E>\xC3\xA9t\xC3\xA9</E></C>", QStringLiteral("été"),
         QStringLiteral("hiver €"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><C><E>hiver \xE2\x82\xAC</E></C>"},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><C><E>\xE9t\xE9</E></C>", QStringLiteral("été"),
         QStringLiteral("hiver €"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><C><E>hiver &#x20AC;</E></C>"},
        {"latin1 in other letters", "<?xml version='1.0' encoding='Latin1'?><C><E>\xE9</E></C>", QStringLiteral("é"),
         QStringLiteral("è"), "<?xml version='1.0' encoding='Latin1'?><C><E>\xE8</E></C>"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><C><E>\x80 \x92</E></C>",
         QStringLiteral("€ ’"), QStringLiteral("€ Ł"), "<?xml version=\"1.0\" encoding=\"windows-1252\"?><C><E>\x80 &#x141;</E></C>"},
    };
    for (const Case& c : cases) {
        XmlDocument document = parsed(c.bytes);
        const pugi::xml_node element = document.root().child("E");
        EXPECT_EQ(xml::text(element), c.text) << c.name;
        // A pugi::xml_node is a handle, so changing the text through a const node still changes
        // the document serialized below.
        xml::setText(element, c.changedTo);
        EXPECT_EQ(document.serialize(), c.changedBytes) << c.name;
    }
}

TEST(XmlFile, UnusableFilesNameTheProblemAndItsPlace)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected;
    };
    // Lines and columns count from 1. For the tags that do not match, column 3 is the name after
    // "</". In the NUL case the start tag fills columns 1 to 15, so the NUL is at 16. Data with
    // NULs is given an explicit length (15 + 1 + 16 = 32), since a plain C string would end at the
    // first one.
    const Case cases[] = {
        {"empty", "", "The file is empty."},
        {"only blanks", "  \n", "holds no XML element"},
        {"tags that do not match", "<?xml version=\"1.0\"?>\n<Configuration>\n  <Conf>\n</Configuration>\n",
         "line 4, column 3: an end tag that does not match the start tag of its element."},
        {"an unclosed attribute", "<Configuration>\n  <Conf a=\"1/>\n</Configuration>", "line 2"},
        {"text after the root", "<Configuration/>\ntrailing", "line 2, column 1: there is text after"},
        {"text before the root", "<?xml version=\"1.0\"?>\n, <Configuration/>",
         "line 2, column 1: there is text before"},
        {"two root elements", "<Configuration/>\n<!-- x -->\n<Configuration/>",
         "line 3, column 1: a second element <Configuration>"},
        {"a NUL character", QByteArray("<Configuration>\0</Configuration>", 32), "line 1, column 16: a NUL character"},
        {"Latin-1 bytes without declaration", "<Configuration>\n  <E>\xE9t\xE9</E>\n</Configuration>",
         "This is not a text file of the kind expected: at line 2, column 6 a byte is not UTF-8"},
        {"an encoding the program cannot read", "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><C/>", "\"EBCDIC\""},
        {"UTF-16", QByteArray("\xFF\xFE<\0C\0/\0>\0", 10), "UTF-16"},
    };
    for (const Case& c : cases) {
        // Only a part of each message is compared, so the full text is printed on a failure.
        EXPECT_TRUE(parseProblem(c.bytes).contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << parseProblem(c.bytes).toStdString();
    }
}

TEST(XmlFile, AnErrorMessageNamesTheKindOfFileTheFileAndTheProblem)
{
    using Kind = ConfigError::FileKind;
    using Step = ConfigError::Step;
    const vantrel::services::Message problem
        = vantrel::services::Message(QStringLiteral("%1: an end tag that does not match the start tag of its element."))
              .arg(vantrel::services::Message(QStringLiteral("line %1, column %2")).arg(4).arg(3));
    // Every pairing of step and kind: the step chooses the verb and the closing sentence, the kind
    // chooses the noun in both.
    const struct {
        Step step;
        Kind kind;
        const char* expected;
    } cases[] = {
        {Step::Load, Kind::Configuration,
         "The configuration file cannot be read:\n/x/config.xml\n\nline 4, column 3: an end tag that does not match "
         "the start tag of its element.\n\nThe configuration file was not changed."},
        {Step::Load, Kind::Program,
         "The program file cannot be read:\n/x/config.xml\n\nline 4, column 3: an end tag that does not match the "
         "start tag of its element.\n\nThe program file was not changed."},
        {Step::Save, Kind::Configuration,
         "The configuration file cannot be saved:\n/x/config.xml\n\nline 4, column 3: an end tag that does not "
         "match the start tag of its element.\n\nThe configuration file keeps its previous contents; the change "
         "was not stored."},
        {Step::Save, Kind::Program,
         "The program file cannot be saved:\n/x/config.xml\n\nline 4, column 3: an end tag that does not match the "
         "start tag of its element.\n\nThe program file keeps its previous contents; the change was not stored."},
    };
    for (const auto& c : cases) {
        const ConfigError error{c.step, QStringLiteral("/x/config.xml"), problem, c.kind};
        EXPECT_EQ(error.message().english(), QString::fromUtf8(c.expected));
    }
}

namespace {

// Writes half of the data, then fails as a full disk does.
class HalfWayFailingWriter : public AtomicFileWriter {
protected:
    bool writeData(QSaveFile& file, const QByteArray& data) override
    {
        (void)file.write(data.left(data.size() / 2));
        // The half write itself normally succeeds, so this return value is what tells replaceFile
        // to give up.
        return false;
    }
};

} // namespace

TEST(AtomicFileWriter, ASaveThatFailsHalfWayLeavesThePreviousFileWhole)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("config.xml"));
    const QByteArray old = readBytes(shippedConfigPath());
    writeBytes(path, old);

    HalfWayFailingWriter failing;
    // replaceFile returns the problem as a message; an empty one means success.
    EXPECT_FALSE(failing.replaceFile(path, QByteArray(100000, 'x')).isEmpty());
    EXPECT_EQ(readBytes(path), old);
    // QSaveFile writes to a temporary file beside the target, which must be gone after the
    // failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("config.xml")})
        << "no temporary file is left behind";

    // The plain writer succeeds in the same folder, so the failure above came from the half write
    // and not from the folder.
    AtomicFileWriter writer;
    EXPECT_TRUE(writer.replaceFile(path, "<Configuration/>").isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("<Configuration/>"));
}

namespace {

// Lets the files that the process writes grow to limit bytes at most, as
// a disk that fills up does: a write across the limit is cut short, and
// the next one fails with the system's reason (EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        // Must come before the limit is set: by default SIGXFSZ ends the process. Once it is
        // ignored, the write fails with EFBIG instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limited.rlim_cur = limit;
        set_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handler is put back; in the other order, a write
        // in between could end the process.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    [[nodiscard]] bool set() const { return set_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool set_ = false;
};

} // namespace

TEST(AtomicFileWriter, AShortWriteSaysWhyTheSaveFailed)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("config.xml"));
    const QByteArray old = "<Configuration/>";
    // The system's reason (EFBIG), in the program's own words.
    const QString reason = QStringLiteral("The file would grow beyond the largest size that the system allows.");
    // Below and above the size that Qt would otherwise keep in its buffer.
    for (const qsizetype size : {qsizetype{6000}, qsizetype{100000}}) {
        // Written before the limit applies, so each round starts from a complete old file.
        writeBytes(path, old);
        QString problem;
        {
            // The limit holds for the whole process, so this scope covers just the save. The
            // checks below, and any output they print, run without it. Both sizes are above 4096
            // bytes, so neither can be written in full.
            const FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.set());
            problem = AtomicFileWriter().replaceFile(path, QByteArray(size, 'x')).english();
        }
        // The whole text is compared: the reason must survive whether the write fails at once or
        // only when buffered data is flushed.
        EXPECT_EQ(problem, reason) << size << " bytes";
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("config.xml")});
    }
}

TEST(AtomicFileWriter, AReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir(sharedTempTemplate());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("config.xml"));
    writeBytes(path, "<Configuration/>");
    // On POSIX systems, replacing a file by renaming needs write permission on the folder, not on
    // the file. A read-only file is therefore kept only if replaceFile looks at the file's own
    // permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // As the owner of the file, who may read it but not write it.
    if (!vantrel::test::handToUnprivilegedUser(dir.path().toStdString()))
        return;
    // The superuser is not held back by file permissions, so the save is tried in a child process
    // that has no such privileges, and its message is brought back as a std::string.
    const std::string problem = vantrel::test::inUnprivilegedChild([&] {
        return AtomicFileWriter().replaceFile(path, "<Configuration><X/></Configuration>").english().toStdString();
    });
    // An empty message would mean that the save succeeded, hence the word added to the failure.
    EXPECT_EQ(problem, "This user may not write the file, or may not create files in its folder.") << "replaced";
    EXPECT_EQ(readBytes(path), QByteArray("<Configuration/>"));
}

TEST_F(StoreFixture, AStoreSaveThatFailsHalfWayLeavesConfigWhole)
{
    copyConfigFrom(shippedConfigPath());
    const QByteArray before = configBytes();
    // A second store on the same folder and prompter as the fixture's, but owning a writer that
    // always fails.
    ConfigStore failingStore(ProgramFolder(dir.path()), prompter, std::make_unique<HalfWayFailingWriter>());
    // Announced before the call, because the failed save is reported through the prompter while
    // ecritConf runs.
    prompter.expect(QStringLiteral("cannot be saved"));
    EXPECT_FALSE(failingStore.ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    EXPECT_EQ(configBytes(), before);
    // Still 60 and not 30: the store does not go on answering with a value that never reached the
    // file.
    EXPECT_EQ(failingStore.litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 60);
}
