#pragma once

// The main window MainScreen of Vantrel. It carries every control through
// which the program shows what it read from the device and takes the
// user's commands, named as the rest of the program knows them (control
// arrays share one name and carry their index, see Controls.h), and wires
// them to the logic: the connection state and the link, the version
// request, the device clock, the device choice and the firmware-update
// launch. It holds no device logic of its own.

#include "core/clock/DeviceClock.h"
#include "core/config/ConfigStore.h"
#include "core/devicechoice/DeviceControls.h"
#include "core/link/ConnectionState.h"
#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Clock.h"
#include "core/services/Prompter.h"
#include "core/services/Translator.h"
#include "mainwindow/firmware/FirmwareLaunch.h"
#include "mainwindow/firmware/OpenFileDialog.h"
#include "mainwindow/widgets/ListControls.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/usb/UsbDeviceLibrary.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vantrel::mainwindow {

class ConnectDialog;

// What the window works with, from the program (or a test).
struct MainScreenServices {
    platform::UsbDeviceLibrary& usb;
    services::Clock& clock;
    services::Prompter& prompter;
    core::config::ConfigStore& store;
    services::Translator& translator;
    platform::ProcessLauncher& processes;
    OpenFileDialog& openDialog;
    core::WaitCursor& cursor;
    QString programFolder; // the running program's folder, which holds the firmware loader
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
    // Translations in the current language, the text of ListeLangues.
    [[nodiscard]] services::Texts texts();
    [[nodiscard]] QString currentLanguage() const;

    // --- Procedures -------------------------------------------------------

    // The start of the program: the window in English, the maintenance
    // frame as config.xml wants it, then the device choice; a device chosen
    // there has its version read.
    void startUp();

    // Translates the window into language; init fills the language list
    // first (and selects language, which translates again).
    void changeTextes(const QString& language, bool init);

    // The version request to the chosen device, shown in Version, the
    // maintenance frame's caption, ProgressBar3 and Batterie.
    void litVersion();
    // The device clock from the PC clock; Madate shows the reading.
    void mah(std::uint8_t flagProgrammation);
    void litDateEtHeure();
    void litValeurTimer();
    void calculeDeriveTemps();
    // A firmware update of the chosen device.
    void updateFirmware(bool ask);

    // --- Event handlers -------------------------------------------------

    void listeLanguesClick();
    // The device-choice dialog, modal; a device chosen there is read.
    void mnuConnectClick();
    void nmuBootLoadClick();

    // How the modal device-choice dialog runs: exec() unless a test drives
    // it. The dialog has already scanned when the runner gets it.
    using DialogRunner = std::function<void(ConnectDialog&)>;
    void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // core::DeviceControls
    void setControlEnabled(core::DeviceControl control, bool enabled) override;
    void stopLivePolling() override;

    void buildMenus();
    void buildControls();
    void remplitListeSorties();
    void showConnectDialog();

    MainScreenServices services_;
    core::ConnectionState state_;
    core::MultiUsb link_;
    core::DeviceRequests requests_;
    core::DeviceClock deviceClock_;
    FirmwareLaunch firmware_;
    DialogRunner dialogRunner_;
    bool dialogOpen_ = false;

    // Menus
    QMenu* mnuMode_ = nullptr;
    QAction* mnurapport_ = nullptr;
    QAction* nmuBootLoad_ = nullptr;
    QAction* mnuPLC_ = nullptr;
    QAction* mnuConnect_ = nullptr;
    QMenu* mnuAide_ = nullptr;
    QAction* mnuApropos_ = nullptr;

    // Controls the logic of this window fills or reads
    QComboBox* listeLangues_ = nullptr;
    QComboBox* listeSorties_ = nullptr;
    QComboBox* valeurSortieLogique_ = nullptr;
    QPushButton* lire_ = nullptr;
    QPushButton* ecrire_ = nullptr;
    QPushButton* setTime_ = nullptr;
    QPushButton* sortir_ = nullptr;
    QPushButton* activer_ = nullptr;
    QGroupBox* frameMaintenance_ = nullptr;
    QLabel* nomSortie_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* batterie_ = nullptr;
    QProgressBar* progressBar3_ = nullptr;
    QProgressBar* progressBar2_ = nullptr;
    QLabel* txtCurrentTime_ = nullptr;
    QDateTimeEdit* madate_ = nullptr;
    QCheckBox* continu_ = nullptr;
    QTimer* timerEntree_ = nullptr;
    QTimer* test_ = nullptr;
    std::array<QLabel*, 5> labelctn_{};
    std::array<QLineEdit*, 3> valeurHorloge_{};

    std::unique_ptr<ComboBoxListControl> listeLanguesControl_;
    std::unique_ptr<ComboBoxListControl> listeSortiesControl_;
    std::unique_ptr<ComboBoxListControl> valeurSortieLogiqueControl_;
};

} // namespace vantrel::mainwindow
