// Renders the main window and the device-choice dialog to PNG files, in
// English and in French, against simulated devices in this process:
//
//   vantrel-screenshots OUTPUT_FOLDER
//
// Runs without a display (QT_QPA_PLATFORM=offscreen). The program works on
// a copy of the shipped config.xml with the maintenance frame shown.

#include "core/config/ConfigStore.h"
#include "core/config/Traduction.h"
#include "core/services/Clock.h"
#include "mainwindow/widgets/QtServices.h"
#include "mainwindow/window/ConnectDialog.h"
#include "mainwindow/window/MainScreen.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

using namespace vantrel;

// The PC's clock, with pauses and waits that cost no time: the devices'
// time moves on by as much.
class QuickClock final : public services::Clock {
public:
    explicit QuickClock(sim::VirtualTimeSource& deviceTime) : deviceTime_(deviceTime) {}
    [[nodiscard]] QDateTime now() const override { return start_.addMSecs(passed_.count()); }
    [[nodiscard]] std::chrono::steady_clock::time_point steadyNow() const override
    {
        return std::chrono::steady_clock::time_point(passed_);
    }
    void sleep(std::chrono::milliseconds duration) override { pass(duration); }
    void wait(std::chrono::milliseconds duration) override
    {
        QCoreApplication::processEvents();
        pass(duration);
    }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    void pass(std::chrono::milliseconds duration)
    {
        passed_ += duration;
        deviceTime_.advance(duration);
    }
    sim::VirtualTimeSource& deviceTime_;
    QDateTime start_ = QDateTime::currentDateTime();
    std::chrono::milliseconds passed_{0};
};

// Opens no dialog: nothing is launched here.
class NoOpenDialog final : public mainwindow::OpenFileDialog {
public:
    QString getOpenFileName(const QString&, const QString&) override { return {}; }
};

sim::DeviceSetup vantrelDevice(std::int32_t id, std::int32_t serial, std::uint16_t battery)
{
    sim::DeviceSetup setup;
    setup.uniqueId = id;
    setup.serialNumber = serial;
    setup.battery = battery;
    return setup;
}

// Chooses a row as a click does (also the row already highlighted).
void choose(mainwindow::ConnectDialog& dialog, int row)
{
    dialog.listeSennet()->setCurrentRow(row);
    emit dialog.listeSennet()->itemClicked(dialog.listeSennet()->item(row));
}

bool save(QWidget& widget, const QString& path)
{
    QCoreApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path), widget.width(), widget.height());
    return saved;
}

class Session {
public:
    Session(const QString& configFolder, const std::vector<sim::DeviceSetup>& devices)
        : store_(core::config::ProgramFolder(configFolder), prompter_), traduction_(store_)
    {
        std::string error;
        simulator_ = sim::Simulator::create(deviceTime_, devices, {}, error);
        if (!simulator_)
            throw std::runtime_error(error);
        usb_ = std::make_unique<sim::InProcessUsb>(*simulator_);
        window_ = std::make_unique<mainwindow::MainScreen>(mainwindow::MainScreenServices{
            *usb_, clock_, prompter_, store_, traduction_, processes_, openDialog_, cursor_, QString()});
    }

    mainwindow::MainScreen& window() { return *window_; }

    void chooseLanguage(const QString& language)
    {
        auto* languages = window_->findChild<QComboBox*>(QStringLiteral("ListeLangues"));
        languages->setCurrentIndex(languages->findText(language));
    }

private:
    sim::VirtualTimeSource deviceTime_;
    QuickClock clock_{deviceTime_};
    mainwindow::QtPrompter prompter_{QStringLiteral("Vantrel")};
    core::config::ConfigStore store_;
    core::config::Traduction traduction_;
    platform::RecordingProcessLauncher processes_;
    NoOpenDialog openDialog_;
    mainwindow::QtWaitCursor cursor_;
    std::unique_ptr<sim::Simulator> simulator_;
    std::unique_ptr<sim::InProcessUsb> usb_;
    std::unique_ptr<mainwindow::MainScreen> window_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantrel-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    QTemporaryDir folder;
    if (!folder.isValid() || !QFile::copy(QStringLiteral(VANTREL_SHIPPED_CONFIG_XML), folder.filePath(QStringLiteral("config.xml")))) {
        std::fprintf(stderr, "cannot copy the shipped config.xml to a temporary folder\n");
        return 1;
    }
    QFile::setPermissions(folder.filePath(QStringLiteral("config.xml")), QFile::ReadOwner | QFile::WriteOwner);
    {
        mainwindow::QtPrompter prompter(QStringLiteral("Vantrel"));
        core::config::ConfigStore store(core::config::ProgramFolder(folder.path()), prompter);
        store.ecritConfiguration(QStringLiteral("Maintenance"), QStringLiteral("true"));
    }

    bool ok = true;
    const std::vector<std::pair<QString, QString>> languages{{QStringLiteral("English"), QStringLiteral("en")},
                                                             {QStringLiteral("Français"), QStringLiteral("fr")}};
    const std::vector<sim::DeviceSetup> devices{vantrelDevice(1, 90601234, 900), vantrelDevice(2, 90601377, 412)};
    sim::DeviceSetup old = vantrelDevice(3, 90500012, 700);
    old.firmware = sim::FirmwareVersion{2, 61, 0};

    for (const auto& [language, suffix] : languages) {
        // The device choice over two devices, then the main window with the
        // first one chosen.
        Session session(folder.path(), devices);
        mainwindow::MainScreen& window = session.window();
        window.show();
        // The start: the window in English, the device choice, the version.
        window.setDialogRunner([&, suffix = suffix, english = language == QStringLiteral("English")](
                                   mainwindow::ConnectDialog& dialog) {
            dialog.show();
            if (english)
                ok = save(dialog, out.filePath(QStringLiteral("connect-%1.png").arg(suffix))) && ok;
            choose(dialog, 0);
        });
        window.startUp();
        if (language != QStringLiteral("English")) {
            // Another language, then the device chosen again from the menu.
            session.chooseLanguage(language);
            window.setDialogRunner([&, suffix = suffix](mainwindow::ConnectDialog& dialog) {
                dialog.show();
                ok = save(dialog, out.filePath(QStringLiteral("connect-%1.png").arg(suffix))) && ok;
                choose(dialog, 0);
            });
            window.mnuConnectClick();
        }
        window.resize(window.sizeHint());
        ok = save(window, out.filePath(QStringLiteral("main-%1.png").arg(suffix))) && ok;

        // A device whose firmware must be updated first.
        Session oldSession(folder.path(), {old});
        oldSession.window().changeTextes(QStringLiteral("English"), true);
        oldSession.chooseLanguage(language);
        oldSession.window().setDialogRunner([&, suffix = suffix](mainwindow::ConnectDialog& dialog) {
            dialog.show();
            ok = save(dialog, out.filePath(QStringLiteral("connect-oldfirmware-%1.png").arg(suffix))) && ok;
            dialog.reject();
        });
        oldSession.window().mnuConnectClick();
    }
    return ok ? 0 : 1;
}
