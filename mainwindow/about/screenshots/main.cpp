// Renders the About box and the splash window to PNG files:
//
//   vantrel-about-screenshots OUTPUT_FOLDER
//
// writes about.png and splash.png. Runs without a display
// (QT_QPA_PLATFORM=offscreen); nothing is started and no settings are read.

#include "mainwindow/about/AboutBox.h"
#include "mainwindow/about/SplashScreen.h"
#include "mainwindow/widgets/QtServices.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "platform/registry/MemoryRegistry.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

#include <cstdio>

namespace {

bool save(QWidget& widget, const QString& path)
{
    QCoreApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path), widget.width(),
                widget.height());
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantrel-about-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    using namespace vantrel;
    platform::MemoryRegistry registry;
    platform::RecordingProcessLauncher processes;
    mainwindow::QtPrompter prompter(QString::fromLatin1(mainwindow::about::kProgramTitle));
    bool ok = true;
    mainwindow::about::showAbout(nullptr, {registry, processes, prompter}, [&](mainwindow::about::AboutBox& box) {
        box.show();
        ok = save(box, out.filePath(QStringLiteral("about.png"))) && ok;
    });

    QPointer<mainwindow::about::SplashScreen> splash = mainwindow::about::showSplash(nullptr);
    ok = save(*splash, out.filePath(QStringLiteral("splash.png"))) && ok;
    splash->unload();
    return ok ? 0 : 1;
}
