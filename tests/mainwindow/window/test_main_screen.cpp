// The main window: its controls as the rest of the program knows them,
// their captions in the language of the language list, and the procedures
// that show the version, the device clock and start a firmware update.

#include "core/dates/GestionDate.h"
#include "tests/mainwindow/window/MainScreenFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Adds to the fixture a start with a device already chosen, a change of language through the list,
// and a caption lookup that works for any kind of control.
class MainScreenControls : public MainScreenTest {
protected:
    // The order is fixed: the dialog runner is set on the window that open creates, and startUp is
    // what runs it. Row 0 is the device chosen, so with the default list that is device 1.
    void startWithDevice(bool maintenance = false, std::vector<sim::DeviceSetup> devices = {device(1)})
    {
        open(devices, maintenance);
        onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
        window->startUp();
    }

    // Works through the list itself, so the window has to react to the selection as it would for a
    // user. The text must match an entry exactly, since findText gives -1 for an unknown one and
    // that would clear the selection.
    void chooseLanguage(const QString& language)
    {
        auto* languages = control<QComboBox>("ListeLangues");
        languages->setCurrentIndex(languages->findText(language));
    }

    // The elements of a control array share one object name, so the name alone can match several
    // objects and the index picks among them; -1 stands for a control of its own. When nothing
    // matches, the test is marked as failed but goes on with an empty caption.
    QString captionOf(const char* name, int index = -1)
    {
        for (QObject* object : window->findChildren<QObject*>(QString::fromLatin1(name))) {
            if (ui::controlIndex(*object) == index)
                return ui::caption(*object);
        }
        ADD_FAILURE() << "no control " << name;
        return {};
    }
};

TEST_F(MainScreenControls, EveryControlHasItsNameAndDesignContents)
{
    // startUp is deliberately not called: it would choose a device and apply a language, and the
    // design captions checked below would be gone.
    open({device(1)});
    EXPECT_EQ(window->windowTitle(), "BRENVIK Vantrel");
    EXPECT_EQ(window->objectName(), "MainScreen");

    struct Named {
        const char* name;
        int count; // elements of a control array; 0 for a control of its own
    };
    // Names are compared exactly, with their mixed case and languages. A control that is renamed,
    // or an array that gets shorter, fails here.
    const std::vector<Named> controls{{"ListeLangues", 0},
                                      {"MnuMode", 0},
                                      {"mnurapport", 0},
                                      {"nmuBootLoad", 0},
                                      {"mnuPLC", 0},
                                      {"MnuConnect", 0},
                                      {"mnuAide", 0},
                                      {"mnuApropos", 0},
                                      {"Lire", 0},
                                      {"Ecrire", 0},
                                      {"SetTime", 0},
                                      {"Sortir", 0},
                                      {"FrameMaintenance", 0},
                                      {"ListeSorties", 0},
                                      {"NomSortie", 0},
                                      {"ValeurSortieLogique", 0},
                                      {"Activer", 0},
                                      {"ArretProgramme", 0},
                                      {"Labelctn", 5},
                                      {"ctn_text", 5},
                                      {"ValeurManualAction", 0},
                                      {"LabelManualActionDelayTime", 0},
                                      {"ProgressBar2", 0},
                                      {"test", 0},
                                      {"TimerEntree", 0},
                                      {"Continu", 0},
                                      {"Version", 0},
                                      {"Batterie", 0},
                                      {"ProgressBar3", 0},
                                      {"VMIN", 0},
                                      {"VMAX", 0},
                                      {"LabelBatterie", 0},
                                      {"NumeroSerie", 0},
                                      {"DateProgrammation", 0},
                                      {"txtCurrentTime", 0},
                                      {"Madate", 0},
                                      {"ValeurHorloge", 3},
                                      {"Ils", 0},
                                      {"MinBat", 0},
                                      {"Seuilbatterie", 0},
                                      {"ValeurNumeroSerie", 0},
                                      {"Programmer", 0},
                                      {"RazCtn", 0},
                                      {"CheckClockSpeed", 0},
                                      {"CommandCalibrationCLK", 0},
                                      {"ForceBoot", 0},
                                      {"DaylightFrame", 0},
                                      {"EnableDaylightSaving", 0},
                                      {"DaylightAdjustment", 0},
                                      {"FrameSummer", 0},
                                      {"FrameWinter", 0},
                                      {"Mois", 2},
                                      {"Semaine", 2},
                                      {"Jour", 2},
                                      {"Heure", 2}};
    for (const Named& c : controls) {
        if (c.count == 0) {
            // Looked up as a plain QObject because the table mixes widgets with actions and a
            // timer, which have no closer type in common.
            EXPECT_NE(ui::findControl<QObject>(*window, QString::fromLatin1(c.name)), nullptr) << c.name;
            continue;
        }
        // A count of 5 asks for the indexes 0 to 4. More elements than the table says would go
        // unnoticed.
        for (int i = 0; i < c.count; ++i)
            EXPECT_NE(ui::findControl<QObject>(*window, QString::fromLatin1(c.name), i), nullptr) << c.name << i;
    }

    // Design captions and contents, before any translation.
    const std::vector<std::pair<const char*, const char*>> captions{{"MnuMode", "Paramètres"},
                                                                    {"nmuBootLoad", "Changer de version"},
                                                                    {"MnuConnect", "Connect"},
                                                                    {"Lire", "Lire les paramètres"},
                                                                    {"Sortir", "Quitter l'application"},
                                                                    {"Continu", "Lecture en continue"},
                                                                    {"Version", "--"},
                                                                    {"txtCurrentTime", "--"},
                                                                    {"LabelBatterie", "Tension batterie (Volts)"},
                                                                    {"Programmer", "Programmer "},
                                                                    {"ForceBoot", " Force BootLoad"},
                                                                    {"DaylightFrame", " Daylight Saving"}};
    // The table holds UTF-8 text with accents, hence the conversion. Spaces count too: "Programmer
    // " ends with one and " Force BootLoad" begins with one.
    for (const auto& [name, text] : captions)
        EXPECT_EQ(captionOf(name), QString::fromUtf8(text)) << name;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(captionOf("Labelctn", i), "Last Override");
        EXPECT_EQ(control<QLineEdit>("ctn_text", i)->text(), "0");
    }
    EXPECT_EQ(control<QLineEdit>("ValeurManualAction")->text(), "2");
    // The comma is part of the design text: the region is the United Kingdom here, whose decimal
    // sign is a point.
    EXPECT_EQ(control<QLineEdit>("MinBat")->text(), "7,2");
    auto* sortie = control<QComboBox>("ValeurSortieLogique");
    ASSERT_EQ(sortie->count(), 2);
    EXPECT_EQ(sortie->itemText(0), "Close");
    // The value travels as item data, 0 and 1, because the texts change with the language and
    // cannot identify an entry.
    EXPECT_EQ(sortie->itemData(0).toInt(), 0);
    EXPECT_EQ(sortie->itemData(1).toInt(), 1);

    // Start-up state.
    EXPECT_FALSE(control<QPushButton>("ForceBoot")->isVisible());
    // The window itself is already shown by open, so false means that the control, or something
    // that contains it, is hidden.
    EXPECT_FALSE(control<QProgressBar>("ProgressBar2")->isVisible());
    EXPECT_FALSE(control<QComboBox>("ListeSorties")->isVisible());
    EXPECT_FALSE(control<QPushButton>("Ecrire")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("SetTime")->isEnabled());
    EXPECT_FALSE(control<QAction>("mnuPLC")->isEnabled());
    // Only the Tab bit is tested: Lire must be skipped by the Tab key, while focus by other means
    // is left open.
    EXPECT_FALSE(control<QPushButton>("Lire")->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(control<QTimer>("TimerEntree")->isActive());
    // The interval is set although the timer does not run yet.
    EXPECT_EQ(control<QTimer>("TimerEntree")->interval(), 1000);
    // 1 is merely the starting number; no device has been chosen, as the next check shows.
    EXPECT_EQ(window->connectionState().usbID, 1);
    EXPECT_FALSE(window->connectionState().bUsbConnected);
}

TEST_F(MainScreenControls, CaptionsFollowTheLanguageListAndEveryOneIsInConfigXml)
{
    // Maintenance mode makes FrameMaintenance visible, which is checked further down.
    startWithDevice(true);
    EXPECT_EQ(control<QComboBox>("ListeLangues")->currentText(), "English");
    EXPECT_EQ(captionOf("Lire"), "Read settings");
    EXPECT_EQ(captionOf("MnuMode"), "Settings");
    EXPECT_EQ(captionOf("FrameHorloge"), "Clock");
    EXPECT_EQ(captionOf("NomSortie"), "Bistable valve 1"); // the read's output text
    EXPECT_EQ(captionOf("Activer"), "Activate");
    // All five labels had the same design caption, "Last Override", so distinct texts prove that
    // each element is translated by its own index.
    EXPECT_EQ(captionOf("Labelctn", 0), "Power-on resets");
    EXPECT_EQ(captionOf("Labelctn", 4), "Software resets");
    EXPECT_EQ(control<QComboBox>("ValeurSortieLogique")->itemText(0), "Closed");
    EXPECT_EQ(window->windowTitle(), "BRENVIK Vantrel");
    EXPECT_TRUE(control<QGroupBox>("FrameMaintenance")->isVisible());
    // Taken once the English captions are all applied, to be compared with the file after the
    // round trip through French.
    const QByteArray english = configBytes();

    chooseLanguage(QStringLiteral("Français"));
    EXPECT_EQ(captionOf("Lire"), "Lire les paramètres");
    EXPECT_EQ(captionOf("MnuMode"), "Paramètres");
    EXPECT_EQ(captionOf("FrameHorloge"), "Horloge");
    EXPECT_EQ(captionOf("Label15"), "Saisir le N° de série");
    // The output text came with the read of the device, but it follows the language as well.
    EXPECT_EQ(captionOf("NomSortie"), "Electrovanne bist.");
    EXPECT_EQ(captionOf("Labelctn", 2), "Resets sous-tension");
    EXPECT_EQ(control<QComboBox>("ValeurSortieLogique")->itemText(1), "Ouverte");
    EXPECT_EQ(window->windowTitle(), "BRENVIK Vantrel");
    // The choice of language is stored in the configuration at once, not when the window closes.
    EXPECT_EQ(store->litConfiguration(QStringLiteral("Langue")).toString(), "Français");
    // What the device reported stays through the change of language.
    EXPECT_EQ(captionOf("Version"), "(12) 2.71");
    // Read from the device after the captions were set, so a plain retranslation of the frame
    // would have dropped the boot loader version.
    EXPECT_EQ(captionOf("FrameMaintenance"), "Maintenance (Bootloader V103)");
    EXPECT_EQ(captionOf("NumeroSerie"), "240001");

    chooseLanguage(QStringLiteral("English"));
    // Langue has gone to Français and back, so the bytes are equal only if nothing else was
    // written to the file on the way.
    EXPECT_EQ(configBytes(), english) << "a caption of the window is missing from config.xml";
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(MainScreenControls, MessagesAboutFilesFollowTheLanguageList)
{
    startWithDevice();
    const QString program = folder.filePath(QStringLiteral("cut.prg"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off inside a tag on its fourth and last line, which is why the message can
    // say that the error is on the last line.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n  <CONDITIONS>\n    <Condition");
    file.close();
    // Read while the language is English, so that it can be compared again after the switch back.
    const QByteArray before = configBytes();

    chooseLanguage(QStringLiteral("Français"));
    // The store was given the same prompter as the window, so its message box is scripted here
    // too, and this has to be done before load is called.
    prompter.expect(QStringLiteral("Le fichier programme ne peut pas être lu :"));
    EXPECT_FALSE(store->load(program));
    EXPECT_TRUE(prompter.shown().back().text.contains(QStringLiteral("C'est la dernière ligne du fichier")));

    chooseLanguage(QStringLiteral("English"));
    prompter.expect(QStringLiteral("The program file cannot be read:"));
    EXPECT_FALSE(store->load(program));

    // Without the window the store has no language: English.
    window.reset();
    prompter.expect(QStringLiteral("The program file cannot be read:"));
    EXPECT_FALSE(store->load(program));
    // Compared through EXPECT_TRUE, so a failure prints the sentence and not two whole files.
    EXPECT_TRUE(configBytes() == before) << "the messages learnt nothing; Langue is English again";
}

TEST_F(MainScreenControls, FitsA1024By768ScreenInEveryLanguage)
{
    // With the maintenance frame visible the window needs more room than without it, so this is
    // the demanding case.
    startWithDevice(true);
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Français")}) {
        chooseLanguage(language);
        // The size that the layout asks for with the current captions, whatever size the window
        // has at the moment. Longer texts in one language show up here.
        const QSize size = window->sizeHint();
        EXPECT_LE(size.width(), 1024) << language.toStdString();
        // 700 leaves 68 of the 768 rows of the screen.
        EXPECT_LE(size.height(), 700) << language.toStdString(); // room for the title bar and a panel
    }
}

TEST_F(MainScreenControls, VersionCaptionsAndBatteryInTheUsersLocale)
{
    sim::DeviceSetup first = device(1);
    first.firmware = sim::FirmwareVersion{3, 5, 0};
    // Within the bar's range of 0 to 1023, unlike the 1500 of the next device.
    first.battery = 317;
    // Shown as V204: the second number takes two digits, as in the V103 of the other devices.
    first.bootLoader = std::array<std::uint8_t, 2>{2, 4};
    sim::DeviceSetup full = device(2);
    full.battery = 1500; // beyond the bar's range
    sim::DeviceSetup silent = device(9);
    silent.silent = true;
    // No dialog is run in this test. It picks each device by writing its number into the
    // connection state.
    open({first, full, silent});
    // Set after the window was built, so the comma in the battery captions shows that the locale
    // is looked up when the value is displayed.
    region.setLocale(QLocale(QLocale::French, QLocale::France));
    auto* bar = control<QProgressBar>("ProgressBar3");

    window->settingsRead().litVersion();
    EXPECT_EQ(captionOf("Version"), "(12) 3.05");
    EXPECT_EQ(captionOf("FrameMaintenance"), "Maintenance (Bootloader V204)");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1023);
    EXPECT_EQ(bar->value(), 317);
    EXPECT_EQ(captionOf("Batterie"), "3,0");

    // connectionState gives access to the window's own state, so this assignment decides which
    // device the next exchange addresses.
    window->connectionState().usbID = 2;
    window->settingsRead().litVersion();
    // QProgressBar ignores a value outside its range, and 1500 is above 1023, so the bar keeps the
    // 317 of the first device.
    EXPECT_EQ(bar->value(), 317);
    // The caption is not limited by the bar: 1500 is 4.73 times 317, and 14.2 is 4.73 times 3.0.
    EXPECT_EQ(captionOf("Batterie"), "14,2");

    // A device that does not answer: the zeros of the failed exchange are
    // not shown as its version.
    window->connectionState().usbID = 9;
    prompter.expect("Vantrel Absent (Time Out)"); // no language chosen yet: the text itself
    window->settingsRead().litVersion();
    // This is the version of device 2, the last one that answered; device 1 had 3.05.
    EXPECT_EQ(captionOf("Version"), "(12) 2.71");
    EXPECT_EQ(captionOf("FrameMaintenance"), "Maintenance (Bootloader V103)");
    EXPECT_EQ(bar->value(), 317);
    EXPECT_EQ(captionOf("Batterie"), "14,2");
    EXPECT_TRUE(window->connectionState().timeOut);
}

TEST_F(MainScreenControls, ClockProceduresFillTheirControls)
{
    sim::DeviceSetup slow = device(1);
    // The device counts 999 seconds while 1000 pass.
    slow.clockRate = 0.999;
    // Four bytes with the lowest first: 0xE8 + 0x03 * 256 = 232 + 768 = 1000.
    slow.eepromBytes = {{33, 0xE8}, {34, 0x03}, {35, 0}, {36, 0}}; // a stored correction of 1000
    open({slow});
    const QDateTime start(QDate(2024, 1, 15), QTime(9, 0));
    // Must come before mah, which fills Madate from this clock.
    clock.setNow(start);
    window->mah(core::kFlagReglageUtilisateur);
    EXPECT_EQ(control<QDateTimeEdit>("Madate")->dateTime(), start);
    // Gives the drift calculation its starting point, the moment from which the elapsed time is
    // counted.
    window->deviceClock().setSecondesProgrammation(core::dateEnSecondes(start).seconds);

    clock.advance(100000s);
    window->settingsRead().litDateEtHeure();
    // 100000 * 0.999 = 99900 seconds, or 27 hours 45 minutes, which takes 9:00 to 12:45 on the
    // next day.
    EXPECT_EQ(captionOf("txtCurrentTime"), "16/01/24 - 12:45:00"); // 99900 s later on the device
    window->settingsRead().litValeurTimer();
    window->settingsRead().calculeDeriveTemps();
    // 1000 can be reached in two ways, which is why both fields show it: it is the correction
    // stored in the device, and the 100 seconds lost in 100000 are 1000 parts in a million.
    EXPECT_EQ(control<QLineEdit>("ValeurHorloge", 0)->text(), "1000");
    EXPECT_EQ(control<QLineEdit>("ValeurHorloge", 1)->text(), "1000");
    // 32 * 0.999 = 31.968, shown with four decimals.
    EXPECT_EQ(control<QLineEdit>("ValeurHorloge", 2)->text(), "31.9680");

    // Silences the device while it is in use, after successful reads, so that there is an earlier
    // value to keep.
    bus->control("set 1 silent 1");
    prompter.expect("(Time Out)");
    window->settingsRead().litDateEtHeure();
    // The failed read leaves the last good time in place.
    EXPECT_EQ(captionOf("txtCurrentTime"), "16/01/24 - 12:45:00");
}

TEST_F(MainScreenControls, ChangerDeVersionStartsTheLoaderForTheChosenDevice)
{
    startWithDevice(false, {device(4)});
    auto* continu = control<QCheckBox>("Continu");
    // Switched on so that the check after the start can show that starting the loader switches it
    // off.
    continu->setChecked(true);
    prompter.expect("Are you sure you want to change the current firmware version?", services::MessageResult::Yes);
    // The answers are queued before the action is triggered because the question and the file
    // dialog both open inside trigger.
    openDialog.answers.push_back(QStringLiteral("/home/tech/fw dir/VANTREL_V2.80.hex"));
    control<QAction>("nmuBootLoad")->trigger();

    ASSERT_EQ(processes.starts.size(), 1U);
    EXPECT_EQ(processes.starts[0].program, "/opt/vantrel/bin/flashwright");
    // One single argument, even though the path contains a space. The device reports 2.71, so the
    // 280 can only come from the file name, V2.80 without its point.
    EXPECT_THAT(processes.starts[0].arguments,
                ElementsAre("LANGUE=English ;device=vantrel;try_both;USBID=4;prg=/home/tech/fw dir/VANTREL_V2.80.hex;"
                            "firmware=280"));
    EXPECT_EQ(openDialog.asked.at(0).first, "Open a HEX file");
    EXPECT_FALSE(continu->isChecked());
    // With the loader started the window lets go of the device: reading is disabled and the
    // connection counts as closed.
    EXPECT_FALSE(control<QPushButton>("Lire")->isEnabled());
    EXPECT_FALSE(window->connectionState().bUsbConnected);

    // From here on the launcher reports a failed start. The action can still be triggered although
    // the window is no longer connected.
    processes.failure = QStringLiteral("/opt/vantrel/bin/flashwright does not exist.");
    prompter.expect("Are you sure", services::MessageResult::Yes);
    // A second box follows the question within the same trigger, so both are scripted, in the
    // order in which they appear.
    prompter.expect("The firmware loader could not be started.");
    openDialog.answers.push_back(QStringLiteral("/fw/VANTREL_V2.80.hex"));
    control<QAction>("nmuBootLoad")->trigger();
    // The last box shown is the one about the failed start, and it must be marked as an error.
    EXPECT_EQ(prompter.shown().back().icon, services::MessageIcon::Critical);
}

} // namespace
} // namespace vantrel::test
