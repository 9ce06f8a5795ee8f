#include "loader/window/FlashwrightProgram.h"

#include "loader/run/LoadStep.h"
#include "platform/bootlink/UsbBootLink.h"
#include "platform/usb/UsbDeviceLibraryFactory.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <optional>
#include <utility>

namespace flashwright {
namespace {

// The USB device library and the boot-loader link over it, kept together.
struct UsbLink {
    explicit UsbLink(std::unique_ptr<vantrel::platform::UsbDeviceLibrary> library) : usb(std::move(library)), link(*usb)
    {
    }
    std::unique_ptr<vantrel::platform::UsbDeviceLibrary> usb;
    vantrel::platform::UsbBootLink link;
};

} // namespace

LinkChoice usbLink(const vantrel::platform::EnvironmentLookup& environment)
{
    vantrel::platform::UsbLibraryChoice choice = vantrel::platform::createUsbDeviceLibrary(environment);
    if (!choice.library)
        return {nullptr, {}, choice.error};
    auto owned = std::make_shared<UsbLink>(std::move(choice.library));
    return {std::shared_ptr<vantrel::platform::BootLink>(owned, &owned->link),
            [owned] { return owned->usb->lastError(); },
            {}};
}

QString optionText(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

FlashwrightProgram::FlashwrightProgram(FrmMain& window, ProgramEnvironment environment)
    : window_(window), env_(std::move(environment))
{
}

int FlashwrightProgram::exec(const QString& options)
{
    outcome_ = RunOutcome::Failed;
    // Message boxes shown before the window opens must not end the program
    // when they close: the program ends when its run does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const ParameterFile parameterFile = ParameterFile::inFolders({env_.folders.programFolder, env_.folders.dataFolder});
    const std::optional<LoaderSettings> settings = loadStep(options.toStdString(), parameterFile, env_.prompter);
    if (!settings)
        return 1;
    LinkChoice link = env_.openLink();
    if (!link.link) {
        env_.prompter.message(QString::fromStdString(link.error), QString(), vantrel::services::MessageButtons::Ok,
                              vantrel::services::MessageIcon::Critical);
        return 1;
    }

    ProgrammingRun run(*settings, parameterFile, env_.folders,
                       RunServices{window_, env_.dialog, env_.prompter, env_.clock, *link.link, link.diagnostic});
    window_.setCloseGuard([&run] {
        if (!run.running())
            return true;
        run.requestClose();
        return false;
    });

    QEventLoop loop;
    bool finished = false;
    QTimer::singleShot(0, &window_, [&] {
        outcome_ = run.run();
        finished = true;
        window_.close();
        loop.quit();
    });
    window_.show();
    if (!finished)
        loop.exec();
    window_.setCloseGuard({});
    return outcome_ == RunOutcome::Completed ? 0 : 1;
}

} // namespace flashwright
