// The document of config.xml kept between two reads: it is used again
// only while the file is as it was read. A change by another program (a
// file put in place by a rename, a translator's edit in place), a save of
// this store, a file removed or spoilt: the next read sees it.

#include "ConfigTestSupport.h"

#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;
using namespace std::chrono_literals;

namespace {

// Writes the file in place (no new file, the same inode), as an editor
// that overwrites the file does.
class InPlaceWriter final : public FileWriter {
public:
    vantrel::services::Message replaceFile(const QString& path, const QByteArray& data) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
            return vantrel::services::Message(QStringLiteral("not written"));
        }
        return {};
    }
};

class ConfigCacheTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        copyConfigFrom(testDataPath("small.xml"));
    }

    // Another window of the program on the same folder.
    bool otherWindowWrites(const QString& attribute, const QString& value)
    {
        vantrel::test::ScriptedPrompter otherPrompter;
        ConfigStore other(ProgramFolder(dir.path()), otherPrompter);
        return other.ecritConf(attribute, value);
    }

    // config.xml with one attribute value replaced, written in place.
    void editInPlace(const QByteArray& from, const QByteArray& to)
    {
        QByteArray bytes = configBytes();
        ASSERT_TRUE(bytes.contains(from));
        writeConfig(bytes.replace(from, to));
    }

    QString ofEteHiver() { return store().litConf(QStringLiteral("OF_ETE_HIVER")).toString(); }
};

} // namespace

TEST_F(ConfigCacheTest, TheKeptDocumentServesReadsWhileTheFileIsUnchanged)
{
    const auto first = store().read();
    ASSERT_TRUE(first);
    EXPECT_EQ(store().read(), first);
    EXPECT_EQ(store().litConf(QStringLiteral("NOTE")).toString(), QStringLiteral("summer"));
    EXPECT_EQ(store().read(), first);

    // A file whose times changed but whose bytes did not is the same file.
    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(store().read(), first);
}

TEST_F(ConfigCacheTest, AnotherProgramsChangeIsSeenByTheNextRead)
{
    // Both ways of telling: by the identity alone (a file that had long
    // settled), and by the bytes of a file that changed a moment ago.
    for (const auto settle : {std::chrono::nanoseconds::zero(), ConfigStore::kSettleTime}) {
        SCOPED_TRACE(settle.count());
        copyConfigFrom(testDataPath("small.xml"));
        store().setSettleTime(settle);
        EXPECT_EQ(ofEteHiver(), QStringLiteral("60"));

        // Another window's save: a new file renamed over the old one.
        ASSERT_TRUE(otherWindowWrites(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("45")));
        EXPECT_EQ(ofEteHiver(), QStringLiteral("45"));

        // A translator's edit in place, of another length.
        editInPlace("OF_ETE_HIVER=\"45\"", "OF_ETE_HIVER=\"120\"");
        EXPECT_EQ(ofEteHiver(), QStringLiteral("120"));
        editInPlace("<TEXTE>Vantrel not responding</TEXTE>", "<TEXTE>No answer</TEXTE>");
        EXPECT_EQ(Traduction(store()).traduction(QStringLiteral("English"), QStringLiteral("Vantrel Absent"),
                                                 QString()),
                  QStringLiteral("No answer"));
    }

    // An edit in place of the same length, at once after a read: the
    // file system may give it the same times, the bytes tell it apart.
    EXPECT_EQ(ofEteHiver(), QStringLiteral("120"));
    editInPlace("OF_ETE_HIVER=\"120\"", "OF_ETE_HIVER=\"121\"");
    EXPECT_EQ(ofEteHiver(), QStringLiteral("121"));

    // A change works on the file as it is, not on the kept document: the
    // edit made in place just before the change stays.
    editInPlace("OF_ETE_HIVER=\"121\"", "OF_ETE_HIVER=\"122\"");
    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_MOIS_ETE"), QStringLiteral("4")));
    EXPECT_EQ(ofEteHiver(), QStringLiteral("122"));
    EXPECT_EQ(store().litConf(QStringLiteral("OF_MOIS_ETE")).toNumber(), 4);
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(ConfigCacheTest, ThisStoresOwnSaveIsSeenByTheNextRead)
{
    // A writer that keeps the file (same inode) and a value of the same
    // length: the identity may not change within the file system's clock
    // tick, so the store forgets the kept document when it saves.
    vantrel::test::ScriptedPrompter inPlacePrompter;
    ConfigStore inPlace(ProgramFolder(dir.path()), inPlacePrompter, std::make_unique<InPlaceWriter>());
    inPlace.setSettleTime(std::chrono::nanoseconds::zero());
    const auto held = inPlace.read();
    ASSERT_TRUE(held);
    for (const char* value : {"61", "62", "63"}) {
        ASSERT_TRUE(inPlace.ecritConf(QStringLiteral("OF_ETE_HIVER"), QString::fromLatin1(value)));
        EXPECT_EQ(inPlace.litConf(QStringLiteral("OF_ETE_HIVER")).toString(), QString::fromLatin1(value));
    }
    EXPECT_EQ(Traduction(inPlace).traduction(QStringLiteral("English"), QStringLiteral("New text"), QString()),
              QStringLiteral("New text"));
    EXPECT_EQ(configBytes().count("<CLE>New text</CLE>"), 1);
    EXPECT_EQ(Traduction(inPlace).traduction(QStringLiteral("English"), QStringLiteral("New text"), QString()),
              QStringLiteral("New text"));
    EXPECT_EQ(configBytes().count("<CLE>New text</CLE>"), 1) << "found, not learnt twice";

    // A document held across the saves is still the one it was.
    EXPECT_EQ(std::string(held->root().child("Conf").attribute("OF_ETE_HIVER").value()), "60");
}

TEST_F(ConfigCacheTest, AFileRemovedOrSpoiltAfterAReadIsNotReadFromTheKeptDocument)
{
    store().setSettleTime(std::chrono::nanoseconds::zero());
    ASSERT_TRUE(store().check());
    const QByteArray good = configBytes();

    ASSERT_TRUE(QFile::remove(configPath()));
    prompter.expect(QStringLiteral("The file does not exist."));
    EXPECT_FALSE(store().check());
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 0);

    writeConfig(good);
    ASSERT_TRUE(store().check());
    writeConfig(good.left(good.size() / 2));
    prompter.expect(QStringLiteral("it may have been cut short"));
    EXPECT_FALSE(store().check());
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 0);
    EXPECT_FALSE(store().litMaintenance());
}
