#include "demo/mainwindow/DemoSession.h"

#include "simulator/standard/StandardBehaviours.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <stdexcept>

namespace vantrel::demo {
namespace {

// Opens no dialog: a demonstration starts no firmware update.
class NoOpenDialog final : public services::OpenFileDialog {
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

void QuickClock::processEventsExceptInput() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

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
        ui::QtPrompter prompter(QStringLiteral("Vantrel"));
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

std::int64_t localWallNowMs()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toMSecsSinceEpoch() + static_cast<std::int64_t>(now.offsetFromUtc()) * 1000;
}

sim::DeviceSetup deviceInService(std::int32_t uniqueId, std::int32_t serial, std::uint16_t battery)
{
    sim::DeviceSetup setup = vantrelDevice(uniqueId, serial, battery);
    const auto put = [&setup](std::uint16_t at, std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes)
            setup.eepromBytes.emplace_back(at++, b);
    };
    put(9, {0x2C, 0x01});                     // manual-action delay 300 s
    put(20, {0x80, 0x1E, 0x5E, 0x67});        // programming date
    put(24, {1});                             // default state: open
    put(26, {60, 87, 3, 2, 87, 10, 3});       // daylight saving: last Sunday of March and October
    put(33, {0xE8, 0x03, 0x00, 0x00});        // clock correction 1000
    put(39, {0, 12, 1, 0, 3, 2, 0xF9, 0x02}); // ILS, five counters, threshold 7.2 V
    put(48,
        {3,  1, 0,  1, 0,  0,    0,    0, 0, 0, 0,   0x2C, 0x01, // Monday 06:30, open, 300 s
         9,  0, 1,  6, 30, 0,    0,    0, 0, 0, 3,   0,    1,    0, 0, 0, 0, 0, 0, 0, 0, 0x3C, 0x00, // 08:00 to 18:00, closed, 60 s
         9,  1, 8,  0, 0,  0,    0,    0, 0, 9, 0,   18,   0,    0, 0, 0, 0, 0, 3, 1, 0, 1,    0,    0,
         0,  0, 0,  0, 0,  0x0A, 0x00, // every 7 days from 15 April, 05:00, open, 10 s
         11, 0, 15, 4, 5,  0,    7,    0, 0, 0, 0xFF});
    setup.output = 1;
    setup.ils = 4;
    return setup;
}

Session::Session(const QString& configFolder, const std::vector<sim::DeviceSetup>& devices)
    : store_(core::config::ProgramFolder(configFolder), prompter_), traduction_(store_),
      openDialog_(std::make_unique<NoOpenDialog>())
{
    std::string error;
    sim::Simulator::Options options;
    options.behaviours = sim::standardBehaviours();
    simulator_ = sim::Simulator::create(deviceTime_, devices, std::move(options), error);
    if (!simulator_)
        throw std::runtime_error(error);
    usb_ = std::make_unique<sim::InProcessUsb>(*simulator_);
    window_ = std::make_unique<mainwindow::MainScreen>(
        mainwindow::MainScreenServices{*usb_, clock_, prompter_, store_, traduction_, processes_, *openDialog_,
                                       fileDialogs_, cursor_, registry_, QString()});
}

void Session::chooseLanguage(const QString& language)
{
    auto* languages = window_->findChild<QComboBox*>(QStringLiteral("ListeLangues"));
    languages->setCurrentIndex(languages->findText(language));
}

} // namespace vantrel::demo
