// The write of every setting as the user makes it in the main window, end
// to end through vantrel-devsim over its socket: read, change every
// setting and the program, write, restart the simulator, read again. Every
// value survives, and the device's EEPROM image is the one written. Also
// the window during the wait after the reset, and the production report
// from its menu.

#include "tests/mainwindow/window/DevsimProcess.h"
#include "tests/mainwindow/window/MainScreenFixture.h"

#include "mainwindow/report/ProductionWindow.h"
#include "mainwindow/write/SettingsWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <iterator>

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

// Plays the user's input and the passing of time. tickTest() fires the timer's timeout by name,
// because QTimer's timeout is a private signal that cannot be emitted from outside; the wait after
// a reset thus advances without real time.
class WriteWindowTest : public MainScreenTest {
protected:
    // One tick of the timer that drives the wait after a reset.
    void tickTest() { QMetaObject::invokeMethod(control<QTimer>("test"), "timeout"); }

    // setText() emits no editingFinished, so the signal is raised by hand, as when the user leaves
    // the field.
    void type(const char* name, const QString& text)
    {
        auto* box = control<QLineEdit>(name);
        box->setText(text);
        emit box->editingFinished();
    }

    // findData() gives -1 for a code the list lacks, and setting -1 clears the selection, whose
    // data then reads as 0. The codes passed in this file are all above 0, so the check catches
    // that.
    void select(const char* name, int index, int code)
    {
        auto* combo = control<QComboBox>(name, index);
        combo->setCurrentIndex(combo->findData(code));
        ASSERT_EQ(combo->currentData().toInt(), code) << name << index;
    }

    int code(const char* name, int index) { return control<QComboBox>(name, index)->currentData().toInt(); }

    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector.
    static std::vector<char> fileBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Both runs of the simulator use one directory, so the second finds the EEPROM that the first
// left. Each run gets its own client, and the settings are compared through a newly opened window.
TEST_F(WriteWindowTest, EverySettingAndTheProgramSurviveARestartOfTheSimulator)
{
    const fs::path dir = fs::path(folder.path().toStdString()) / "devsim";
    DevsimProcess devsim(dir);
    ASSERT_TRUE(devsim.start({"--restart-ms", "0"}));
    {
        // The client is local to this block and the window is given a pointer to it, so the block
        // ends with window.reset(): the window must go before its client.
        platform::SimClientUsb usb(devsim.socket());
        open({}, true, {}, &usb);
        onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
        window->startUp();
        ASSERT_EQ(control<QLabel>("Version")->text(), "(12) 2.71");

        // Every setting changed as the user changes it, and the program.
        control<QCheckBox>("EnableDaylightSaving")->setChecked(true);
        type("DaylightAdjustment", QStringLiteral("45"));
        select("Mois", 0, 4);
        select("Semaine", 0, 1);
        select("Jour", 0, 3);
        select("Heure", 0, 5);
        select("Mois", 1, 11);
        select("Semaine", 1, 2);
        select("Jour", 1, 6);
        select("Heure", 1, 4);
        type("ValeurManualAction", QStringLiteral("1234"));
        programming::Condition jour;
        jour.nom = QStringLiteral("Bistable valve-1");
        jour.sortie = 3;
        jour.valeur = 1;
        jour.temporisation = 600;
        jour.jour = 2;
        jour.heure = 7;
        jour.minute = 15;
        window->conditions().add(jour, 0);
        // A copy of jour, so the output, the delay of 600 and the start at 7:15 carry over; the
        // name, the value, the day and the end at 19:45 are its own.
        programming::Condition plage = jour;
        plage.nom = QStringLiteral("Bistable valve-2");
        plage.valeur = 0;
        plage.jour = 11;
        plage.plageFinJour = 11;
        plage.plageFinHeure = 19;
        plage.plageFinMinute = 45;
        window->conditions().add(plage, 0);

        // The question comes up during the click, so it is announced to the prompter first.
        prompter.expect(QStringLiteral("will be overwritten"));
        control<QPushButton>("Ecrire")->click();
        // The click returns while the wait is still on, and the ticks below carry it to its end.
        // Until then leaving, reconnecting and closing the window are refused.
        ASSERT_TRUE(window->settingsWrite().enAttente());
        EXPECT_FALSE(control<QPushButton>("Sortir")->isEnabled());
        EXPECT_FALSE(control<QAction>("MnuConnect")->isEnabled());
        window->close();
        EXPECT_TRUE(window->isVisible()) << "closing abandoned the wait";
        prompter.expect(QStringLiteral("Programming complete"));
        // Five ticks are enough to end the wait, and the completion message announced above
        // appears on the way.
        for (int i = 0; i < 5; ++i)
            tickTest();
        EXPECT_FALSE(window->settingsWrite().enAttente());
        EXPECT_TRUE(control<QPushButton>("Sortir")->isEnabled());

        // Serial number, threshold, clock and counters each go out through a button of their own,
        // once the wait is over. None of them raises a box, so the count below stays at the two
        // announced ones.
        type("ValeurNumeroSerie", QStringLiteral("90601555"));
        control<QPushButton>("Programmer")->click();
        type("MinBat", QStringLiteral("6.8"));
        control<QPushButton>("Seuilbatterie")->click();
        control<QLineEdit>("ValeurHorloge", 2)->setText(QStringLiteral("24"));
        control<QPushButton>("CommandCalibrationCLK")->click();
        control<QPushButton>("RazCtn")->click();
        EXPECT_EQ(prompter.count(), 2U) << prompter.texts().back().toStdString();
        window.reset();
    }
    // The image is taken once the window has gone, so the window can send nothing more that would
    // alter it. Comparing it after the second start shows that neither the stop nor the start
    // changed a byte.
    const std::vector<char> written = fileBytes(devsim.state() / "1" / "eeprom.bin");
    devsim.stop();

    ASSERT_TRUE(devsim.start({"--restart-ms", "0"}));
    EXPECT_EQ(fileBytes(devsim.state() / "1" / "eeprom.bin"), written);
    platform::SimClientUsb usb(devsim.socket());
    // The boxes of the first run are dropped so that the final count of 0 covers the second run
    // alone.
    prompter.clearShown();
    open({}, true, {}, &usb);
    onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
    window->startUp();
    EXPECT_EQ(control<QLineEdit>("DaylightAdjustment")->text(), "45");
    EXPECT_TRUE(control<QCheckBox>("EnableDaylightSaving")->isChecked());
    EXPECT_EQ((std::vector<int>{code("Mois", 0), code("Semaine", 0), code("Jour", 0), code("Heure", 0)}),
              (std::vector<int>{4, 1, 3, 5}));
    EXPECT_EQ((std::vector<int>{code("Mois", 1), code("Semaine", 1), code("Jour", 1), code("Heure", 1)}),
              (std::vector<int>{11, 2, 6, 4}));
    EXPECT_EQ(control<QLineEdit>("ValeurManualAction")->text(), "1234");
    EXPECT_EQ(control<QLabel>("NumeroSerie")->text(), "90601555");
    EXPECT_EQ(control<QLineEdit>("MinBat")->text(), "6.8");
    EXPECT_EQ(control<QLineEdit>("ValeurHorloge", 0)->text(), "3");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(control<QLineEdit>("ctn_text", i)->text(), "0") << i;
    EXPECT_NE(control<QLabel>("DateProgrammation")->text(), "--");
    // The program came back from the device into config.xml.
    programming::Conditions stored;
    ASSERT_TRUE(window->programStore().litConditions(stored, nullptr));
    // Stops the test if the program is incomplete, since both items are dereferenced below. Items
    // count from 1 in the order they were added: item(1) is jour, item(2) is plage.
    ASSERT_EQ(stored.count(), 2);
    EXPECT_EQ(stored.item(1)->jour, 2);
    EXPECT_EQ(stored.item(1)->heure, 7);
    EXPECT_EQ(stored.item(1)->minute, 15);
    EXPECT_EQ(stored.item(1)->temporisation, 600);
    EXPECT_EQ(stored.item(1)->valeur, 1);
    EXPECT_EQ(stored.item(2)->jour, 11);
    EXPECT_EQ(stored.item(2)->plageFinHeure, 19);
    EXPECT_EQ(stored.item(2)->plageFinMinute, 45);
    // The EEPROM bytes of the settings.
    EXPECT_EQ(static_cast<unsigned char>(written[9]) + 256 * static_cast<unsigned char>(written[10]), 1234);
    EXPECT_EQ(static_cast<unsigned char>(written[26]), 45);
    EXPECT_EQ(static_cast<unsigned char>(written[27]), 1 * 16 + 3);
    EXPECT_EQ(static_cast<unsigned char>(written[30]), 2 * 16 + 6);
    // Two-byte values are stored low byte first: 207 + 256 x 2 = 719 for the threshold of 6.8. The
    // casts matter because char may be signed, and 207 would then read as -49.
    EXPECT_EQ(static_cast<unsigned char>(written[45]) + 256 * static_cast<unsigned char>(written[46]), 719);
    EXPECT_EQ(static_cast<unsigned char>(written[33]), 3);
    EXPECT_EQ(prompter.count(), 0U);
}

// The first opening types the order number and writes the report; the second only looks whether
// the number is still there, so a single save answer is enough.
TEST_F(WriteWindowTest, TheReportFromItsMenuStaysLoadedWithItsOrderNumber)
{
    open({device(1)}, true);
    onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
    window->startUp();
    const QString path = folder.filePath(QStringLiteral("A-17.log"));
    fileDialogs.saveAnswers = {path};
    int runs = 0;
    window->setReportRunner([&](mainwindow::ProductionWindow& report) {
        ++runs;
        EXPECT_EQ(report.windowTitle(), "Production");
        EXPECT_EQ(report.printReport()->text(), "Write report"); // translated at its load
        if (runs == 1) {
            report.commande()->setText(QStringLiteral("A-17"));
            report.commentaires()->setPlainText(QStringLiteral("checked"));
            report.printReport()->click();
        } else {
            EXPECT_EQ(report.commande()->text(), "A-17");
        }
    });
    control<QAction>("mnurapport")->trigger();
    EXPECT_EQ(fileDialogs.asked.at(0).fileName, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray report = file.readAll();
    EXPECT_TRUE(report.contains("Serial number : 240001\r\n"));
    EXPECT_TRUE(report.contains("counters values"));
    EXPECT_TRUE(report.contains("\r\nchecked\r\n"));
    control<QAction>("mnurapport")->trigger();
    EXPECT_EQ(runs, 2);
}

// The language changes while the report window stays loaded, so its captions have to follow at the
// next opening and not just at its first load.
TEST_F(WriteWindowTest, TheReportWindowIsInTheLanguageOfEachOpening)
{
    open({device(1)});
    onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
    window->startUp();
    const QString english = folder.filePath(QStringLiteral("en.log"));
    const QString french = folder.filePath(QStringLiteral("fr.log"));
    fileDialogs.saveAnswers = {english, french};
    QStringList captions;
    // Two captions are collected at each opening, so the list compared below holds the English
    // pair, then the French one.
    window->setReportRunner([&](mainwindow::ProductionWindow& report) {
        captions << report.printReport()->text() << report.labelNumeroCommande()->text();
        report.commande()->setText(QStringLiteral("A-17"));
        report.printReport()->click(); // so the window stays loaded
    });
    control<QAction>("mnurapport")->trigger();
    auto* languages = control<QComboBox>("ListeLangues");
    languages->setCurrentIndex(languages->findText(QStringLiteral("Français")));
    control<QAction>("mnurapport")->trigger();
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("Write report"), QStringLiteral("Order number"), QStringLiteral("Rapport"),
                           QStringLiteral("N° de commande")}));

    // A file that cannot be opened yields an empty string, on which the checks below fail. Latin-1
    // decoding is needed for the accents and the degree sign.
    const auto text = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };
    EXPECT_TRUE(text(english).contains(QStringLiteral("\r\nOrder number A-17\r\n")));
    const QString report = text(french);
    for (const QString& line :
         {QStringLiteral("\r\nN° de commande A-17\r\n"), QStringLiteral("\r\nN° de série : 240001\r\n"),
          QStringLiteral("\r\nValeurs par défaut\r\nElectrovanne bist.:Fermée\r\n")})
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
    EXPECT_EQ(prompter.count(), 0U);
}

} // namespace
} // namespace vantrel::test
