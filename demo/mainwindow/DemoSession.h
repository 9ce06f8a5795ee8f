#pragma once

// The main window over simulated devices in this process, on a copy of the
// shipped config.xml, with waits that cost no time: what the screenshot
// command and the benchmarks run. Nothing here is part of Vantrel itself.

#include "core/config/ConfigStore.h"
#include "core/config/Traduction.h"
#include "core/services/Clock.h"
#include "mainwindow/window/MainScreen.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "platform/registry/MemoryRegistry.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "ui/services/QtServices.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vantrel::demo {

// The PC's clock, whose pauses and waits cost no time: the devices' time
// moves on by as much (a wait still lets the window handle its events).
class QuickClock final : public services::Clock {
public:
    explicit QuickClock(sim::VirtualTimeSource& deviceTime);
    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] std::chrono::steady_clock::time_point steadyNow() const override;
    void sleep(std::chrono::milliseconds duration) override;
    void wait(std::chrono::milliseconds duration) override;
    void processEvents() override;
    void processEventsExceptInput() override;
    [[nodiscard]] std::chrono::milliseconds passed() const { return passed_; }

private:
    void pass(std::chrono::milliseconds duration);
    sim::VirtualTimeSource& deviceTime_;
    QDateTime start_;
    std::chrono::milliseconds passed_{0};
};

// A copy of the shipped config.xml in a temporary folder.
class ConfigCopy {
public:
    // maintenance: shows the maintenance frame. error tells what failed.
    explicit ConfigCopy(bool maintenance);
    [[nodiscard]] bool ok() const { return error_.isEmpty(); }
    [[nodiscard]] const QString& error() const { return error_; }
    [[nodiscard]] QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString error_;
};

// A device of this product with current firmware.
[[nodiscard]] sim::DeviceSetup vantrelDevice(std::int32_t uniqueId, std::int32_t serial, std::uint16_t battery);

// A device as a technician finds one in service: a stored program of three
// conditions (a weekday, a time window, a period), daylight saving on, a
// delay, a battery threshold, a clock correction and counters that are not
// zero.
[[nodiscard]] sim::DeviceSetup deviceInService(std::int32_t uniqueId, std::int32_t serial, std::uint16_t battery);

// The PC's local wall-clock reading, in milliseconds from 01/01/1970 local time.
[[nodiscard]] std::int64_t localWallNowMs();

class Session {
public:
    // Throws std::runtime_error when the devices cannot be simulated.
    Session(const QString& configFolder, const std::vector<sim::DeviceSetup>& devices);

    [[nodiscard]] mainwindow::MainScreen& window() { return *window_; }
    [[nodiscard]] QuickClock& clock() { return clock_; }

    // Chooses a language in the language list, as the user does.
    void chooseLanguage(const QString& language);

    // The report's save dialog gives back path (a file of the
    // demonstration's own folder) in place of a cancel.
    void setReportFile(const QString& path) { fileDialogs_.saveName = path; }

private:
    sim::VirtualTimeSource deviceTime_{localWallNowMs()}; // the devices' clocks start at the PC's
    QuickClock clock_{deviceTime_};
    ui::QtPrompter prompter_{QStringLiteral("Vantrel")};
    core::config::ConfigStore store_;
    core::config::Traduction traduction_;
    platform::RecordingProcessLauncher processes_;
    std::unique_ptr<services::OpenFileDialog> openDialog_;
    // Open and save dialogs that are cancelled: a demonstration writes no
    // file of the user's (only a report into its own folder, when told).
    class NoFileDialogs final : public services::FileDialogs {
    public:
        QString openFileName(const services::FileDialogRequest&) override { return {}; }
        QString saveFileName(const services::FileDialogRequest&) override { return saveName; }
        QString saveName;
    } fileDialogs_;
    ui::QtWaitCursor cursor_;
    platform::MemoryRegistry registry_; // no system information tool
    std::unique_ptr<sim::Simulator> simulator_;
    std::unique_ptr<sim::InProcessUsb> usb_;
    std::unique_ptr<mainwindow::MainScreen> window_;
};

} // namespace vantrel::demo
