// The About box's logic: the texts it shows, the settings-store read with
// its text rule, and where the system information tool is found and
// whether it starts.

#include "mainwindow/about/AboutLogic.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace vantrel::test {
namespace {

using mainwindow::about::getKeyValue;
using platform::RegistryRoot;
using services::MessageButtons;
using services::MessageIcon;
using namespace std::string_literals;

const std::string kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

TEST(AboutTexts, TitleAndVersionOfThisBuild)
{
    const auto texts = mainwindow::about::aboutTexts(QStringLiteral("Vantrel"), mainwindow::about::programVersion());
    EXPECT_EQ(texts.caption, "About Vantrel");
    EXPECT_EQ(texts.title, "Vantrel");
    EXPECT_EQ(texts.version, QStringLiteral("Version ") + QStringLiteral(VANTREL_PROJECT_VERSION));
    EXPECT_EQ(mainwindow::about::versionText({2, 10, 3}), "2.10.3");
}

TEST(GetKeyValue, TextIsCutToItsLengthLessOneTrailingNull)
{
    struct Case {
        const char* name;
        std::string data;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"text with its null", "/usr/bin/tool\0"s, QStringLiteral("/usr/bin/tool")},
        {"text without a null", "/usr/bin/tool"s, QStringLiteral("/usr/bin/tool")},
        {"only the last null goes", "ab\0\0"s, QString::fromLatin1("ab\0", 3)},
        {"a null alone", "\0"s, QString()},
        {"UTF-8 text", "/opt/système\0"s, QStringLiteral("/opt/système")},
        {"fills the buffer", std::string(1024, 'x'), QString(1024, u'x')},
        {"does not fit the buffer", std::string(1025, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        platform::MemoryRegistry registry;
        registry.set(RegistryRoot::LocalMachine, kToolKey, "PATH", c.data);
        EXPECT_EQ(getKeyValue(registry, RegistryRoot::LocalMachine, QString::fromStdString(kToolKey),
                              QStringLiteral("PATH")),
                  c.expected)
            << c.name;
    }
    platform::MemoryRegistry empty;
    EXPECT_EQ(getKeyValue(empty, RegistryRoot::LocalMachine, QString::fromStdString(kToolKey), QStringLiteral("PATH")),
              std::nullopt);
}

class FileRegistryTest : public ::testing::Test {
protected:
    std::filesystem::path write(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(FileRegistryTest, ReadsTextValuesOfTheFirstFileThatExists)
{
    const auto file = write(QStringLiteral("registry.ini"),
                            "; the system information tool\n"
                            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shared Tools\\MSINFO]\n"
                            "Path =  /usr/bin/sysinfo tool  \n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                            "MSINFO=/opt/info\n");
    platform::FileRegistry registry({dir.filePath(QStringLiteral("absent.ini")).toStdString(), file});
    // Names without regard to case; the text as the store hands it out.
    EXPECT_EQ(registry.queryValue(RegistryRoot::LocalMachine, kToolKey, "PATH", 1024), "/usr/bin/sysinfo tool\0"s);
    EXPECT_EQ(registry.queryValue(RegistryRoot::LocalMachine, kFolderKey, "msinfo", 1024), "/opt/info\0"s);
    EXPECT_EQ(registry.queryValue(RegistryRoot::LocalMachine, kFolderKey, "PATH", 1024), std::nullopt);
    EXPECT_EQ(registry.queryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Other", "PATH", 1024), std::nullopt);
    EXPECT_EQ(registry.queryValue(RegistryRoot::LocalMachine, kFolderKey, "MSINFO", 5), std::nullopt);
    EXPECT_EQ(getKeyValue(registry, RegistryRoot::LocalMachine, QString::fromStdString(kToolKey),
                          QStringLiteral("PATH")),
              QStringLiteral("/usr/bin/sysinfo tool"));

    // Read anew at every query.
    write(QStringLiteral("registry.ini"), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/b\n");
    EXPECT_EQ(registry.queryValue(RegistryRoot::LocalMachine, kToolKey, "PATH", 1024), "/b\0"s);

    platform::FileRegistry none({dir.filePath(QStringLiteral("absent.ini")).toStdString()});
    EXPECT_EQ(none.queryValue(RegistryRoot::LocalMachine, kToolKey, "PATH", 1024), std::nullopt);
}

TEST(FileRegistryFiles, NamedByTheEnvironment)
{
    using Paths = std::vector<std::filesystem::path>;
    const auto files = [](std::map<std::string, std::string> variables) {
        return platform::FileRegistry::fromEnvironment([&variables](const char* name) -> const char* {
                   const auto found = variables.find(name);
                   return found == variables.end() ? nullptr : found->second.c_str();
               })
            .candidates();
    };
    EXPECT_EQ(files({{"VANTREL_REGISTRY", "/srv/r.ini"}, {"HOME", "/home/u"}}), Paths{"/srv/r.ini"});
    EXPECT_EQ(files({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}),
              (Paths{"/cfg/vantrel/registry.ini", "/etc/vantrel/registry.ini"}));
    EXPECT_EQ(files({{"HOME", "/home/u"}, {"VANTREL_REGISTRY", ""}}),
              (Paths{"/home/u/.config/vantrel/registry.ini", "/etc/vantrel/registry.ini"}));
    EXPECT_EQ(files({}), Paths{"/etc/vantrel/registry.ini"});
}

class StartSysInfo : public ::testing::Test {
protected:
    bool start() { return mainwindow::about::startSysInfo({registry, processes, prompter}); }

    void expectUnavailable()
    {
        ASSERT_EQ(prompter.count(), 1U);
        const ShownMessage& box = prompter.shown().front();
        EXPECT_EQ(box.text, "System Information Is Unavailable At This Time");
        EXPECT_EQ(box.title, "Vantrel");
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(box.icon, MessageIcon::None);
    }

    void setTool(const std::string& path) { registry.set(RegistryRoot::LocalMachine, kToolKey, "PATH", path + '\0'); }
    void setFolder(const QString& path)
    {
        registry.set(RegistryRoot::LocalMachine, kFolderKey, "MSINFO", path.toStdString() + '\0');
    }

    platform::MemoryRegistry registry;
    platform::RecordingProcessLauncher processes;
    ScriptedPrompter prompter;
    QTemporaryDir folder;
};

TEST_F(StartSysInfo, PathValueStartsAsItStandsWithoutArguments)
{
    setTool("/nowhere/msinfo-tool"); // not checked before the start
    setFolder(folder.path());
    EXPECT_TRUE(start());
    ASSERT_EQ(processes.starts.size(), 1U);
    EXPECT_EQ(processes.starts[0].program, "/nowhere/msinfo-tool");
    EXPECT_TRUE(processes.starts[0].arguments.isEmpty());
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(StartSysInfo, FailedStartShowsTheMessage)
{
    setTool("/nowhere/msinfo-tool");
    processes.failure = QStringLiteral("/nowhere/msinfo-tool does not exist.");
    prompter.expect(QStringLiteral("System Information Is Unavailable"));
    EXPECT_FALSE(start());
    EXPECT_EQ(processes.starts.size(), 1U);
    expectUnavailable();
}

TEST_F(StartSysInfo, FolderValueNeedsTheToolFileInIt)
{
    setFolder(folder.path());
    prompter.expect(QStringLiteral("System Information Is Unavailable"));
    EXPECT_FALSE(start());
    EXPECT_TRUE(processes.starts.empty());
    expectUnavailable();

    QFile tool(QDir(folder.path()).filePath(QStringLiteral("MSINFO32.EXE")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    prompter.clearShown();
    EXPECT_TRUE(start());
    ASSERT_EQ(processes.starts.size(), 1U);
    EXPECT_EQ(processes.starts[0].program, tool.fileName());
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(StartSysInfo, NothingUsableShowsTheMessageAndStartsNothing)
{
    struct Case {
        const char* name;
        std::optional<std::string> tool;
        std::optional<QString> folder;
    };
    const std::vector<Case> cases{
        {"nothing set", std::nullopt, std::nullopt},
        {"empty PATH", "", std::nullopt},
        {"PATH not absolute", "bin/msinfo", std::nullopt},
        {"folder that does not exist", std::nullopt, QStringLiteral("/nowhere/at/all")},
    };
    for (const Case& c : cases) {
        platform::MemoryRegistry fresh;
        registry = fresh;
        if (c.tool)
            setTool(*c.tool);
        if (c.folder)
            setFolder(*c.folder);
        prompter.clearShown();
        prompter.expect(QStringLiteral("System Information Is Unavailable"));
        EXPECT_FALSE(start()) << c.name;
        EXPECT_TRUE(processes.starts.empty()) << c.name;
        expectUnavailable();
    }
}

TEST_F(StartSysInfo, RelativePathsAreNotStarted)
{
    // The current folder never decides which program runs.
    QFile tool(QDir(folder.path()).filePath(QStringLiteral("MSINFO32.EXE")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    setFolder(QDir::current().relativeFilePath(folder.path()));
    prompter.expect(QStringLiteral("System Information Is Unavailable"));
    EXPECT_FALSE(start());
    EXPECT_TRUE(processes.starts.empty());
}

} // namespace
} // namespace vantrel::test
