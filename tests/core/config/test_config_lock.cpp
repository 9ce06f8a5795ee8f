// Two programs on one config.xml: every change is one step under the
// file's lock, so two stores changing the file at once lose nothing; a
// lock held elsewhere bounds the wait and saves nothing; a lock left by a
// process that died is taken over, and so is one left empty once it has
// been empty for a second; a file being replaced is not a missing
// file; a save of a document read before another program's change is
// refused.

#include "ConfigTestSupport.h"

#include "core/config/FileLock.h"
#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

#include "tests/support/VirtualClock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace vantrel::core::config;
using namespace vantrel::core::config::testing;
using namespace std::chrono_literals;

namespace {

class ConfigLockTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        copyConfigFrom(testDataPath("small.xml"));
        store().setClock(clock);
    }

    QString lockPath() const { return configPath() + QStringLiteral(".lock"); }

    // The files of the program folder: config.xml alone, no lock file or
    // temporary file left behind.
    QStringList folderFiles() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // config.xml as this store loads it, then changed by another window
    // (OF_MOIS_ETE from 3 to 4).
    std::optional<XmlDocument> loadedBeforeAnotherChange()
    {
        auto document = store().load();
        vantrel::test::ScriptedPrompter otherPrompter;
        ConfigStore other(ProgramFolder(dir.path()), otherPrompter);
        EXPECT_TRUE(other.ecritConf(QStringLiteral("OF_MOIS_ETE"), QStringLiteral("4")));
        return document;
    }

    vantrel::test::VirtualClock clock;
};

int attributeCount(const XmlDocument& document, const char* prefix)
{
    int count = 0;
    for (const pugi::xml_attribute& a : document.root().child("Conf").attributes()) {
        count += QByteArray(a.name()).startsWith(prefix) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST_F(ConfigLockTest, TwoStoresChangingTheFileAtOnceLoseNoChange)
{
    // Two windows of the program, each with its own store and file handles:
    // one writes settings, the other learns texts, a few hundred each.
    constexpr int kChanges = 200;
    vantrel::test::ScriptedPrompter prompterA;
    vantrel::test::ScriptedPrompter prompterB;
    ConfigStore a(ProgramFolder(dir.path()), prompterA, std::make_unique<RenamingWriter>());
    ConfigStore b(ProgramFolder(dir.path()), prompterB, std::make_unique<RenamingWriter>());
    // Each waits for the other with the system's clock; the bound only has
    // to outlast the other's change on a loaded machine.
    a.setLockTimeout(120s);
    b.setLockTimeout(120s);

    int savedA = 0;
    int learntB = 0;
    std::thread settings([&] {
        for (int i = 0; i < kChanges; ++i) {
            savedA += a.ecritConf(QStringLiteral("A%1").arg(i), i) ? 1 : 0;
            std::this_thread::sleep_for(1ms); // a moment between two changes, as a window makes them
        }
    });
    std::thread texts([&] {
        Traduction traduction(b);
        for (int i = 0; i < kChanges; ++i) {
            const QString text = QStringLiteral("Text %1").arg(i);
            learntB += traduction.traduction(QStringLiteral("English"), text, QString()) == text ? 1 : 0;
            std::this_thread::sleep_for(1ms);
        }
    });
    settings.join();
    texts.join();

    EXPECT_EQ(savedA, kChanges);
    EXPECT_EQ(learntB, kChanges);
    const auto document = store().load();
    ASSERT_TRUE(document);
    EXPECT_EQ(attributeCount(*document, "A"), kChanges);
    for (int i = 0; i < kChanges; i += 37) {
        EXPECT_EQ(store().litConf(QStringLiteral("A%1").arg(i)).toNumber(), i);
    }
    const pugi::xml_node english
        = xml::languageElement(document->root().child("MESSAGES"), xml::UpperKey(QStringLiteral("English")));
    int learnt = 0;
    for (pugi::xml_node e = xml::firstElement(english); e; e = xml::nextElement(e)) {
        learnt += xml::text(xml::elementAt(e, 0)).startsWith(QStringLiteral("Text ")) ? 1 : 0;
    }
    EXPECT_EQ(learnt, kChanges) << "each text learnt once, none lost";
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});
}

TEST_F(ConfigLockTest, ALockHeldElsewhereBoundsTheWaitAndSavesNothing)
{
    const QByteArray before = configBytes();
    QLockFile other(lockPath()); // another program in the middle of its change
    ASSERT_TRUE(other.tryLock());

    prompter.expect(QStringLiteral("Another program is changing the file"));
    EXPECT_FALSE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    const QString text = prompter.shown().back().text;
    EXPECT_TRUE(text.contains(configPath())) << text.toStdString();
    EXPECT_TRUE(text.contains(lockPath())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("the change was not stored"))) << text.toStdString();
    EXPECT_GE(clock.elapsed(), FileLock::kDefaultTimeout);
    EXPECT_LE(clock.elapsed(), FileLock::kDefaultTimeout + 100ms) << "a bounded wait";

    // Nothing that changes the file gets through meanwhile, and nothing
    // claims success; reading goes on.
    EXPECT_FALSE(store().ecritConfiguration(QStringLiteral("Langue"), QStringLiteral("Français")));
    EXPECT_EQ(Traduction(store()).traduction(QStringLiteral("English"), QStringLiteral("New text"), QString()),
              QStringLiteral("New text"));
    EXPECT_FALSE(store().importeConfiguration(configPath()));
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 60);
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(writer->saves, 0);

    other.unlock();
    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 30);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});
}

TEST_F(ConfigLockTest, TheLockOfAProcessThatDiedIsTakenOverAtOnce)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A program that crashes in the middle of its change: the lock file
        // stays behind.
        QLockFile lock(lockPath());
        _exit(lock.tryLock() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(lockPath()));

    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    EXPECT_TRUE(clock.sleeps().empty()) << "no wait for a process that is gone";
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 30);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});
}

namespace {

// Stamps the file at path as last changed age before now by the system's
// clock, the one the lock file's age is measured on.
void setModifiedAgo(const QString& path, std::chrono::milliseconds age)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(-age.count()), QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(ConfigLockTest, AnEmptyLockFileIsTakenOverOnceOlderThanASecondUnlessAProgramHoldsIt)
{
    // A program killed between making config.xml.lock and writing its
    // identity into it leaves the lock file empty.
    struct Case {
        const char* name;
        bool empty;                    // else a living program's lock (this process's)
        std::chrono::milliseconds age; // of the lock file when the change starts
        bool lockedOpen;               // a program holds the file open and locked
        bool saved;
    };
    const Case cases[] = {
        {"empty for two seconds", true, 2000ms, false, true},
        {"empty for a minute", true, 60000ms, false, true},
        {"empty for two seconds, held by a program about to write its name", true, 2000ms, true, false},
        {"a living program's, two seconds old", false, 2000ms, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = configBytes();
        clock.clearRecords();
        QLockFile living(lockPath());
        QFile held(lockPath());
        if (c.empty) {
            writeBytes(lockPath(), QByteArray());
        } else {
            ASSERT_TRUE(living.tryLock());
        }
        if (c.lockedOpen) {
            ASSERT_TRUE(held.open(QIODevice::ReadOnly));
            ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        }
        setModifiedAgo(lockPath(), c.age);

        if (!c.saved) {
            prompter.expect(QStringLiteral("Another program is changing the file"));
        }
        EXPECT_EQ(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")), c.saved);
        if (c.saved) {
            EXPECT_TRUE(clock.sleeps().empty()) << "no wait for a lock file that nobody fills";
            EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 30);
            EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});
            ASSERT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("60")));
        } else {
            EXPECT_GE(clock.elapsed(), FileLock::kDefaultTimeout);
            EXPECT_EQ(configBytes(), before);
            EXPECT_TRUE(QFileInfo::exists(lockPath()));
        }
        held.close();
        living.unlock();
        QFile::remove(lockPath());
    }
}

TEST_F(ConfigLockTest, AnEmptyLockFileIsWaitedForWhileYoungAndTakenOverOnceItIsOld)
{
    writeBytes(lockPath(), QByteArray()); // its program may be writing its name into it right now
    setModifiedAgo(lockPath(), 0ms);
    // The wait runs on virtual time; the file ages by the system's clock:
    // a second into the wait it is made as old as it would be then.
    bool aged = false;
    clock.setOnAdvance([&](std::chrono::milliseconds) {
        if (!aged && clock.elapsed() >= FileLock::kEmptyStaleAfter) {
            setModifiedAgo(lockPath(), FileLock::kEmptyStaleAfter + 100ms);
            aged = true;
        }
    });

    EXPECT_TRUE(store().ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")));
    EXPECT_TRUE(aged) << "a young empty lock file is not taken over at once";
    EXPECT_LT(clock.elapsed(), FileLock::kDefaultTimeout) << "taken over within the wait";
    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 30);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});
}

namespace {

// Records the messages of a store run in a child process.
class RecordingPrompter final : public vantrel::services::Prompter {
public:
    vantrel::services::MessageResult message(const QString& text, const QString&, vantrel::services::MessageButtons,
                                             vantrel::services::MessageIcon) override
    {
        texts << text;
        return vantrel::services::MessageResult::Ok;
    }
    QStringList texts;
};

} // namespace

TEST_F(ConfigLockTest, AFolderWhereNoLockFileCanBeMadeIsReadButNeverChanged)
{
    const QByteArray before = configBytes();
    ASSERT_TRUE(
        QFile::setPermissions(configPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(dir.path(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Each check that fails sets its bit of the result.
    const auto useTheStore = [&]() -> int {
        RecordingPrompter messages;
        ConfigStore readOnly(ProgramFolder(dir.path()), messages);
        int failed = 0;
        failed |= readOnly.litConf(QStringLiteral("OF_ETE_HIVER")).toNumber() == 60 ? 0 : 1;
        failed |= !readOnly.ecritConfiguration(QStringLiteral("Absent"), QStringLiteral("x")) && messages.texts.empty()
            ? 0
            : 2; // nothing to change: nothing to report
        failed |= !readOnly.ecritConf(QStringLiteral("OF_ETE_HIVER"), QStringLiteral("30")) ? 0 : 4;
        failed |= messages.texts.size() == 1
                && messages.texts.front().contains(QStringLiteral("may not create files in the folder"))
                && messages.texts.front().contains(configPath())
            ? 0
            : 8;
        return failed;
    };
    int failed = 0;
    if (geteuid() != 0) {
        failed = useTheStore();
    } else {
        // Root may write anywhere: the store runs as another user.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            _exit(setgid(65534) == 0 && setuid(65534) == 0 ? useTheStore() : 16);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        failed = WEXITSTATUS(status);
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(failed, 0) << "1 read, 2 no-op change, 4 refused change, 8 its message, 16 no other user";
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("config.xml")});
}

TEST_F(ConfigLockTest, AFileBeingReplacedIsReadOnceTheLockIsFree)
{
    // Another program holds the lock while its new file is not yet in
    // place; it puts it there and lets the lock go while this one waits.
    QByteArray replaced = configBytes();
    replaced.replace("OF_ETE_HIVER=\"60\"", "OF_ETE_HIVER=\"45\"");
    QLockFile other(lockPath());
    ASSERT_TRUE(other.tryLock());
    ASSERT_TRUE(QFile::remove(configPath()));
    bool done = false;
    clock.setOnAdvance([&](std::chrono::milliseconds) {
        if (!done) {
            writeBytes(configPath(), replaced);
            other.unlock();
            done = true;
        }
    });

    EXPECT_EQ(store().litConf(QStringLiteral("OF_ETE_HIVER")).toNumber(), 45) << "no \"does not exist\"";
    EXPECT_TRUE(done);
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(ConfigLockTest, ASaveOfADocumentReadBeforeAnotherProgramsChangeIsRefused)
{
    auto document = loadedBeforeAnotherChange();
    ASSERT_TRUE(document);
    xml::setText(document->root().child("Langue"), QStringLiteral("Français"));

    prompter.expect(QStringLiteral("Another program changed or removed the file"));
    EXPECT_FALSE(store().save(*document));
    EXPECT_TRUE(prompter.shown().back().text.contains(configPath()));
    EXPECT_EQ(store().litConf(QStringLiteral("OF_MOIS_ETE")).toNumber(), 4) << "the other change is kept";
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(), QStringLiteral("English"));

    // A document loaded afresh saves, and saves again after its own save.
    document = store().load();
    ASSERT_TRUE(document);
    xml::setText(document->root().child("Langue"), QStringLiteral("Français"));
    EXPECT_TRUE(store().save(*document));
    xml::setText(document->root().child("Langue"), QStringLiteral("Deutsch"));
    EXPECT_TRUE(store().save(*document));
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(), QStringLiteral("Deutsch"));
    EXPECT_EQ(store().litConf(QStringLiteral("OF_MOIS_ETE")).toNumber(), 4);
}

TEST_F(ConfigLockTest, AChangeFromAnEarlierDocumentWorksOnTheFileAsItIsNow)
{
    auto early = loadedBeforeAnotherChange();
    ASSERT_TRUE(early);
    int edits = 0;
    EXPECT_TRUE(store().change(std::move(*early), [&](XmlDocument& current) {
        ++edits;
        EXPECT_EQ(std::string(current.root().child("Conf").attribute("OF_MOIS_ETE").value()), "4");
        xml::setText(current.root().child("Langue"), QStringLiteral("Français"));
        return true;
    }));
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(store().litConf(QStringLiteral("OF_MOIS_ETE")).toNumber(), 4);
    EXPECT_EQ(store().litConfiguration(QStringLiteral("Langue")).toString(), QStringLiteral("Français"));

    // An edit that asks for no save writes nothing and is not a success.
    const QByteArray before = configBytes();
    const int saves = writer->saves;
    EXPECT_FALSE(store().change(QString(), [](XmlDocument&) { return false; }));
    EXPECT_EQ(configBytes(), before);
    EXPECT_EQ(writer->saves, saves);
}
