// Flashwright, the firmware loader: started by Vantrel (or by hand) with
// its options, it brings the device into its boot loader, identifies its
// PIC18 and writes a checked Intel HEX image.

#include "core/services/SystemClock.h"
#include "loader/run/LoaderFolders.h"
#include "loader/run/LoaderVersion.h"
#include "loader/window/FlashwrightProgram.h"
#include "loader/window/FrmMain.h"
#include "loader/window/QtHexFileDialog.h"
#include "ui/services/QtServices.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(flashwright::kIniBaseName));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(flashwright::kLoaderMajor)
                                            .arg(flashwright::kLoaderMinor)
                                            .arg(flashwright::kLoaderRevision));

    const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path userWorkFolder =
        (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vantrel/flashwright"))
            .toStdString();

    flashwright::FrmMain window;
    // Every box belongs to the loader's window and shows its text as plain
    // lines.
    vantrel::ui::QtPrompter prompter(QApplication::applicationName(),
                                     {.owner = &window, .plainLines = true, .arrowPointer = false});
    flashwright::QtHexFileDialog dialog(&window);
    vantrel::services::SystemClock clock;
    flashwright::FlashwrightProgram program(
        window, {flashwright::locateLoaderFolders(programFolder, userWorkFolder), prompter, dialog, clock,
                 [] { return flashwright::usbLink([](const char* name) { return std::getenv(name); }); }});
    return program.exec(flashwright::optionText(QApplication::arguments().mid(1)));
}
