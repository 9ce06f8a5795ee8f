#include "mainwindow/window/MainScreen.h"

#include "core/version/Version.h"
#include "mainwindow/widgets/Controls.h"
#include "mainwindow/window/ConnectDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vantrel::mainwindow {
namespace {

// The keys of the five counters' captions, in the order of the device's
// counters.
const std::array<const char*, 5> kCompteurs{"Power on reset", "CRC errors", "Brown out errors", "Watch dog errors",
                                            "Soft Resets"};

template <class W>
W* named(W* widget, const char* name, int index = -1)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        setControlIndex(*widget, index);
    return widget;
}

QLabel* label(const char* name, const QString& caption, int index = -1)
{
    return named(new QLabel(caption), name, index);
}

// A label that shows a value read from the device.
QLabel* valueLabel(const char* name)
{
    QLabel* value = label(name, QStringLiteral("--"));
    value->setFrameShape(QFrame::StyledPanel);
    value->setFrameShadow(QFrame::Sunken);
    value->setMinimumWidth(120);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = value->font();
    font.setBold(true);
    value->setFont(font);
    return value;
}

QPushButton* button(const char* name, const QString& caption) { return named(new QPushButton(caption), name); }
QCheckBox* checkBox(const char* name, const QString& caption) { return named(new QCheckBox(caption), name); }
QGroupBox* frame(const char* name, const QString& caption) { return named(new QGroupBox(caption), name); }

QLineEdit* textBox(const char* name, const QString& text, int width, int index = -1)
{
    QLineEdit* box = named(new QLineEdit(text), name, index);
    box->setMaximumWidth(width);
    return box;
}

QComboBox* listOnly(const char* name, int index = -1)
{
    QComboBox* combo = named(new QComboBox, name, index);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// A list of the daylight-saving rules.
QComboBox* ruleList(const char* name, int index)
{
    QComboBox* combo = listOnly(name, index);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(10);
    return combo;
}

} // namespace

MainScreen::MainScreen(const MainScreenServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services), link_(services.usb, state_, services.clock, services.prompter),
      requests_(link_, texts(), services.clock), deviceClock_(requests_, services.clock),
      firmware_(state_, *this, services.prompter, texts(), services.openDialog, services.processes,
                services.programFolder)
{
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(QString::fromLatin1(kTitle));
    buildMenus();
    buildControls();

    state_.usbID = 1;
    state_.bUsbConnected = false;
    lire_->setFocusPolicy(Qt::ClickFocus); // out of the tab order
    ecrire_->setEnabled(false);
    setTime_->setEnabled(false);
    mnuPLC_->setEnabled(false);
    progressBar2_->setVisible(false);
}

MainScreen::~MainScreen() { link_.fermeUSB(); }

services::Texts MainScreen::texts()
{
    return services::Texts(services_.translator, [this] { return currentLanguage(); });
}

QString MainScreen::currentLanguage() const { return listeLangues_ != nullptr ? listeLangues_->currentText() : QString(); }

void MainScreen::buildMenus()
{
    mnuMode_ = named(new QMenu(QStringLiteral("Paramètres"), menuBar()), "MnuMode");
    mnurapport_ = named(new QAction(QStringLiteral("Rapport"), mnuMode_), "mnurapport");
    nmuBootLoad_ = named(new QAction(QStringLiteral("Changer de version"), mnuMode_), "nmuBootLoad");
    mnuPLC_ = named(new QAction(QStringLiteral("Programmation"), mnuMode_), "mnuPLC");
    mnuConnect_ = named(new QAction(QStringLiteral("Connect"), mnuMode_), "MnuConnect");
    mnuMode_->addActions({mnurapport_, nmuBootLoad_, mnuPLC_, mnuConnect_});
    menuBar()->addMenu(mnuMode_);

    mnuAide_ = named(new QMenu(QStringLiteral("?"), menuBar()), "mnuAide");
    mnuApropos_ = named(new QAction(QStringLiteral("A propos"), mnuAide_), "mnuApropos");
    mnuAide_->addAction(mnuApropos_);
    menuBar()->addMenu(mnuAide_);

    connect(mnuConnect_, &QAction::triggered, this, [this] { mnuConnectClick(); });
    connect(nmuBootLoad_, &QAction::triggered, this, [this] { nmuBootLoadClick(); });
}

void MainScreen::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // --- Device -------------------------------------------------------------
    QGroupBox* informations = frame("FrameInformations", QStringLiteral("Informations"));
    version_ = valueLabel("Version");
    batterie_ = label("Batterie", QStringLiteral("--"));
    progressBar3_ = named(new QProgressBar, "ProgressBar3");
    progressBar3_->setRange(0, core::kCompteBatterieMax);
    progressBar3_->reset();
    progressBar3_->setTextVisible(false);
    progressBar3_->setMinimumWidth(120);
    auto* batteryRow = new QHBoxLayout;
    batteryRow->addWidget(label("VMIN", QStringLiteral("Min.")));
    batteryRow->addWidget(progressBar3_, 1);
    batteryRow->addWidget(label("VMAX", QStringLiteral("Max.")));
    batteryRow->addSpacing(8);
    batteryRow->addWidget(batterie_);
    auto* device = new QFormLayout(informations);
    device->addRow(label("LabelVersion", QStringLiteral("Version")), version_);
    device->addRow(label("Label1", QStringLiteral("N° de série")), valueLabel("NumeroSerie"));
    device->addRow(label("Label2", QStringLiteral("Date de programmation")), valueLabel("DateProgrammation"));
    device->addRow(label("LabelBatterie", QStringLiteral("Tension batterie (Volts)")));
    device->addRow(batteryRow);

    // --- Clock --------------------------------------------------------------
    QGroupBox* horloge = frame("FrameHorloge", QStringLiteral("Horloge"));
    txtCurrentTime_ = valueLabel("txtCurrentTime");
    madate_ = named(new QDateTimeEdit(services_.clock.now()), "Madate");
    madate_->setDisplayFormat(QStringLiteral("ddd dd/MM/yyyy HH:mm:ss"));
    madate_->setReadOnly(true);
    madate_->setFocusPolicy(Qt::NoFocus);
    madate_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    setTime_ = button("SetTime", QStringLiteral("Set Time"));
    auto* clockLayout = new QFormLayout(horloge);
    clockLayout->addRow(label("lblCurrentTime", QStringLiteral("Heure appareil")), txtCurrentTime_);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(madate_, 1);
    setRow->addWidget(setTime_);
    clockLayout->addRow(setRow);

    QGroupBox* delai = frame("FrameManualActionDelay", QStringLiteral("Délai action manuelle"));
    auto* delayLayout = new QHBoxLayout(delai);
    delayLayout->addWidget(textBox("ValeurManualAction", QStringLiteral("2"), 90));
    delayLayout->addWidget(label("LabelManualActionDelayTime", QStringLiteral("(2...65535 secs)")));
    delayLayout->addStretch();

    auto* clockColumn = new QVBoxLayout;
    clockColumn->addWidget(horloge);
    clockColumn->addWidget(delai);
    clockColumn->addStretch();

    // --- Output -------------------------------------------------------------
    QGroupBox* sorties = frame("FrameMonitoringSorties", QStringLiteral("Monitoring sorties"));
    listeSorties_ = listOnly("ListeSorties");
    listeSorties_->setVisible(false);
    nomSortie_ = label("NomSortie", QStringLiteral("Sortie"));
    valeurSortieLogique_ = listOnly("ValeurSortieLogique");
    valeurSortieLogique_->addItem(QStringLiteral("Close"), 0);
    valeurSortieLogique_->addItem(QStringLiteral("Open"), 1);
    valeurSortieLogique_->setMinimumWidth(110);
    activer_ = button("Activer", QStringLiteral("Activer"));
    continu_ = checkBox("Continu", QStringLiteral("Lecture en continue"));
    auto* output = new QGridLayout(sorties);
    output->addWidget(nomSortie_, 0, 0);
    output->addWidget(valeurSortieLogique_, 0, 1);
    output->addWidget(activer_, 1, 0);
    output->addWidget(checkBox("ArretProgramme", QStringLiteral("Arret Programme")), 1, 1);
    output->addWidget(label("LabelILS", QStringLiteral("ILS")), 2, 0);
    output->addWidget(textBox("Ils", QString(), 90), 2, 1);
    output->addWidget(continu_, 3, 0, 1, 2);
    output->addWidget(listeSorties_, 4, 0);
    output->setColumnStretch(2, 1);
    output->setRowStretch(5, 1);

    // --- Daylight saving ----------------------------------------------------
    QGroupBox* daylight = frame("DaylightFrame", QStringLiteral(" Daylight Saving"));
    auto* daylightLayout = new QGridLayout(daylight);
    daylightLayout->addWidget(checkBox("EnableDaylightSaving", QStringLiteral("Enable")), 0, 0);
    auto* deltaRow = new QHBoxLayout;
    deltaRow->addWidget(label("Labeldelta", QStringLiteral("Daylight saving adjustment (mn)")));
    deltaRow->addWidget(textBox("DaylightAdjustment", QStringLiteral("0"), 60));
    deltaRow->addStretch();
    daylightLayout->addLayout(deltaRow, 0, 1);
    const std::array<const char*, 2> saisons{"FrameSummer", "FrameWinter"};
    const std::array<QString, 2> titres{QStringLiteral("Summer"), QStringLiteral("Winter")};
    for (int i = 0; i < 2; ++i) {
        QGroupBox* saison = frame(saisons[static_cast<std::size_t>(i)], titres[static_cast<std::size_t>(i)]);
        auto* rules = new QFormLayout(saison);
        rules->addRow(label("LabelMoisEte", QStringLiteral("Month"), i), ruleList("Mois", i));
        rules->addRow(label("LabelsemaineEte", QStringLiteral("Week Number"), i), ruleList("Semaine", i));
        rules->addRow(label("LabelJour", QStringLiteral("Day"), i), ruleList("Jour", i));
        rules->addRow(label("Labelheure", QStringLiteral("Hour"), i), ruleList("Heure", i));
        daylightLayout->addWidget(saison, 1, i);
    }
    daylightLayout->setColumnStretch(0, 1);
    daylightLayout->setColumnStretch(1, 1);

    // --- Counters -----------------------------------------------------------
    QGroupBox* compteurs = frame("FrameCompteurs", QStringLiteral("Compteurs"));
    auto* counters = new QFormLayout(compteurs);
    for (int i = 0; i < 5; ++i) {
        labelctn_[static_cast<std::size_t>(i)] = label("Labelctn", QStringLiteral("Last Override"), i);
        QLineEdit* value = textBox("ctn_text", QStringLiteral("0"), 70, i);
        value->setAlignment(Qt::AlignRight);
        counters->addRow(labelctn_[static_cast<std::size_t>(i)], value);
    }

    // --- Maintenance --------------------------------------------------------
    frameMaintenance_ = frame("FrameMaintenance", QStringLiteral("Maintenance"));
    auto* serviceRow = new QHBoxLayout;
    serviceRow->addWidget(label("Label15", QStringLiteral("Saisir le N° de série")));
    serviceRow->addWidget(textBox("ValeurNumeroSerie", QString(), 120));
    serviceRow->addWidget(button("Programmer", QStringLiteral("Programmer ")));
    serviceRow->addSpacing(16);
    serviceRow->addWidget(label("LabelVBatMin", QStringLiteral("Seuil batterie (Volts)")));
    serviceRow->addWidget(textBox("MinBat", QStringLiteral("7,2"), 70));
    serviceRow->addWidget(button("Seuilbatterie", QStringLiteral("Min Bat.")));
    serviceRow->addSpacing(16);
    serviceRow->addWidget(button("RazCtn", QStringLiteral("Raz CPU counters")));
    serviceRow->addStretch();
    auto* calibrationRow = new QHBoxLayout;
    calibrationRow->addWidget(label("LabelCalibrationHorloge", QStringLiteral("Calibration horloge")));
    for (int i = 0; i < 3; ++i) {
        valeurHorloge_[static_cast<std::size_t>(i)] = textBox("ValeurHorloge", QString(), 130, i);
        calibrationRow->addWidget(valeurHorloge_[static_cast<std::size_t>(i)]);
    }
    calibrationRow->addSpacing(16);
    calibrationRow->addWidget(checkBox("CheckClockSpeed", QStringLiteral("FastClock")));
    calibrationRow->addWidget(button("CommandCalibrationCLK", QStringLiteral("Calibrate")));
    QPushButton* forceBoot = button("ForceBoot", QStringLiteral(" Force BootLoad"));
    forceBoot->setVisible(false); // never shown
    calibrationRow->addWidget(forceBoot);
    calibrationRow->addStretch();
    auto* maintenance = new QVBoxLayout(frameMaintenance_);
    maintenance->addLayout(serviceRow);
    maintenance->addLayout(calibrationRow);
    frameMaintenance_->setVisible(false);

    // --- Commands -----------------------------------------------------------
    listeLangues_ = listOnly("ListeLangues");
    listeLangues_->setMinimumWidth(130);
    progressBar2_ = named(new QProgressBar, "ProgressBar2");
    progressBar2_->setRange(0, 5);
    progressBar2_->setValue(0);
    lire_ = button("Lire", QStringLiteral("Lire les paramètres"));
    ecrire_ = button("Ecrire", QStringLiteral("Ecrire les paramètres"));
    sortir_ = button("Sortir", QStringLiteral("Quitter l'application"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(label("Label17", QStringLiteral("Langue")));
    commands->addWidget(listeLangues_);
    commands->addSpacing(24);
    commands->addWidget(progressBar2_, 1);
    commands->addStretch();
    commands->addWidget(lire_);
    commands->addWidget(ecrire_);
    commands->addSpacing(24);
    commands->addWidget(sortir_);

    // --- Timers -------------------------------------------------------------
    timerEntree_ = named(new QTimer(this), "TimerEntree");
    timerEntree_->setInterval(1000);
    test_ = named(new QTimer(this), "test");

    auto* grid = new QGridLayout;
    grid->addWidget(informations, 0, 0);
    grid->addLayout(clockColumn, 0, 1);
    grid->addWidget(sorties, 0, 2);
    grid->addWidget(daylight, 1, 0, 1, 2);
    grid->addWidget(compteurs, 1, 2);
    grid->addWidget(frameMaintenance_, 2, 0, 1, 3);
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 3);

    auto* page = new QVBoxLayout(central);
    page->addLayout(grid);
    page->addStretch();
    page->addLayout(commands);

    listeLanguesControl_ = std::make_unique<ComboBoxListControl>(*listeLangues_, [this] { listeLanguesClick(); });
    listeSortiesControl_ = std::make_unique<ComboBoxListControl>(*listeSorties_);
    valeurSortieLogiqueControl_ = std::make_unique<ComboBoxListControl>(*valeurSortieLogique_);

    connect(sortir_, &QPushButton::clicked, this, &QWidget::close);
}

void MainScreen::changeTextes(const QString& language, bool init)
{
    if (init)
        services_.store.remplitListeLangues(*listeLanguesControl_, language);
    translateCaptions(*this, services_.translator, language);
    const services::Texts t = texts();
    for (std::size_t i = 0; i < kCompteurs.size(); ++i)
        setTranslatedCaption(*labelctn_[i], t(QString::fromLatin1(kCompteurs[i])));
    remplitListeSorties();
}

void MainScreen::remplitListeSorties()
{
    const services::Texts t = texts();
    services_.store.remplitListe(t.language(), QStringLiteral("ListeSorties"), *listeSortiesControl_);
    if (listeSortiesControl_->count() > 0)
        setTranslatedCaption(*nomSortie_, listeSortiesControl_->itemText(0));
    setTranslatedCaption(*activer_, t(QStringLiteral("Activer")));
    valeurSortieLogiqueControl_->setItemText(0, t(QStringLiteral("Close")));
    valeurSortieLogiqueControl_->setItemText(1, t(QStringLiteral("Open")));
}

void MainScreen::listeLanguesClick()
{
    const QString language = currentLanguage();
    changeTextes(language, false);
    services_.store.ecritConfiguration(QStringLiteral("Langue"), language);
}

void MainScreen::startUp()
{
    changeTextes(QStringLiteral("English"), true);
    frameMaintenance_->setVisible(services_.store.litMaintenance());
    state_.timeOut = false;
    showConnectDialog();
    if (!state_.timeOut)
        litVersion();
}

void MainScreen::showConnectDialog()
{
    // One dialog at a time, and never in the middle of a device operation.
    if (dialogOpen_ || state_.busy())
        return;
    dialogOpen_ = true;
    ConnectDialog dialog(this, {link_, requests_, services_.clock, services_.prompter, texts(), *this, firmware_,
                                services_.cursor});
    dialog.load();
    if (dialogRunner_)
        dialogRunner_(dialog);
    else
        dialog.exec();
    dialogOpen_ = false;
}

void MainScreen::mnuConnectClick()
{
    showConnectDialog();
    if (!state_.timeOut)
        litVersion();
}

void MainScreen::nmuBootLoadClick() { updateFirmware(true); }

void MainScreen::updateFirmware(bool ask) { firmware_.updateFirmware(ask, state_.usbID); }

void MainScreen::litVersion()
{
    const core::LectureVersion lecture = core::litVersion(requests_);
    version_->setText(lecture.affichage.version);
    frameMaintenance_->setTitle(lecture.affichage.frameMaintenance);
    progressBar3_->setMaximum(core::kCompteBatterieMax);
    progressBar3_->setMinimum(0);
    // A count beyond the range leaves the bar as it was.
    progressBar3_->setValue(lecture.affichage.compteBatterie);
    batterie_->setText(lecture.affichage.batterie);
}

void MainScreen::mah(std::uint8_t flagProgrammation) { madate_->setDateTime(deviceClock_.mah(flagProgrammation)); }

void MainScreen::litDateEtHeure()
{
    if (const auto texte = deviceClock_.litDateEtHeure())
        txtCurrentTime_->setText(*texte);
}

void MainScreen::litValeurTimer() { valeurHorloge_[0]->setText(deviceClock_.litValeurTimer()); }

void MainScreen::calculeDeriveTemps()
{
    const core::DeriveTemps derive = deviceClock_.calculeDeriveTemps(valeurHorloge_[0]->text());
    if (derive.rapport)
        valeurHorloge_[1]->setText(*derive.rapport);
    if (derive.correction)
        valeurHorloge_[2]->setText(*derive.correction);
}

void MainScreen::setControlEnabled(core::DeviceControl control, bool enabled)
{
    switch (control) {
    case core::DeviceControl::Lire: lire_->setEnabled(enabled); break;
    case core::DeviceControl::Ecrire: ecrire_->setEnabled(enabled); break;
    case core::DeviceControl::SetTime: setTime_->setEnabled(enabled); break;
    case core::DeviceControl::MnuPLC: mnuPLC_->setEnabled(enabled); break;
    case core::DeviceControl::NmuBootLoad: nmuBootLoad_->setEnabled(enabled); break;
    }
}

void MainScreen::stopLivePolling()
{
    continu_->setChecked(false);
    timerEntree_->stop();
}

void MainScreen::closeEvent(QCloseEvent* event)
{
    timerEntree_->stop();
    test_->stop();
    link_.fermeUSB();
    event->accept();
}

} // namespace vantrel::mainwindow
