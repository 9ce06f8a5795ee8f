#pragma once

// The widgets of the main window and their adapters to the logic's control
// interfaces, built once by buildMainScreenWidgets(). Only the main window
// and its layout code see this.

#include "ui/widgets/ControlAdapters.h"
#include "ui/widgets/ListControls.h"

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vantrel::services {
class Clock;
}

namespace vantrel::mainwindow {

template <class A>
using Own = std::unique_ptr<A>;

struct MainScreenWidgets {
    // Menus
    QMenu* mnuMode = nullptr;
    QAction* mnurapport = nullptr;
    QAction* nmuBootLoad = nullptr;
    QAction* mnuPLC = nullptr;
    QAction* mnuConnect = nullptr;
    QMenu* mnuAide = nullptr;
    QAction* mnuApropos = nullptr;

    // Controls
    QComboBox* listeLangues = nullptr;
    QComboBox* listeSorties = nullptr;
    QComboBox* valeurSortieLogique = nullptr;
    QPushButton* lire = nullptr;
    QPushButton* ecrire = nullptr;
    QPushButton* setTime = nullptr;
    QPushButton* sortir = nullptr;
    QPushButton* activer = nullptr;
    QPushButton* programmer = nullptr;
    QPushButton* seuilbatterie = nullptr;
    QPushButton* razCtn = nullptr;
    QPushButton* commandCalibrationCLK = nullptr;
    QCheckBox* arretProgramme = nullptr;
    QGroupBox* frameMaintenance = nullptr;
    QGroupBox* frameSummer = nullptr;
    QGroupBox* frameWinter = nullptr;
    QLabel* nomSortie = nullptr;
    QLabel* version = nullptr;
    QLabel* batterie = nullptr;
    QLabel* numeroSerie = nullptr;
    QLabel* dateProgrammation = nullptr;
    QLabel* labelBatterie = nullptr;
    QLabel* vmin = nullptr;
    QLabel* vmax = nullptr;
    QProgressBar* progressBar3 = nullptr;
    QProgressBar* progressBar2 = nullptr;
    QLabel* txtCurrentTime = nullptr;
    QDateTimeEdit* madate = nullptr;
    QCheckBox* continu = nullptr;
    QCheckBox* checkClockSpeed = nullptr;
    QCheckBox* enableDaylightSaving = nullptr;
    QLineEdit* daylightAdjustment = nullptr;
    QLineEdit* valeurManualAction = nullptr;
    QLineEdit* valeurNumeroSerie = nullptr;
    QLineEdit* minBat = nullptr;
    QLineEdit* ils = nullptr;
    QTimer* timerEntree = nullptr;
    QTimer* test = nullptr;
    std::array<QLabel*, 5> labelctn{};
    std::array<QLineEdit*, 5> ctnText{};
    std::array<QLineEdit*, 3> valeurHorloge{};
    std::array<QComboBox*, 2> mois{};
    std::array<QComboBox*, 2> semaine{};
    std::array<QComboBox*, 2> jour{};
    std::array<QComboBox*, 2> heure{};

    // Adapters: lists
    Own<ui::ComboBoxListControl> listeLanguesList;
    Own<ui::ComboBoxListControl> listeSortiesList;
    Own<ui::ComboBoxListControl> valeurSortieLogiqueList;
    std::array<Own<ui::ComboBoxListControl>, 2> moisList;
    std::array<Own<ui::ComboBoxListControl>, 2> semaineList;
    std::array<Own<ui::ComboBoxListControl>, 2> jourList;
    std::array<Own<ui::ComboBoxListControl>, 2> heureList;

    // Adapters: controls
    Own<ui::LineEditControl> valeurNumeroSerieText;
    Own<ui::LineEditControl> ilsText;
    Own<ui::LineEditControl> valeurManualActionText; // its guard runs when editing ends
    Own<ui::LineEditControl> minBatText;
    Own<ui::LineEditControl> daylightAdjustmentText;
    std::array<Own<ui::LineEditControl>, 5> ctnTextText;
    std::array<Own<ui::LineEditControl>, 3> valeurHorlogeText;
    Own<ui::LabelControl> numeroSerieText;
    Own<ui::LabelControl> versionText;
    Own<ui::LabelControl> batterieText;
    Own<ui::LabelControl> dateProgrammationText;
    Own<ui::LabelControl> txtCurrentTimeText;
    Own<ui::CaptionControl> nomSortieCaption;
    Own<ui::CaptionControl> frameMaintenanceCaption;
    Own<ui::CheckBoxControl> continuCheck;
    Own<ui::CheckBoxControl> checkClockSpeedCheck;
    Own<ui::CheckBoxControl> enableDaylightSavingCheck;
    Own<ui::ProgressBarControl> progressBar3Bar;
    Own<ui::WidgetControl> lireControl;
    std::array<Own<ui::WidgetControl>, 5> batterieDisplay; // LabelBatterie, Batterie, ProgressBar3, VMIN, VMAX
    std::vector<Own<ui::WidgetControl>> daylightInputs;
    Own<ui::TimerAdapter> timerEntreeTimer;
    Own<ui::TimerAdapter> testTimer;
    Own<ui::ProgressBarControl> progressBar2Bar;
    Own<ui::CheckBoxControl> arretProgrammeCheck;
    // The write's wait: the ten controls of the write, then the other
    // commands that talk to the device.
    std::vector<Own<core::controls::Control>> attente;
};

// Builds the window's menus and controls inside window, with their design
// captions and contents, and their adapters.
[[nodiscard]] std::unique_ptr<MainScreenWidgets> buildMainScreenWidgets(QMainWindow& window, services::Clock& clock);

} // namespace vantrel::mainwindow
