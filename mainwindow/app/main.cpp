// Vantrel: the configuration program of the Vantrel valve controller.

#include "core/config/ConfigStore.h"
#include "core/config/ProgramFolder.h"
#include "core/config/Traduction.h"
#include "core/services/SystemClock.h"
#include "mainwindow/window/MainScreen.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/registry/Registry.h"
#include "platform/usb/UsbDeviceLibraryFactory.h"
#include "ui/services/QtServices.h"

#include <QApplication>

#include <variant>

namespace {

// The title of message boxes that give none of their own.
const QString kProgramTitle = QStringLiteral("Vantrel");

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    using namespace vantrel;
    ui::QtPrompter prompter(kProgramTitle);

    auto located = core::config::locateProgramFolder(core::config::ProgramFolderSearch::forThisProgram());
    if (const auto* error = std::get_if<core::config::ConfigError>(&located)) {
        // No language yet: config.xml is what could not be set up.
        prompter.message(error->message().english(), QString(), services::MessageButtons::Ok,
                         services::MessageIcon::Critical);
        return 1;
    }
    core::config::ConfigStore store(std::get<core::config::ProgramFolder>(located), prompter);
    if (!store.check())
        return 1; // the store has shown what is wrong with config.xml

    platform::UsbLibraryChoice usb = platform::createUsbDeviceLibrary();
    if (!usb.library) {
        prompter.message(QString::fromStdString(usb.error), QString(), services::MessageButtons::Ok,
                         services::MessageIcon::Critical);
        return 1;
    }

    services::SystemClock clock;
    core::config::Traduction traduction(store);
    platform::QtProcessLauncher processes;
    ui::QtOpenFileDialog openDialog;
    ui::QtFileDialogs fileDialogs;
    ui::QtWaitCursor cursor;
    platform::FileRegistry registry = platform::FileRegistry::fromEnvironment();
    mainwindow::MainScreen window({*usb.library, clock, prompter, store, traduction, processes, openDialog, fileDialogs,
                                   cursor, registry, QCoreApplication::applicationDirPath()});
    // The start-up sequence (the device choice and the first read included)
    // runs before the window is shown; its first showing brings the splash.
    window.startUp();
    window.show();
    return QApplication::exec();
}
