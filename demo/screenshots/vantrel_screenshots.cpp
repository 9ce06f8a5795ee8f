// Renders the main window (after the read, and during the wait for the
// device to restart after a write), the device-choice dialog and the
// production report to PNG files, in English and in French, and the main
// window and the report after a change from English to French, against
// simulated devices in this process:
//
//   vantrel-screenshots OUTPUT_FOLDER
//
// Runs without a display (QT_QPA_PLATFORM=offscreen). The program works on
// a copy of the shipped config.xml with the maintenance frame shown.

#include "demo/mainwindow/DemoSession.h"
#include "demo/screenshots/ScreenshotSupport.h"
#include "mainwindow/report/ProductionWindow.h"
#include "mainwindow/window/ConnectDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

using namespace vantrel;
using mainwindow::ConnectDialog;

// Chooses a row as a click does (also the row already highlighted).
void choose(ConnectDialog& dialog, int row)
{
    dialog.listeSennet()->setCurrentRow(row);
    emit dialog.listeSennet()->itemClicked(dialog.listeSennet()->item(row));
}

// Lays the window out in its present language, twice: the first pass can
// still grow the window's minimum size.
void layOut(QWidget& window)
{
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::processEvents();
        window.resize(window.sizeHint());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int exitCode = 0;
    const auto folder = demo::screenshots::start(argc, argv, "vantrel-screenshots", exitCode);
    if (!folder)
        return exitCode;
    const QDir& out = *folder;
    const demo::ConfigCopy config(true);
    if (!config.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(config.error()));
        return 1;
    }

    bool ok = true;
    const std::vector<std::pair<QString, QString>> languages{{QStringLiteral("English"), QStringLiteral("en")},
                                                             {QStringLiteral("Français"), QStringLiteral("fr")}};
    const std::vector<sim::DeviceSetup> devices{demo::deviceInService(1, 90601234, 900),
                                                demo::vantrelDevice(2, 90601377, 412)};
    sim::DeviceSetup old = demo::vantrelDevice(3, 90500012, 700);
    old.firmware = sim::FirmwareVersion{2, 61, 0};

    for (const auto& [language, suffix] : languages) {
        const bool english = language == QStringLiteral("English");
        const QString connectShot = out.filePath(QStringLiteral("connect-%1.png").arg(suffix));

        // The start: the window in English, the device choice, the version;
        // in another language the device is chosen again from the menu.
        demo::Session session(config.folder(), devices);
        mainwindow::MainScreen& window = session.window();
        window.show();
        window.setDialogRunner([&](ConnectDialog& dialog) {
            dialog.show();
            if (english)
                ok = demo::screenshots::save(dialog, connectShot) && ok;
            choose(dialog, 0);
        });
        window.startUp();
        if (!english) {
            session.chooseLanguage(language);
            window.setDialogRunner([&](ConnectDialog& dialog) {
                dialog.show();
                ok = demo::screenshots::save(dialog, connectShot) && ok;
                choose(dialog, 0);
            });
            window.mnuConnectClick();
        }
        layOut(window);
        ok = demo::screenshots::save(window, out.filePath(QStringLiteral("main-%1.png").arg(suffix))) && ok;

        // The production report of the device read.
        window.setReportRunner([&](mainwindow::ProductionWindow& report) {
            report.show();
            ok = demo::screenshots::save(report, out.filePath(QStringLiteral("report-%1.png").arg(suffix))) && ok;
        });
        window.findChild<QAction*>(QStringLiteral("mnurapport"))->trigger();

        // The write, caught in the wait for the device to restart; its
        // questions answered with OK.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click() : box->accept();
        });
        answer.start(0);
        window.findChild<QPushButton*>(QStringLiteral("Ecrire"))->click();
        answer.stop();
        ok = demo::screenshots::save(window, out.filePath(QStringLiteral("main-restartwait-%1.png").arg(suffix))) && ok;

        // A device whose firmware must be updated first.
        demo::Session oldSession(config.folder(), {old});
        oldSession.window().changeTextes(QStringLiteral("English"), mainwindow::MainScreen::LanguageList::Fill);
        oldSession.chooseLanguage(language);
        oldSession.window().setDialogRunner([&](ConnectDialog& dialog) {
            dialog.show();
            ok = demo::screenshots::save(dialog, out.filePath(QStringLiteral("connect-oldfirmware-%1.png").arg(suffix)))
                && ok;
            dialog.reject();
        });
        oldSession.window().mnuConnectClick();
    }

    // A device read in English whose daylight-saving rules are not the
    // lists' defaults (first Sunday of October at 2 h, first Sunday of April
    // at 3 h), then French chosen: the lists show the device's rules in
    // French, and the report window, loaded in English with an order
    // number, opens again in French.
    {
        const demo::ConfigCopy english(true);
        if (!english.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(english.error()));
            return 1;
        }
        sim::DeviceSetup southern = demo::deviceInService(4, 90601400, 880);
        std::uint16_t at = 26;
        for (const std::uint8_t b : std::initializer_list<std::uint8_t>{60, 0x17, 10, 2, 0x17, 4, 3})
            southern.eepromBytes.emplace_back(at++, b);
        demo::Session session(english.folder(), {southern});
        session.setReportFile(QDir(english.folder()).filePath(QStringLiteral("report.log")));
        mainwindow::MainScreen& window = session.window();
        window.show();
        window.setDialogRunner([](ConnectDialog& dialog) {
            dialog.show();
            choose(dialog, 0);
        });
        window.startUp();
        window.setReportRunner([](mainwindow::ProductionWindow& report) {
            report.commande()->setText(QStringLiteral("A-17"));
            report.printReport()->click(); // written, so the window stays loaded
        });
        window.findChild<QAction*>(QStringLiteral("mnurapport"))->trigger();

        session.chooseLanguage(QStringLiteral("Français"));
        layOut(window);
        ok = demo::screenshots::save(window, out.filePath(QStringLiteral("main-fr-after-switch.png"))) && ok;
        window.setReportRunner([&](mainwindow::ProductionWindow& report) {
            report.show();
            ok = demo::screenshots::save(report, out.filePath(QStringLiteral("report-fr-after-switch.png"))) && ok;
        });
        window.findChild<QAction*>(QStringLiteral("mnurapport"))->trigger();
    }
    return ok ? 0 : 1;
}
