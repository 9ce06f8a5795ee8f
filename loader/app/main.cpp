// Flashwright, the firmware loader: started by Vantrel (or by hand) with
// its options, it brings the device into its boot loader, identifies its
// PIC18 and writes a checked Intel HEX image.

#include "core/services/SystemClock.h"
#include "loader/run/LoaderFolders.h"
#include "loader/run/LoaderVersion.h"
#include "loader/window/FlashwrightProgram.h"
#include "loader/window/FrmMain.h"
#include "loader/window/MessageBoxPrompter.h"
#include "loader/window/QtHexFileDialog.h"
#include "platform/bootlink/UsbBootLink.h"
#include "platform/usb/UsbDeviceLibraryFactory.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <memory>

namespace {

// The USB device library and the boot-loader link over it, kept together.
struct UsbLink {
    explicit UsbLink(std::unique_ptr<vantrel::platform::UsbDeviceLibrary> library)
        : usb(std::move(library)), link(*usb)
    {
    }
    std::unique_ptr<vantrel::platform::UsbDeviceLibrary> usb;
    vantrel::platform::UsbBootLink link;
};

flashwright::LinkChoice openUsbLink()
{
    vantrel::platform::UsbLibraryChoice choice = vantrel::platform::createUsbDeviceLibrary();
    if (!choice.library)
        return {nullptr, {}, choice.error};
    auto owned = std::make_shared<UsbLink>(std::move(choice.library));
    return {std::shared_ptr<vantrel::platform::BootLink>(owned, &owned->link),
            [owned] { return owned->usb->lastError(); }, {}};
}

} // namespace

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
    flashwright::MessageBoxPrompter prompter(&window, QApplication::applicationName());
    flashwright::QtHexFileDialog dialog(&window);
    vantrel::services::SystemClock clock;
    flashwright::FlashwrightProgram program(
        window, {flashwright::locateLoaderFolders(programFolder, userWorkFolder), prompter, dialog, clock, openUsbLink});
    return program.exec(flashwright::optionText(QApplication::arguments().mid(1)));
}
