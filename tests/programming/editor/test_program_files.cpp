// Program files of the editor: a program saved and read back under
// another name, config.xml never the target of a save or a delete, a file
// that cannot be imported (or a config.xml that cannot take its program)
// or a save that fails leaving everything as it was, a file too long for
// the device read with a warning, and the deletion with its question.

#include "tests/programming/editor/EditorFixture.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::programming {
namespace {

using ::testing::ElementsAre;

// Each test starts with the editor open on a program of two conditions already stored in
// config.xml. A test queues the file it wants chosen and the message it expects before it calls a
// click handler, because the handler consults both while it runs. It then compares the places
// where a program or its name lives: config.xml, the editor's memory, the list on screen and the
// name label.
class ProgramFilesTest : public test::EditorFixture {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, and gtest calls just the override, so the base
        // part has to be run by hand and before the helpers below are used.
        EditorFixture::SetUp();
        Conditions program;
        program.add(committed(QStringLiteral("A-1"), 1, 6, 0, 0, 1));
        program.add(committed(QStringLiteral("B-2"), 2, 7, 15, 30, 0));
        storeProgram(program);
        // Taken from config.xml and not from the local program, so later comparisons set one
        // stored form against another.
        saved = inConfig();
        state.timeOut = true; // the stored default state only
        open();
    }

    // Asks the store on each call, so a test can tell the stored name from the text of the
    // nomFichier label, which is checked separately.
    QString nomProgramme() { return store().litConfiguration(QStringLiteral("NomProgramme")).toString(); }

    // The two conditions as first stored; a refused import must leave the editor holding exactly
    // these, and a successful reading back must restore them.
    std::vector<Condition> saved;
};

TEST_F(ProgramFilesTest, AProgramSavedThenReadBackUnderAnotherNameComesBackWhole)
{
    // State 1 goes into the saved file, and the test later sets state 0 in config.xml. The 1 found
    // at the end can then have come from the file alone.
    valeurLogiqueDefaut.setSelectedIndex(1); // Open, stored at once
    const QString first = path(QStringLiteral("site.prg"));
    fileDialogs.saveAnswers.push_back(first);
    editor->fichiers().enregistrerProgClick();
    EXPECT_EQ(nomFichier.text(), QStringLiteral("site.prg"));
    EXPECT_EQ(nomProgramme(), QStringLiteral("site.prg"));
    const auto& asked = fileDialogs.asked.back();
    EXPECT_EQ(asked.filter, QStringLiteral("Prg (*.prg)"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("prg"));
    EXPECT_EQ(asked.folder, dir.path());
    // Compared byte for byte, so the whole configuration counts and not just its conditions. The
    // check has to come before the next steps, which change config.xml.
    EXPECT_EQ(core::config::testing::readBytes(first), configBytes()) << "a copy of config.xml";

    // Another program, and another default state, replace it in config.xml.
    editor->ajouterClick();
    // The commit is what brings config.xml from two conditions to three. Reading the file must
    // take it back to two, which shows that a program read replaces the present one and is not
    // added to it.
    commitDay(1, QTime(12, 0, 0), 0);
    valeurLogiqueDefaut.setSelectedIndex(0);
    ASSERT_EQ(inConfig().size(), 3U);

    // The file, under another name, brings its program and state back.
    const QString second = path(QStringLiteral("copy.prg"));
    // QFile::copy never overwrites and returns false if the target exists, hence the assertion.
    // The new name shows that the label follows the file chosen, not the name used when saving.
    ASSERT_TRUE(QFile::copy(first, second));
    fileDialogs.openAnswers.push_back(second);
    editor->fichiers().lireProgClick();
    EXPECT_EQ(inConfig(), saved);
    EXPECT_EQ(held(), saved);
    EXPECT_EQ(listeConditions.count(), 2);
    EXPECT_EQ(frameSortie.text(), QStringLiteral("B-2")) << "the last condition stays shown";
    EXPECT_EQ(valeurLogiqueDefaut.selectedIndex(), 1);
    EXPECT_EQ(storedState(QStringLiteral("English")), QStringLiteral("1"));
    EXPECT_EQ(nomFichier.text(), QStringLiteral("copy.prg")) << "the name of the file read";
    EXPECT_EQ(nomProgramme(), QStringLiteral("copy.prg"));
}

// A condition just added stays out of the file until it is committed: the first save holds the two
// stored conditions, and the save after modifierConditionClick holds three.
TEST_F(ProgramFilesTest, SavingJustAfterAddingWritesTheProgramAsLastCommitted)
{
    editor->ajouterClick();
    fileDialogs.saveAnswers.push_back(path(QStringLiteral("a.prg")));
    editor->fichiers().enregistrerProgClick();
    Conditions inFile;
    // The count is read from the saved file through its path, so it does not depend on what the
    // editor or config.xml holds at that moment.
    ASSERT_TRUE(programs().litConditions(inFile, nullptr, path(QStringLiteral("a.prg"))));
    EXPECT_EQ(inFile.count(), 2);
    // Saving onto the file again replaces it without a question.
    editor->modifierConditionClick();
    fileDialogs.saveAnswers.push_back(path(QStringLiteral("a.prg")));
    editor->fichiers().enregistrerProgClick();
    Conditions again;
    ASSERT_TRUE(programs().litConditions(again, nullptr, path(QStringLiteral("a.prg"))));
    EXPECT_EQ(again.count(), 3);
}

// The same file is reached in three ways: by its plain path, through a symbolic link and through a
// path with "..". Comparing the text of the paths would recognise the first alone.
TEST_F(ProgramFilesTest, ConfigXmlIsNeverTheTargetOfASaveOrADelete)
{
    const QString symlink = path(QStringLiteral("link.prg"));
    ASSERT_TRUE(QFile::link(configPath(), symlink));
    // The folder has to exist, because on Unix systems "sub/.." is resolved through it and the
    // roundabout path would otherwise lead nowhere.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString roundabout = dir.path() + QStringLiteral("/sub/../config.xml");
    const QByteArray before = configBytes();
    for (const QString& target : {configPath(), symlink, roundabout}) {
        SCOPED_TRACE(target.toStdString());
        fileDialogs.saveAnswers.push_back(target);
        prompter.expect(QStringLiteral("is the configuration file of Vantrel"));
        editor->fichiers().enregistrerProgClick();
        fileDialogs.openAnswers.push_back(target);
        prompter.expect(QStringLiteral("is the configuration file of Vantrel"));
        editor->fichiers().detruireProgClick();
    }
    EXPECT_EQ(configBytes(), before);
    // Three targets, each refused once for saving and once for deleting, make six refusals, and
    // none of them may put a name in the label.
    EXPECT_EQ(nomFichier.text(), QString());
}

TEST_F(ProgramFilesTest, AFileThatCannotBeImportedLeavesEverythingAsItWas)
{
    // The name is stored before the reference bytes are taken, so this write is not mistaken for a
    // change made by an import. The label is set by hand because the editor was already opened in
    // SetUp.
    ASSERT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("kept.prg")));
    nomFichier.setText(QStringLiteral("kept.prg"));
    QByteArray noProgram = configBytes();
    // Both tags are renamed, which keeps the XML well formed: the case then tests the absent
    // section and not a parsing error.
    noProgram.replace("<CONDITIONS>", "<OTHER>").replace("</CONDITIONS>", "</OTHER>");
    QByteArray fractional = configBytes();
    // QByteArray::replace does nothing when the text is not found, so this case depends on
    // config.xml holding a default state of 0. The value 0.5 is neither 0 nor 1.
    fractional.replace("<DEFAUT>0</DEFAUT>", "<DEFAUT>0.5</DEFAUT>");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"not XML", "this is no program", "broken.prg"},
        {"another root", "<Settings><CONDITIONS/></Settings>", "broken.prg"},
        {"no program", noProgram, "holds no output program"},
        {"a fractional default state", fractional, "The default state stored in"},
    };
    const QByteArray before = configBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("broken.prg"));
        core::config::testing::writeBytes(file, c.bytes);
        fileDialogs.openAnswers.push_back(file);
        prompter.expect(QString::fromUtf8(c.message));
        editor->fichiers().lireProgClick();
        EXPECT_EQ(configBytes(), before);
        EXPECT_EQ(held(), saved);
        EXPECT_EQ(listeConditions.count(), 2);
        EXPECT_EQ(nomFichier.text(), QStringLiteral("kept.prg"));
    }
    // The last case has no file at all. It follows the same rule as the unreadable ones: a message
    // that names the file, and config.xml untouched.
    fileDialogs.openAnswers.push_back(path(QStringLiteral("missing.prg")));
    prompter.expect(QStringLiteral("missing.prg"));
    editor->fichiers().lireProgClick();
    EXPECT_EQ(configBytes(), before);
}

TEST_F(ProgramFilesTest, AFileThatHoldsMoreThanTheDeviceTakesIsReadAndSaysSoAtOnce)
{
    // The file begins as a copy of config.xml, so it has a CONDITIONS section for sauveConditions
    // to fill. The day mode is a parameter because it decides how many conditions the device can
    // take. EXPECT is used since gtest's ASSERT macros need a function returning void, and this
    // lambda returns the path.
    const auto fileWith = [this](const QString& name, int count, std::int16_t jour) {
        const QString file = path(name);
        core::config::testing::writeBytes(file, configBytes());
        Conditions program;
        for (int i = 1; i <= count; ++i)
            program.add(committed(QStringLiteral("C-%1").arg(i), jour, 6, 0, 0, 1));
        EXPECT_TRUE(programs().sauveConditions(program, file));
        return file;
    };

    // Fifteen conditions without a time part fill the device: no message.
    fileDialogs.openAnswers.push_back(fileWith(QStringLiteral("full.prg"), 15, 0));
    editor->fichiers().lireProgClick();
    EXPECT_EQ(held().size(), 15U);

    // 45 days: eight fit. The program is read whole, to be shortened here.
    const QString file = fileWith(QStringLiteral("long.prg"), 45, 3);
    fileDialogs.openAnswers.push_back(file);
    prompter.expect(file
                    + QStringLiteral(" holds 45 conditions, and the device has room for only the first 8 of them: "
                                     "delete conditions before the program is written to the device."));
    editor->fichiers().lireProgClick();
    // The limit of 8 appears in the message alone: the editor, the list and config.xml each
    // receive the 45 conditions, so nothing is cut off by reading.
    EXPECT_EQ(held().size(), 45U);
    EXPECT_EQ(listeConditions.count(), 45);
    EXPECT_EQ(inConfig().size(), 45U);
    EXPECT_EQ(nomFichier.text(), QStringLiteral("long.prg"));
}

TEST_F(ProgramFilesTest, AConfigXmlWithoutAConditionsSectionReadsNoProgramFile)
{
    ASSERT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("kept.prg")));
    nomFichier.setText(QStringLiteral("kept.prg"));
    const QByteArray withProgram = configBytes();
    QByteArray noProgram = withProgram;
    noProgram.replace("<CONDITIONS>", "<OTHER>").replace("</CONDITIONS>", "</OTHER>");
    // The section is removed after SetUp has opened the editor, so the program survives in the
    // editor's memory only. That is why held() can still equal saved below.
    writeConfig(noProgram);
    struct Case {
        const char* name;
        QByteArray file;
        QString message;
    };
    // In the second case both files lack the section, and the message expected is the one about
    // the file being read, not the one about config.xml.
    const Case cases[] = {
        {"a file with a program", withProgram,
         configPath() + QStringLiteral(" has no CONDITIONS section to take the output program of ")},
        {"a file without one either", noProgram, QStringLiteral("holds no output program: nothing was read.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("site.prg"));
        core::config::testing::writeBytes(file, c.file);
        fileDialogs.openAnswers.push_back(file);
        prompter.expect(c.message);
        editor->fichiers().lireProgClick();
        EXPECT_EQ(configBytes(), noProgram);
        EXPECT_EQ(held(), saved) << "the editor keeps its program";
        EXPECT_EQ(listeConditions.count(), 2);
        EXPECT_EQ(nomFichier.text(), QStringLiteral("kept.prg"));
    }
}

TEST_F(ProgramFilesTest, ASaveThatFailsLeavesTheNameAsItWas)
{
    ASSERT_TRUE(store().ecritConfiguration(QStringLiteral("NomProgramme"), QStringLiteral("kept.prg")));
    nomFichier.setText(QStringLiteral("kept.prg"));
    const QByteArray before = configBytes();
    // The folders on this path do not exist, which makes the write fail. The last check of the
    // test also shows that saving does not create them.
    fileDialogs.saveAnswers.push_back(path(QStringLiteral("no/such/folder/a.prg")));
    prompter.expect(QStringLiteral("The program could not be saved in"));
    editor->fichiers().enregistrerProgClick();
    EXPECT_EQ(nomFichier.text(), QStringLiteral("kept.prg"));
    EXPECT_EQ(configBytes(), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("no/such/folder/a.prg"))));
}

TEST_F(ProgramFilesTest, DeletingAsksFirstAndRemovesEvenAReadOnlyFile)
{
    const QString file = path(QStringLiteral("old.prg"));
    core::config::testing::writeBytes(file, configBytes());
    // On Windows a read-only file cannot be removed until it is made writable, while on Unix the
    // rights of the folder decide.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    // The label names the file about to be deleted, so the test can see it proposed in the dialog,
    // kept after No and emptied after Yes.
    nomFichier.setText(QStringLiteral("old.prg"));

    fileDialogs.openAnswers.push_back(file);
    prompter.expect(QStringLiteral("Voulez Détruire le fichier  ") + file + QStringLiteral(" ?"),
                    services::MessageResult::No);
    editor->fichiers().detruireProgClick();
    EXPECT_EQ(fileDialogs.asked.back().fileName, QStringLiteral("old.prg"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(prompter.shown().back().buttons, services::MessageButtons::YesNo);

    fileDialogs.openAnswers.push_back(file);
    prompter.expect(QStringLiteral("Voulez Détruire le fichier"), services::MessageResult::Yes);
    editor->fichiers().detruireProgClick();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(nomFichier.text(), QString());

    // Cancelled dialogs do nothing.
    const QByteArray before = configBytes();
    // No answer is queued for these three calls, which the file dialogs take as a cancellation.
    editor->fichiers().detruireProgClick();
    editor->fichiers().enregistrerProgClick();
    editor->fichiers().lireProgClick();
    EXPECT_EQ(configBytes(), before);
}

} // namespace
} // namespace vantrel::programming
