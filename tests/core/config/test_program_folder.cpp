// Where config.xml is looked for: VANTREL_HOME, the program's own folder
// when its config.xml can be changed there, else the user's data folder,
// seeded from the shipped file at the first start.

#include "ConfigTestSupport.h"

#include "core/config/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;

namespace {

// Builds a small installation in a temporary folder: bin for the program and share/vantrel for the
// shipped file. The user's data folder is only named, so a test can tell whether the search
// created it.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("share/vantrel"));
        search.executableFolder = sub(QStringLiteral("bin"));
        search.userDataFolder = sub(QStringLiteral("home/.local/share/vantrel"));
        // Both places are candidates for the file a new user's copy starts from; each test creates
        // the ones it needs, and none exists at the start.
        search.shippedConfigs << sub(QStringLiteral("bin/config.xml")) << sub(QStringLiteral("share/vantrel/config.xml"));
    }

    QString sub(const QString& name) const { return QDir(root.path()).filePath(name); }

    // Turns both outcomes into one string, a path or "error: " with the English text, so a test
    // compares a single value, and an unexpected error shows its reason in the failure output.
    QString located()
    {
        auto result = locateProgramFolder(search);
        if (auto* error = std::get_if<ConfigError>(&result)) {
            return QStringLiteral("error: ") + error->problem.english();
        }
        return std::get<ProgramFolder>(result).path();
    }

    QTemporaryDir root{sharedTempTemplate()};
    ProgramFolderSearch search;
};

} // namespace

TEST_F(ProgramFolderTest, VantrelHomeWins)
{
    writeBytes(sub(QStringLiteral("bin/config.xml")), "<Configuration/>");
    // The folder does not exist and holds no config.xml, yet it is chosen over bin, which has one.
    search.vantrelHome = sub(QStringLiteral("elsewhere"));
    EXPECT_EQ(located(), sub(QStringLiteral("elsewhere")));
    EXPECT_FALSE(QFileInfo::exists(sub(QStringLiteral("elsewhere/config.xml")))) << "nothing is copied there";
}

TEST_F(ProgramFolderTest, TheProgramsFolderWhenItsConfigCanBeChanged)
{
    writeBytes(sub(QStringLiteral("bin/config.xml")), "<Configuration/>");
    EXPECT_EQ(located(), sub(QStringLiteral("bin")));
    EXPECT_FALSE(QFileInfo::exists(search.userDataFolder));
}

TEST_F(ProgramFolderTest, TheUserFolderIsSeededFromTheShippedFileOnce)
{
    // Installed: no config.xml beside the program, the shipped one in share/.
    const QByteArray shipped = readBytes(shippedConfigPath());
    writeBytes(sub(QStringLiteral("share/vantrel/config.xml")), shipped);
    // Without write permission on the source, a copy that took over its permissions could not be
    // changed by the user; the check of WriteOwner below covers this.
    QFile::setPermissions(sub(QStringLiteral("share/vantrel/config.xml")), QFileDevice::ReadOwner | QFileDevice::ReadOther);

    EXPECT_EQ(located(), search.userDataFolder);
    const QString copy = QDir(search.userDataFolder).filePath(QStringLiteral("config.xml"));
    EXPECT_EQ(readBytes(copy), shipped);
    EXPECT_TRUE(QFileInfo(copy).permissions() & QFileDevice::WriteOwner);
    // The exact list also shows that seeding leaves no temporary or lock file behind.
    EXPECT_EQ(QDir(search.userDataFolder).entryList(QDir::Files), QStringList{QStringLiteral("config.xml")});

    // A later start keeps the user's file, changes included.
    writeBytes(copy, "<Configuration><Langue>Français</Langue></Configuration>");
    EXPECT_EQ(located(), search.userDataFolder);
    EXPECT_EQ(readBytes(copy), QByteArray("<Configuration><Langue>Français</Langue></Configuration>"));
}

TEST_F(ProgramFolderTest, AReadOnlyConfigBesideTheProgramIsCopiedToTheUserFolder)
{
    writeBytes(sub(QStringLiteral("bin/config.xml")), "<Configuration><Splash>0</Splash></Configuration>");
    QFile::setPermissions(sub(QStringLiteral("bin/config.xml")), QFileDevice::ReadOwner);
    // As the owner of the files, who may read config.xml but not change it.
    if (!vantrel::test::handToUnprivilegedUser(root.path().toStdString()))
        return;
    // Root may write a file whatever its permissions say, so the search runs in a child process
    // without those rights. The result comes back as a std::string, and the copied file is then
    // read from here.
    EXPECT_EQ(vantrel::test::inUnprivilegedChild([this] { return located().toStdString(); }),
              search.userDataFolder.toStdString());
    EXPECT_EQ(readBytes(QDir(search.userDataFolder).filePath(QStringLiteral("config.xml"))),
              QByteArray("<Configuration><Splash>0</Splash></Configuration>"));
}

TEST_F(ProgramFolderTest, AnInstalledCopyNeverKeepsItsConfigInItsInstallation)
{
    // Where the installation can be written (root), a config.xml beside the
    // program is still only the one that the user's copy starts from.
    writeBytes(sub(QStringLiteral("bin/config.xml")), "<Configuration><Splash>0</Splash></Configuration>");
    // The only difference from the test in which bin is chosen: the same kind of file lies beside
    // the program and can be written, but the user's folder is the answer.
    search.installedCopy = true;
    EXPECT_EQ(located(), search.userDataFolder);
    EXPECT_EQ(readBytes(QDir(search.userDataFolder).filePath(QStringLiteral("config.xml"))),
              QByteArray("<Configuration><Splash>0</Splash></Configuration>"));
    EXPECT_EQ(QDir(sub(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{QStringLiteral("config.xml")});
}

TEST_F(ProgramFolderTest, NoShippedFileIsAClearError)
{
    const QString result = located();
    EXPECT_TRUE(result.startsWith(QStringLiteral("error: "))) << result.toStdString();
    // The message must name the place that was searched, so that a user can see which file is
    // absent.
    EXPECT_TRUE(result.contains(sub(QStringLiteral("share/vantrel/config.xml"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(search.userDataFolder).filePath(QStringLiteral("config.xml"))));
}

TEST(ProgramFolder, NamesItsFiles)
{
    // The slash at the end is dropped, otherwise the paths below would hold two slashes in a row.
    const ProgramFolder folder(QStringLiteral("/opt/vantrel/"));
    EXPECT_EQ(folder.path(), QStringLiteral("/opt/vantrel"));
    EXPECT_EQ(folder.configPath(), QStringLiteral("/opt/vantrel/config.xml"));
    EXPECT_EQ(folder.filePath(QStringLiteral("report.log")), QStringLiteral("/opt/vantrel/report.log"));
}
