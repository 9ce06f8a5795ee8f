// Renders the About box and the splash window to PNG files:
//
//   vantrel-about-screenshots OUTPUT_FOLDER
//
// writes about.png and splash.png. Runs without a display
// (QT_QPA_PLATFORM=offscreen); nothing is started and no settings are read.

#include "demo/screenshots/ScreenshotSupport.h"
#include "mainwindow/about/AboutBox.h"
#include "mainwindow/about/SplashScreen.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "platform/registry/MemoryRegistry.h"
#include "ui/services/QtServices.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int exitCode = 0;
    const auto folder = vantrel::demo::screenshots::start(argc, argv, "vantrel-about-screenshots", exitCode);
    if (!folder)
        return exitCode;
    const QDir& out = *folder;

    using namespace vantrel;
    platform::MemoryRegistry registry;
    platform::RecordingProcessLauncher processes;
    ui::QtPrompter prompter(QString::fromLatin1(mainwindow::about::kProgramTitle));
    bool ok = true;
    mainwindow::about::showAbout(nullptr, {registry, processes, prompter}, [&](mainwindow::about::AboutBox& box) {
        box.show();
        ok = demo::screenshots::save(box, out.filePath(QStringLiteral("about.png"))) && ok;
    });

    QPointer<mainwindow::about::SplashScreen> splash = mainwindow::about::showSplash(nullptr);
    ok = demo::screenshots::save(*splash, out.filePath(QStringLiteral("splash.png"))) && ok;
    splash->unload();
    return ok ? 0 : 1;
}
