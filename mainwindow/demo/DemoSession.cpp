#include "mainwindow/demo/DemoSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>

#include <stdexcept>

namespace vantrel::mainwindow::demo {
namespace {

// Opens no dialog: a demonstration starts no firmware update.
class NoOpenDialog final : public OpenFileDialog {
public:
    QString getOpenFileName(const QString&, const QString&) override { return {}; }
};

} // namespace

QuickClock::QuickClock(sim::VirtualTimeSource& deviceTime)
    : deviceTime_(deviceTime), start_(QDateTime::currentDateTime())
{
}

QDateTime QuickClock::now() const { return start_.addMSecs(passed_.count()); }

std::chrono::steady_clock::time_point QuickClock::steadyNow() const
{
    return std::chrono::steady_clock::time_point(passed_);
}

void QuickClock::sleep(std::chrono::milliseconds duration) { pass(duration); }

void QuickClock::wait(std::chrono::milliseconds duration)
{
    QCoreApplication::processEvents();
    pass(duration);
}

void QuickClock::processEvents() { QCoreApplication::processEvents(); }

void QuickClock::pass(std::chrono::milliseconds duration)
{
    passed_ += duration;
    deviceTime_.advance(duration);
}

ConfigCopy::ConfigCopy(bool maintenance)
{
    const QString config = dir_.filePath(QStringLiteral("config.xml"));
    if (!dir_.isValid() || !QFile::copy(QStringLiteral(VANTREL_SHIPPED_CONFIG_XML), config)) {
        error_ = QStringLiteral("cannot copy %1 to a temporary folder").arg(QStringLiteral(VANTREL_SHIPPED_CONFIG_XML));
        return;
    }
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    if (maintenance) {
        QtPrompter prompter(QStringLiteral("Vantrel"));
        core::config::ConfigStore store(core::config::ProgramFolder(dir_.path()), prompter);
        if (!store.ecritConfiguration(QStringLiteral("Maintenance"), QStringLiteral("true")))
            error_ = QStringLiteral("cannot show the maintenance frame in %1").arg(config);
    }
}

sim::DeviceSetup vantrelDevice(std::int32_t uniqueId, std::int32_t serial, std::uint16_t battery)
{
    sim::DeviceSetup setup;
    setup.uniqueId = uniqueId;
    setup.serialNumber = serial;
    setup.battery = battery;
    return setup;
}

Session::Session(const QString& configFolder, const std::vector<sim::DeviceSetup>& devices)
    : store_(core::config::ProgramFolder(configFolder), prompter_), traduction_(store_),
      openDialog_(std::make_unique<NoOpenDialog>())
{
    std::string error;
    simulator_ = sim::Simulator::create(deviceTime_, devices, {}, error);
    if (!simulator_)
        throw std::runtime_error(error);
    usb_ = std::make_unique<sim::InProcessUsb>(*simulator_);
    window_ = std::make_unique<MainScreen>(
        MainScreenServices{*usb_, clock_, prompter_, store_, traduction_, processes_, *openDialog_, cursor_, QString()});
}

void Session::chooseLanguage(const QString& language)
{
    auto* languages = window_->findChild<QComboBox*>(QStringLiteral("ListeLangues"));
    languages->setCurrentIndex(languages->findText(language));
}

} // namespace vantrel::mainwindow::demo
