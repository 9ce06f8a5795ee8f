// Child program of bench_startup: what Vantrel does at its start (the
// application, the check of config.xml, then the start-up sequence of the
// main window), over a simulated device in this process that answers at once
// and a clock whose pauses cost nothing. At the first paint of the
// device-choice dialog it prints how much time the link's fixed pauses
// would have taken ("pauses_ms=N") and leaves at once.

#include "core/config/ConfigStore.h"
#include "demo/mainwindow/DemoSession.h"
#include "mainwindow/window/ConnectDialog.h"
#include "ui/services/QtServices.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace vantrel;

// Leaves the process at the first paint of the device-choice dialog.
class FirstPaintOfTheDeviceChoice final : public QObject {
public:
    FirstPaintOfTheDeviceChoice(const demo::QuickClock& clock, QTemporaryDir& folder) : clock_(clock), folder_(folder)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || dynamic_cast<const mainwindow::ConnectDialog*>(widget->window()) == nullptr)
            return false;
        std::printf("pauses_ms=%lld\n", static_cast<long long>(clock_.passed().count()));
        std::fflush(stdout);
        folder_.remove();
        std::_Exit(0);
    }

private:
    const demo::QuickClock& clock_;
    QTemporaryDir& folder_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("config.xml"));
    if (!folder.isValid() || !QFile::copy(QStringLiteral(VANTREL_SHIPPED_CONFIG_XML), config)
        || !QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner)) {
        std::fprintf(stderr, "cannot copy %s to a temporary folder\n", VANTREL_SHIPPED_CONFIG_XML);
        return 1;
    }
    ui::QtPrompter prompter(QStringLiteral("Vantrel"));
    if (!core::config::ConfigStore(core::config::ProgramFolder(folder.path()), prompter).check())
        return 1;

    demo::Session session(folder.path(), {demo::vantrelDevice(1, 90601234, 900)});
    FirstPaintOfTheDeviceChoice probe(session.clock(), folder);
    app.installEventFilter(&probe);
    mainwindow::MainScreen& window = session.window();
    // As the program does: the start-up sequence before the window is shown.
    QTimer::singleShot(0, &window, [&window] {
        window.startUp();
        QCoreApplication::exit(3); // back without the dialog painted
    });
    QApplication::exec();
    std::fprintf(stderr, "the device-choice dialog was never painted\n");
    return 3;
}
