// The start of Vantrel as the user meets it, offscreen over simulated
// devices: the start-up sequence and its frames, the splash picture, the
// maintenance frame, the language change, the delay field's range guard and
// the connect menu.

#include "tests/mainwindow/window/MainScreenFixture.h"

#include "mainwindow/report/ProductionWindow.h"
#include "programming/window/Programmation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gmock/gmock.h>

namespace vantrel::test {
namespace {

using ::testing::ElementsAre;

// A config.xml that holds a program of two conditions and its own
// daylight-saving settings (off, shift 30, April and November).
void withProgramAndSettings(QByteArray& config)
{
    // QByteArray::replace changes nothing when the searched text is absent, so both replacements
    // rely on config.xml holding exactly these texts. MASTER does not count as a condition: three
    // elements go in, and conditions().count() gives 2.
    config.replace("<CONDITIONS/>",
                   "<CONDITIONS><Condition NOM=\"MASTER\" SORTIE=\"0\" JOUR=\"5\"/>"
                   "<Condition NOM=\"first\" SORTIE=\"0\" JOUR=\"5\"/><Condition NOM=\"second\" JOUR=\"0\"/>"
                   "</CONDITIONS>");
    config.replace("DAYLIGHT_SAVING=\"1\" OF_ETE_HIVER=\"60\" OF_MOIS_ETE=\"3\" OF_MOIS_HIVER=\"10\"",
                   "DAYLIGHT_SAVING=\"0\" OF_ETE_HIVER=\"30\" OF_MOIS_ETE=\"4\" OF_MOIS_HIVER=\"11\"");
}

// A device whose firmware must be updated: the device choice lists it with
// a translated warning.
sim::DeviceSetup oldFirmware(std::int32_t id)
{
    sim::DeviceSetup setup = device(id);
    setup.firmware = sim::FirmwareVersion{2, 5, 0};
    return setup;
}

// Drives the start from the device choice onwards. choose() and cancel() only prepare what happens
// once the dialog opens, so they come before startUp() or the menu action. frames() then tells
// which requests were sent since they were last taken.
class StartUpTest : public MainScreenTest {
protected:
    void choose(int row)
    {
        // row is captured by value because the handler runs after choose() has returned.
        onDialog([row](mainwindow::ConnectDialog& dialog) { clickRow(dialog, row); });
    }
    void cancel()
    {
        onDialog([](mainwindow::ConnectDialog& dialog) { dialog.exitEtalonnage()->click(); });
    }

    // The command codes (and EEPROM addresses) of the frames sent.
    std::vector<std::string> frames()
    {
        // takeRequests() empties the record, so a call covers only the traffic since the previous
        // one. Tests also call it alone to drop frames that do not concern them.
        std::vector<std::string> codes;
        for (const std::string& line : bus->takeRequests()) {
            // The search from position 2 finds the space in front of the command code. In "x 1 FE
            // 27" that is position 3, so the code is read at 4 and the address at 7; hex 27
            // becomes 39, giving "FE 39". Only FE frames get an address.
            std::string code = line.substr(line.find(' ', 2) + 1, 2);
            if (code == "FE")
                code += " " + std::to_string(std::stoi(line.substr(line.find(' ', 2) + 4, 2), nullptr, 16));
            codes.push_back(code);
        }
        return codes;
    }

    // Reads the item's data, not its text or row, so the result holds in both languages. With no
    // current item, currentData() is invalid and toInt() gives 0.
    int selectedCode(const char* name, int index)
    {
        auto* combo = control<QComboBox>(name, index);
        return combo->currentData().toInt();
    }
};

// The checks in the handler run while startUp() is still inside the device choice, which splits
// the start in two: the state from config.xml is examined there, the state from the device after
// startUp() returns.
TEST_F(StartUpTest, TheStartLoadsConfigXmlThenChoosesThenReadsTheDeviceWhole)
{
    open({device(1)}, false, withProgramAndSettings);
    std::vector<std::string> beforeChoice;
    onDialog([&](mainwindow::ConnectDialog& dialog) {
        // Everything from config.xml is in place when the device choice opens.
        EXPECT_EQ(window->conditions().count(), 2);
        // DAYLIGHT_SAVING="0" unticks the box, and an unticked box disables the rule lists. Their
        // values are loaded all the same: the months 4 and 11 are in place.
        EXPECT_FALSE(control<QCheckBox>("EnableDaylightSaving")->isChecked());
        EXPECT_FALSE(control<QComboBox>("Mois", 0)->isEnabled());
        EXPECT_EQ(control<QLineEdit>("DaylightAdjustment")->text(), "30");
        EXPECT_EQ(selectedCode("Mois", 0), 4);
        EXPECT_EQ(selectedCode("Mois", 1), 11);
        EXPECT_EQ(control<QComboBox>("ListeLangues")->currentText(), "English");
        beforeChoice = frames();
        clickRow(dialog, 0);
    });
    window->startUp();
    // Only the device choice's own probes (the old and the current version
    // request, the serial number) came before the dialog closed.
    EXPECT_THAT(beforeChoice, ElementsAre("F0", "F0", "FE 16", "FE 17", "FE 18", "FE 19"));
    const auto read = frames();
    ASSERT_GE(read.size(), 40U);
    EXPECT_THAT(std::vector<std::string>(read.begin(), read.begin() + 6),
                ElementsAre("FE 16", "FE 17", "FE 18", "FE 19", "FE 39", "F0"));
    EXPECT_EQ(read.back(), "F1");
    // The device's settings replaced those of config.xml.
    EXPECT_EQ(control<QLabel>("NumeroSerie")->text(), "240001");
    EXPECT_EQ(control<QLabel>("Version")->text(), "(12) 2.71");
    EXPECT_TRUE(control<QPushButton>("Lire")->isEnabled());
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(prompter.count(), 0U);
}

// Without a choice nothing overwrites what config.xml gave. The same window then connects from the
// menu, so a cancelled start does not prevent a later read.
TEST_F(StartUpTest, ACancelledChoiceReadsNothingAndKeepsWhatConfigXmlGave)
{
    open({device(1)}, false, withProgramAndSettings);
    cancel();
    window->startUp();
    bus->takeRequests();
    EXPECT_EQ(control<QLabel>("NumeroSerie")->text(), "--");
    EXPECT_EQ(control<QLineEdit>("DaylightAdjustment")->text(), "30");
    EXPECT_EQ(window->conditions().count(), 2);

    // The connect menu, cancelled again, reads nothing either.
    cancel();
    control<QAction>("MnuConnect")->trigger();
    const auto sent = frames();
    // Opening the dialog may send probes again, so the list need not be empty. FE 39 belongs to
    // the whole read and not to the probes, which makes it the mark of a read.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "FE 39"), 0) << "a read followed a cancelled choice";

    // Chosen from the menu, the device is read whole.
    choose(0);
    control<QAction>("MnuConnect")->trigger();
    EXPECT_EQ(control<QLabel>("NumeroSerie")->text(), "240001");
}

TEST_F(StartUpTest, TheEditorFromItsMenuWorksOnTheProgramTheWindowHolds)
{
    open({device(1)}, false, withProgramAndSettings);
    choose(0);
    window->startUp();
    const int held = window->conditions().count();
    ASSERT_GT(held, 0) << "the device's program, read at the start";
    int runs = 0;
    // The runner is called inside trigger(), while the captured locals are alive. An ASSERT in it
    // leaves only the runner; the checks after trigger() still execute.
    window->setProgrammationRunner([&](programming::window::Programmation& editor) {
        ++runs;
        auto* list = editor.findChild<QListWidget*>(QStringLiteral("ListeConditions"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), held);
        // A list takes mouse input on its viewport, and visualItemRect() gives viewport
        // coordinates, so the click must go there to select the first condition, the one
        // DetruireCondition then removes.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("DetruireCondition")), Qt::LeftButton);
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("SortirProgrammation")), Qt::LeftButton);
    });
    control<QAction>("mnuPLC")->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(window->conditions().count(), held - 1) << "the window holds the program the editor left";
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(StartUpTest, TheSplashShowsOnceAfterTheStartUnlessConfigXmlTurnsItOff)
{
    struct Case {
        const char* name;
        const char* element; // what replaces <Splash>true</Splash>
        int shown;
    };
    for (const Case& c : {Case{"false", "<Splash>false</Splash>", 0}, Case{"absent", "", 1},
                          Case{"true", "<Splash>true</Splash>", 1}}) {
        SCOPED_TRACE(c.name);
        // The window of the previous case goes before a new one is opened. The splash counter
        // outlives the window, so it is set back by hand.
        window.reset();
        splashes = 0;
        open({device(1)}, false,
             [&c](QByteArray& config) { config.replace("<Splash>true</Splash>", QByteArray(c.element)); });
        // -1 is no possible count: if the handler never ran, the comparison with 0 below fails
        // instead of passing unnoticed.
        int shownDuringStart = -1;
        onDialog([&](mainwindow::ConnectDialog& dialog) {
            shownDuringStart = splashes;
            clickRow(dialog, 0);
        });
        window->startUp();
        EXPECT_EQ(shownDuringStart, 0) << "the splash came before the device choice and the read";
        EXPECT_EQ(splashes, c.shown);
        // Activation arrives as an event, so processEvents() is needed for it to reach the window
        // before the counter is checked again.
        window->activateWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(splashes, c.shown) << "a second activation showed it again";
    }
}

TEST_F(StartUpTest, TheMaintenanceFrameFollowsConfigXml)
{
    struct Case {
        const char* element;
        bool shown;
    };
    for (const Case& c : {Case{"", false}, Case{"<Maintenance>false</Maintenance>", false},
                          Case{"<Maintenance>true</Maintenance>", true}, Case{"<Maintenance>1</Maintenance>", true}}) {
        SCOPED_TRACE(c.element);
        window.reset();
        open({device(1)}, false,
             [&c](QByteArray& config) { config.replace("<Maintenance>false</Maintenance>", QByteArray(c.element)); });
        cancel();
        window->startUp();
        // isHidden() tells the frame's own state; isVisible() would also be false whenever a
        // parent is not shown.
        EXPECT_EQ(!control<QGroupBox>("FrameMaintenance")->isHidden(), c.shown);
    }
}

TEST_F(StartUpTest, ALanguageChangeRetranslatesAndKeepsTheChosenRules)
{
    open({device(1)});
    choose(0);
    window->startUp();
    control<QComboBox>("Mois", 0)->setCurrentIndex(5); // June, chosen by the user
    control<QComboBox>("Heure", 1)->setCurrentIndex(20);
    control<QCheckBox>("EnableDaylightSaving")->setChecked(false);
    bus->takeRequests();
    const QByteArray before = configBytes();

    auto* languages = control<QComboBox>("ListeLangues");
    languages->setCurrentIndex(languages->findText(QStringLiteral("Français")));
    EXPECT_EQ(control<QLabel>("Labelctn", 1)->text(), "Erreurs CRC");
    EXPECT_EQ(control<QComboBox>("Mois", 0)->currentText(), "Juin");
    EXPECT_EQ(selectedCode("Heure", 1), 20);
    EXPECT_EQ(control<QComboBox>("Jour", 0)->itemText(0), "Lundi");
    EXPECT_FALSE(control<QCheckBox>("EnableDaylightSaving")->isChecked());
    EXPECT_FALSE(control<QComboBox>("Mois", 0)->isEnabled()); // the inputs still follow the box
    EXPECT_EQ(store->litConfiguration(QStringLiteral("Langue")).toString(), "Français");
    // Only Langue changed in config.xml, and nothing went to the device.
    QByteArray english = configBytes();
    // Undoing the single expected edit and comparing all bytes catches a change anywhere else in
    // the file.
    english.replace("<Langue>Français</Langue>", "<Langue>English</Langue>");
    EXPECT_EQ(english, before);
    EXPECT_TRUE(frames().empty());
}

TEST_F(StartUpTest, TheDevicesRulesSurviveALanguageChangeIntoTheReportAndConfigXml)
{
    // Shift 45; summer: April, first week, Wednesday (1 x 16 + 3), 1 h;
    // winter: November, second week, Saturday (2 x 16 + 6), 4 h. None of
    // them is a default of the lists. The output is open.
    sim::DeviceSetup setup = device(1);
    // The seven bytes fill addresses 26 to 32: the shift, then for each season the packed week and
    // day, the month and the hour. 0x13 is week 1, day 3, and 0x26 is week 2, day 6.
    std::uint16_t at = 26;
    for (const std::uint8_t b : std::initializer_list<std::uint8_t>{45, 0x13, 4, 1, 0x26, 11, 4})
        setup.eepromBytes.emplace_back(at++, b);
    setup.output = 1;
    open({setup}, true);
    choose(0);
    window->startUp();
    const std::vector<int> device{4, 1, 3, 1, 11, 2, 6, 4};
    const auto rules = [this] {
        std::vector<int> codes;
        for (int i = 0; i < 2; ++i) {
            for (const char* list : {"Mois", "Semaine", "Jour", "Heure"})
                codes.push_back(selectedCode(list, i));
        }
        return codes;
    };
    // Without this starting point the comparison after the language change would prove little: the
    // lists could hold the same wrong codes before and after.
    ASSERT_EQ(rules(), device);
    ASSERT_EQ(control<QComboBox>("ValeurSortieLogique")->currentIndex(), 1);
    bus->takeRequests();

    auto* languages = control<QComboBox>("ListeLangues");
    languages->setCurrentIndex(languages->findText(QStringLiteral("Français")));
    EXPECT_EQ(rules(), device);
    EXPECT_EQ(control<QComboBox>("Mois", 0)->currentText(), "Avril");
    EXPECT_EQ(control<QComboBox>("Jour", 1)->currentText(), "Samedi");
    EXPECT_TRUE(control<QCheckBox>("EnableDaylightSaving")->isChecked());
    EXPECT_EQ(control<QLineEdit>("DaylightAdjustment")->text(), "45");
    EXPECT_EQ(control<QComboBox>("ValeurSortieLogique")->currentText(), "Ouverte");
    EXPECT_TRUE(frames().empty()) << "the change of language talked to the device";

    const QString path = folder.filePath(QStringLiteral("fr.log"));
    fileDialogs.saveAnswers = {path};
    window->setReportRunner([](mainwindow::ProductionWindow& report) { report.printReport()->click(); });
    control<QAction>("mnurapport")->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The report is written in Latin-1 while the literals below are UTF-8, so each side is decoded
    // in its own encoding before the accented words are compared.
    const QString report = QString::fromLatin1(file.readAll());
    // Each text starts and ends with a line break, so whole lines are matched: "Heure : 1" cannot
    // be satisfied by "Heure : 10".
    for (const char* line : {"\r\nMois : Avril\r\nSemaine : Première\r\nJour : Mercredi\r\nHeure : 1\r\n",
                             "\r\nMois : Novembre\r\nSemaine : Deuxième\r\nJour : Samedi\r\nHeure : 4\r\n",
                             "\r\nDécalage heure d'été (mn) : 45\r\n"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(line))) << line << "\n" << report.toStdString();

    control<QPushButton>("Sortir")->click();
    const auto conf = [this](const char* attribute) {
        return store->litConf(QString::fromLatin1(attribute)).toString().toStdString();
    };
    EXPECT_EQ(conf("DAYLIGHT_SAVING"), "1");
    EXPECT_EQ(conf("OF_ETE_HIVER"), "45");
    EXPECT_EQ(conf("OF_MOIS_ETE"), "4");
    EXPECT_EQ(conf("OF_MOIS_HIVER"), "11");
    EXPECT_EQ(conf("OF_HEURE_ETE"), "1");
    EXPECT_EQ(conf("OF_HEURE_HIVER"), "4");
    // config.xml packs week and day into one number as the EEPROM does: 1 x 16 + 3 = 19 here, 2 x
    // 16 + 6 = 38 for winter.
    EXPECT_EQ(conf("OF_JOUR_ETE"), "19");
    EXPECT_EQ(conf("OF_JOUR_HIVER"), "38");
    EXPECT_EQ(prompter.count(), 0U);
}

// A language the list lacks, or an empty Langue, falls back to English, and config.xml then holds
// the name as the list spells it. A missing element stays missing.
TEST_F(StartUpTest, TheStartIsInTheLanguageThatLangueHoldsWhenTheListHasIt)
{
    struct Case {
        const char* name;
        const char* element; // what replaces <Langue>English</Langue>
        const char* language;
        const char* langueAfter; // nullptr: no Langue element
    };
    // Langue in other letter case, or with blanks around it, names the
    // language as the translation looks it up; the list's spelling is kept.
    for (const Case& c :
         {Case{"French", "<Langue>Français</Langue>", "Français", "Français"},
          Case{"other case", "<Langue> FRANÇAIS\n</Langue>", "Français", "Français"},
          Case{"English", "<Langue>English</Langue>", "English", "English"},
          Case{"not in the file", "<Langue>Deutsch</Langue>", "English", "English"},
          Case{"empty", "<Langue></Langue>", "English", "English"}, Case{"absent", "", "English", nullptr}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        open({oldFirmware(3)}, false,
             [&c](QByteArray& config) { config.replace("<Langue>English</Langue>", QByteArray(c.element)); });
        const bool french = QString::fromUtf8(c.language) == QStringLiteral("Français");
        int dialogs = 0;
        onDialog([&](mainwindow::ConnectDialog& dialog) {
            // Counted because the checks below live in the handler: if the dialog never opened,
            // none would run and none would fail.
            ++dialogs;
            // Everything is in that language before the device choice opens.
            EXPECT_EQ(control<QComboBox>("ListeLangues")->currentText(), QString::fromUtf8(c.language));
            EXPECT_EQ(control<QPushButton>("Lire")->text(), french ? "Lire les paramètres" : "Read settings");
            EXPECT_EQ(control<QComboBox>("Mois", 0)->currentText(), french ? "Mars" : "March");
            EXPECT_EQ(control<QComboBox>("ValeurSortieLogique")->itemText(0), french ? "Fermée" : "Closed");
            ASSERT_EQ(dialogRows.size(), 1U);
            EXPECT_TRUE(dialogRows[0].startsWith(french ? QStringLiteral("Attention : le firmware doit passer")
                                                        : QStringLiteral("Warning: firmware V2.70")))
                << dialogRows[0].toStdString();
            dialog.exitEtalonnage()->click();
        });
        window->startUp();
        EXPECT_EQ(dialogs, 1);
        const core::config::ConfigValue langue = store->litConfiguration(QStringLiteral("Langue"));
        // litConfiguration() gives a boolean value when the element does not exist, so isBoolean()
        // is the test for a Langue that the start did not create.
        if (c.langueAfter != nullptr)
            EXPECT_EQ(langue.toString(), QString::fromUtf8(c.langueAfter));
        else
            EXPECT_TRUE(langue.isBoolean()) << "Langue was made";
    }
}

TEST_F(StartUpTest, EveryToolTipIsClearedAtTheStart)
{
    open({device(1)}, true);
    // One tip is set by hand so that the loop below has something to find if the start does not
    // clear it.
    control<QPushButton>("Seuilbatterie")->setToolTip(QStringLiteral("Seuil mini batterie"));
    cancel();
    window->startUp();
    for (QWidget* widget : window->findChildren<QWidget*>())
        EXPECT_TRUE(widget->toolTip().isEmpty()) << widget->objectName().toStdString();
}

// When editing ends, a number below 2 becomes 2 and one above 65535 becomes 65535; letters and an
// empty field become 2 as well. 2.5 lies in the range and stays as typed, not rounded.
TEST_F(StartUpTest, TheDelayFieldKeepsItsRangeOnceTheUserHasTyped)
{
    open({device(1)});
    cancel();
    window->startUp();
    auto* delay = control<QLineEdit>("ValeurManualAction");
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"15", "15"}, Case{"1", "2"}, Case{"70000", "65535"}, Case{"abc", "2"}, Case{"", "2"},
                          Case{"65535", "65535"}, Case{"2.5", "2.5"}}) {
        SCOPED_TRACE(c.typed);
        // The cases share one field, so the former text is selected and deleted first. Key events
        // are used because QLineEdit emits textEdited for typed changes and not for setText(). The
        // empty case sends nothing beyond the Backspace.
        delay->setFocus();
        delay->selectAll();
        QTest::keyClick(delay, Qt::Key_Backspace);
        QTest::keyClicks(delay, QString::fromLatin1(c.typed));
        // Values out of range must stand while typing goes on: a guard acting on each key would
        // turn the "1" of "15" into 2 before the 5 arrives.
        EXPECT_EQ(delay->text(), QString::fromLatin1(c.typed)) << "the guard ran while the user typed";
        QTest::keyClick(delay, Qt::Key_Return); // editing ends
        EXPECT_EQ(delay->text(), QString::fromLatin1(c.shown));
    }
}

} // namespace
} // namespace vantrel::test
