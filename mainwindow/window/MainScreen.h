#pragma once

// The main window MainScreen of Vantrel. It carries every control through
// which the program shows what it read from the device and takes the
// user's commands, named as the rest of the program knows them (control
// arrays share one name and carry their index, see Controls.h), and wires
// them to the logic, one class per concern: the link and its connection
// state, the device choice, the read and the live polling, daylight saving,
// the firmware-update launch. It holds the output program of the
// application, which start-up loads from config.xml.

#include "core/clock/DeviceClock.h"
#include "core/config/ConfigStore.h"
#include "core/devicechoice/DeviceControls.h"
#include "core/link/ConnectionState.h"
#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Clock.h"
#include "core/services/FileDialogs.h"
#include "core/services/OpenFileDialog.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"
#include "mainwindow/firmware/FirmwareLaunch.h"
#include "mainwindow/about/AboutBox.h"
#include "ui/services/QtTranslations.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/registry/Registry.h"
#include "platform/usb/UsbDeviceLibrary.h"
#include "programming/model/Conditions.h"

#include <QMainWindow>

namespace vantrel::programming::window {
class Programmation;
class QtImprimante;
} // namespace vantrel::programming::window

namespace vantrel::programming {
class ProgramStore;
class ProgramTransfer;
class StoredProgramReader;
} // namespace vantrel::programming

#include <functional>
#include <memory>

namespace vantrel::mainwindow {

class ConnectDialog;
class DaylightSaving;
class LivePolling;
class Maintenance;
class ProductionReport;
class ProductionWindow;
class SettingsRead;
class SettingsWrite;
struct ReportScreen;
struct MainScreenWidgets;

// What the window works with, from the program (or a test).
struct MainScreenServices {
    platform::UsbDeviceLibrary& usb;
    services::Clock& clock;
    services::Prompter& prompter;
    core::config::ConfigStore& store;
    services::Translator& translator;
    platform::ProcessLauncher& processes;
    services::OpenFileDialog& openDialog;
    services::FileDialogs& fileDialogs; // the report's save dialog
    core::WaitCursor& cursor;
    platform::Registry& registry; // where the system information tool is found
    QString programFolder;        // the running program's folder, which holds the firmware loader
    // The user's regional formats: every date, time and number shown and
    // every number typed. The language list decides the texts alone.
    const services::RegionalSettings& region = services::systemRegionalSettings();
};

class MainScreen final : public QMainWindow, private core::DeviceControls {
public:
    static constexpr const char* kTitle = "BRENVIK Vantrel";

    explicit MainScreen(const MainScreenServices& services, QWidget* parent = nullptr);
    ~MainScreen() override;
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    // --- Public state ---------------------------------------------------

    [[nodiscard]] core::ConnectionState& connectionState() { return state_; }
    [[nodiscard]] core::MultiUsb& link() { return link_; }
    [[nodiscard]] core::DeviceRequests& requests() { return requests_; }
    [[nodiscard]] core::DeviceClock& deviceClock() { return deviceClock_; }
    [[nodiscard]] FirmwareLaunch& firmwareLaunch() { return firmware_; }
    [[nodiscard]] SettingsRead& settingsRead() { return *read_; }
    [[nodiscard]] LivePolling& livePolling() { return *polling_; }
    [[nodiscard]] DaylightSaving& daylightSaving() { return *daylight_; }
    [[nodiscard]] SettingsWrite& settingsWrite() { return *write_; }
    [[nodiscard]] Maintenance& maintenance() { return *maintenance_; }
    [[nodiscard]] programming::ProgramStore& programStore() { return *programs_; }
    // The output program of the application: loaded from config.xml at
    // start-up, replaced by the editor, sent by the write.
    [[nodiscard]] programming::Conditions& conditions() { return conditions_; }
    // Translations in the current language, the text of ListeLangues.
    [[nodiscard]] services::Texts texts();
    [[nodiscard]] QString currentLanguage() const;

    // --- Procedures -------------------------------------------------------

    // The start of the program: the window in the language chosen last
    // (config.xml's Langue, when the language list has it; else English),
    // the daylight-saving lists and their settings from config.xml, the
    // tool tips cleared, the maintenance frame as config.xml wants it, the
    // output program from config.xml, then the device choice; a device
    // chosen there is read whole. Then the first activation's splash
    // picture.
    void startUp();

    // What a translation of the window does with the language list.
    enum class LanguageList {
        Fill, // fills it first and selects the language, which raises the language change
        Keep, // leaves it as it is
    };

    // Translates the window into language.
    void changeTextes(const QString& language, LanguageList list);

    // A firmware update of the chosen device.
    void updateFirmware(bool ask);

    // The device clock from the PC clock; Madate shows the PC reading sent.
    void mah(std::uint8_t flagProgrammation);

    // --- Event handlers -------------------------------------------------

    void listeLanguesClick();
    // The device-choice dialog, modal; a device chosen there is read.
    void mnuConnectClick();
    void nmuBootLoadClick();
    // The production report, modal; it stays loaded after a report.
    void mnurapportClick();
    // Saves the daylight-saving settings, stops the polling, closes the
    // link and the window.
    void sortirClick();

    // The program editor, modal.
    void mnuPLCClick();
    using ProgrammationRunner = std::function<void(programming::window::Programmation&)>;
    void setProgrammationRunner(ProgrammationRunner runner) { programmationRunner_ = std::move(runner); }

    // How the modal report window runs: exec() unless a test drives it.
    using ReportRunner = std::function<void(ProductionWindow&)>;
    void setReportRunner(ReportRunner runner) { reportRunner_ = std::move(runner); }

    // What the production report copies from the screen (its own order
    // number and comments apart).
    [[nodiscard]] ReportScreen reportScreen();

    // How the modal device-choice dialog runs: exec() unless a test drives
    // it. The dialog has already scanned when the runner gets it.
    using DialogRunner = std::function<void(ConnectDialog&)>;
    void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

    // How the splash picture is shown at the first activation: the splash
    // window unless a test records it. Not called when config.xml turns it
    // off.
    void setSplash(std::function<void()> showSplash) { showSplash_ = std::move(showSplash); }

    // How the modal About box runs: exec() unless a test drives it.
    void setAboutRunner(about::AboutRunner runner) { aboutRunner_ = std::move(runner); }
    void mnuAproposClick();
    [[nodiscard]] bool splashAffiche() const { return splashAffiche_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // core::DeviceControls
    void setControlEnabled(core::DeviceControl control, bool enabled) override;
    void stopLivePolling() override;

    void buildMenus();
    void wireLogic();
    void remplitListeSorties();
    // The tool tips of the controls: the "AIDE_" texts in language, or none.
    enum class ToolTips { Translated, Cleared };
    void changeAides(const QString& language, ToolTips toolTips);
    // True when the dialog ran (it does not while another one is open or a
    // device operation is under way).
    bool showConnectDialog();
    void formActivate();
    void bornageDelai();
    [[nodiscard]] bool modalOpen() const;

    MainScreenServices services_;
    core::ConnectionState state_;
    core::MultiUsb link_;
    core::DeviceRequests requests_;
    core::DeviceClock deviceClock_;
    FirmwareLaunch firmware_;
    programming::Conditions conditions_;
    DialogRunner dialogRunner_;
    std::function<void()> showSplash_;
    about::AboutRunner aboutRunner_;
    ReportRunner reportRunner_;
    ProgrammationRunner programmationRunner_;
    ui::QtTranslations qtTranslations_;
    bool dialogOpen_ = false;
    bool startedUp_ = false;
    bool splashAffiche_ = false;

    std::unique_ptr<MainScreenWidgets> w_;
    std::unique_ptr<programming::ProgramStore> programs_;
    std::unique_ptr<programming::StoredProgramReader> reader_;
    std::unique_ptr<DaylightSaving> daylight_;
    std::unique_ptr<SettingsRead> read_;
    std::unique_ptr<LivePolling> polling_;
    std::unique_ptr<programming::ProgramTransfer> transfer_;
    std::unique_ptr<SettingsWrite> write_;
    std::unique_ptr<Maintenance> maintenance_;
    std::unique_ptr<ProductionReport> report_;
    std::unique_ptr<ProductionWindow> production_;
    std::unique_ptr<programming::window::QtImprimante> imprimante_;
};

} // namespace vantrel::mainwindow
