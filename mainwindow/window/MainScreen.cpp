#include "mainwindow/window/MainScreen.h"

#include "mainwindow/about/SplashScreen.h"
#include "mainwindow/daylight/DaylightSaving.h"
#include "mainwindow/language/LangueDemarrage.h"
#include "mainwindow/maintenance/Maintenance.h"
#include "mainwindow/report/ProductionWindow.h"
#include "mainwindow/write/SettingsWrite.h"
#include "mainwindow/read/LivePolling.h"
#include "mainwindow/read/ManualDelay.h"
#include "mainwindow/read/SettingsRead.h"
#include "ui/widgets/Controls.h"
#include "mainwindow/window/ConnectDialog.h"
#include "mainwindow/window/MainScreenWidgets.h"
#include "programming/editor/EtatDefaut.h"
#include "programming/reader/StoredProgramReader.h"
#include "programming/window/Programmation.h"
#include "programming/window/QtImprimante.h"
#include "programming/storage/ProgramStore.h"
#include "programming/transfer/ProgramTransfer.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace vantrel::mainwindow {
namespace {

// The keys of the five counters' captions, in the order of the device's
// counters.
const std::array<const char*, 5> kCompteurs{"Power on reset", "CRC errors", "Brown out errors", "Watch dog errors",
                                            "Soft Resets"};

// Whether control is of a kind that carries a tool tip of its own: command
// buttons, combo boxes, text boxes, option buttons, date-time pickers and
// check boxes.
bool hasToolTip(const QObject& control)
{
    return qobject_cast<const QPushButton*>(&control) != nullptr || qobject_cast<const QComboBox*>(&control) != nullptr
        || qobject_cast<const QLineEdit*>(&control) != nullptr || qobject_cast<const QRadioButton*>(&control) != nullptr
        || qobject_cast<const QDateTimeEdit*>(&control) != nullptr
        || qobject_cast<const QCheckBox*>(&control) != nullptr;
}

template <std::size_t N, class A>
std::array<core::controls::TextControl*, N> textControls(const std::array<std::unique_ptr<A>, N>& adapters)
{
    std::array<core::controls::TextControl*, N> result{};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = adapters[i].get();
    return result;
}

template <class A>
std::array<core::config::ListControl*, 2> lists(const std::array<std::unique_ptr<A>, 2>& adapters)
{
    return {adapters[0].get(), adapters[1].get()};
}

} // namespace

MainScreen::MainScreen(const MainScreenServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services),
      link_(services.usb, state_, services.clock, services.prompter, services.region),
      requests_(link_, texts(), services.clock), deviceClock_(requests_, services.clock, services.region),
      firmware_(state_, *this, services.prompter, texts(), services.openDialog, services.processes,
                services.programFolder),
      qtTranslations_(ui::QtTranslations::defaultFolder(), services.region)
{
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(QString::fromLatin1(kTitle));
    w_ = buildMainScreenWidgets(*this, services.clock);
    link_.setTexts(texts());
    // config.xml's own messages follow the language list too.
    services_.store.setMessageLanguage([this] { return currentLanguage(); });
    wireLogic();

    state_.usbID = 1;
    state_.bUsbConnected = false;
    w_->lire->setFocusPolicy(Qt::ClickFocus); // out of the tab order
    w_->ecrire->setEnabled(false);
    w_->setTime->setEnabled(false);
    w_->mnuPLC->setEnabled(false);
    w_->progressBar2->setVisible(false);
}

MainScreen::~MainScreen()
{
    link_.fermeUSB();
    services_.store.setMessageLanguage({});
}

void MainScreen::wireLogic()
{
    MainScreenWidgets& w = *w_;
    programs_ = std::make_unique<programming::ProgramStore>(services_.store);
    reader_ = std::make_unique<programming::StoredProgramReader>(requests_, *programs_, texts(), services_.prompter,
                                                                 services_.clock, *w.listeSortiesList);
    std::vector<core::controls::Control*> inputs;
    for (const auto& input : w.daylightInputs)
        inputs.push_back(input.get());
    daylight_
        = std::make_unique<DaylightSaving>(services_.store, requests_, services_.prompter, texts(),
                                           DaylightControls{*w.enableDaylightSavingCheck, *w.daylightAdjustmentText,
                                                            lists(w.moisList), lists(w.semaineList), lists(w.jourList),
                                                            lists(w.heureList), std::move(inputs)},
                                           services_.region);
    read_ = std::make_unique<SettingsRead>(requests_, deviceClock_, *daylight_, *reader_, texts(), services_.cursor,
                                           ReadControls{*w.valeurNumeroSerieText,
                                                        *w.numeroSerieText,
                                                        {w.batterieDisplay[0].get(), w.batterieDisplay[1].get(),
                                                         w.batterieDisplay[2].get(), w.batterieDisplay[3].get(),
                                                         w.batterieDisplay[4].get()},
                                                        *w.ilsText,
                                                        *w.versionText,
                                                        *w.frameMaintenanceCaption,
                                                        *w.progressBar3Bar,
                                                        *w.batterieText,
                                                        textControls(w.valeurHorlogeText),
                                                        *w.checkClockSpeedCheck,
                                                        textControls(w.ctnTextText),
                                                        *w.valeurManualActionText,
                                                        *w.minBatText,
                                                        *w.valeurSortieLogiqueList,
                                                        *w.dateProgrammationText,
                                                        *w.txtCurrentTimeText,
                                                        *w.nomSortieCaption,
                                                        *w.lireControl},
                                           services_.region);
    polling_ = std::make_unique<LivePolling>(
        state_, *read_, services_.cursor, [this] { return modalOpen(); },
        PollingControls{*w.lireControl, *w.continuCheck, *w.timerEntreeTimer});

    transfer_ = std::make_unique<programming::ProgramTransfer>(
        requests_, [this](std::uint8_t flag) { mah(flag); }, *programs_, services_.prompter, texts(),
        *w.listeLanguesList, [this] { w_->ecrire->setEnabled(true); }, services_.region);
    std::vector<core::controls::Control*> attente;
    for (const auto& control : w.attente)
        attente.push_back(control.get());
    write_ = std::make_unique<SettingsWrite>(SettingsWrite::Links{requests_, *read_, *daylight_, *polling_, *transfer_,
                                                                  conditions_, [this](std::uint8_t flag) { mah(flag); },
                                                                  services_.prompter, texts(), services_.region},
                                             WriteControls{*w.valeurManualActionText, *w.valeurNumeroSerieText,
                                                           *w.minBatText, textControls(w.ctnTextText),
                                                           *w.progressBar2Bar, *w.testTimer, std::move(attente)});
    maintenance_ = std::make_unique<Maintenance>(requests_, services_.prompter, texts(),
                                                 MaintenanceControls{*w.valeurSortieLogiqueList, *w.arretProgrammeCheck,
                                                                     *w.valeurHorlogeText[2], *w.testTimer},
                                                 services_.region);
    report_ = std::make_unique<ProductionReport>(services_.fileDialogs, services_.prompter, services_.clock, texts(),
                                                 services_.store.folder().path(), services_.region);

    w.listeLanguesList->setOnSelect([this] { listeLanguesClick(); });
    w.arretProgrammeCheck->setOnClick([this] { maintenance_->arretProgrammeClick(); });
    connect(w.test, &QTimer::timeout, this, [this] { write_->testTimer(); });
    connect(w.ecrire, &QPushButton::clicked, this, [this] { write_->ecrireClick(); });
    connect(w.setTime, &QPushButton::clicked, this, [this] { write_->setTimeClick(); });
    connect(w.programmer, &QPushButton::clicked, this, [this] { write_->programmerClick(); });
    connect(w.seuilbatterie, &QPushButton::clicked, this, [this] { write_->ecritSeuilBatterie(); });
    connect(w.razCtn, &QPushButton::clicked, this, [this] { write_->razCtnClick(); });
    connect(w.activer, &QPushButton::clicked, this, [this] { maintenance_->activerClick(); });
    connect(w.commandCalibrationCLK, &QPushButton::clicked, this,
            [this] { maintenance_->commandCalibrationCLKClick(); });
    connect(w.mnurapport, &QAction::triggered, this, [this] { mnurapportClick(); });
    connect(w.mnuPLC, &QAction::triggered, this, [this] { mnuPLCClick(); });
    w.enableDaylightSavingCheck->setOnClick([this] { daylight_->enableDaylightSavingClick(); });
    w.checkClockSpeedCheck->setOnClick([this] { read_->checkClockSpeedClick(); });
    w.continuCheck->setOnClick([this] { polling_->continuClick(); });
    w.valeurManualActionText->setOnChange([this] { bornageDelai(); });
    connect(w.timerEntree, &QTimer::timeout, this, [this] { polling_->timerEntreeTimer(); });
    connect(w.lire, &QPushButton::clicked, this, [this] { polling_->lireClick(); });
    connect(w.mnuConnect, &QAction::triggered, this, [this] { mnuConnectClick(); });
    connect(w.nmuBootLoad, &QAction::triggered, this, [this] { nmuBootLoadClick(); });
    connect(w.mnuApropos, &QAction::triggered, this, [this] { mnuAproposClick(); });
    connect(w.sortir, &QPushButton::clicked, this, [this] { sortirClick(); });
}

services::Texts MainScreen::texts()
{
    return services::Texts(services_.translator, [this] { return currentLanguage(); });
}

QString MainScreen::currentLanguage() const
{
    return w_ != nullptr && w_->listeLangues != nullptr ? w_->listeLangues->currentText() : QString();
}

// --- Start-up ------------------------------------------------------------------

void MainScreen::startUp()
{
    // The construction has set the connection state and the controls that
    // wait for a device (UsbID 1, Ecrire, SetTime and mnuPLC disabled).
    changeTextes(langueDemarrage(services_.store), LanguageList::Fill);
    daylight_->dayLightSaving(DaylightSaving::Mode::FillLists);
    daylight_->dayLightSaving(DaylightSaving::Mode::ConfigToControls);
    changeAides(currentLanguage(), ToolTips::Cleared);
    w_->frameMaintenance->setVisible(services_.store.litMaintenance());
    services_.store.remplitListe(currentLanguage(), QStringLiteral("ListeSorties"), *w_->listeSortiesList);
    remplitListeSorties();
    w_->progressBar2->setVisible(false);
    conditions_ = programming::Conditions();
    programs_->litConditions(conditions_, nullptr);
    state_.timeOut = false;
    showConnectDialog();
    if (!state_.timeOut)
        read_->litParametres();
    startedUp_ = true;
    if (isVisible())
        formActivate(); // else at the window's first showing
}

void MainScreen::formActivate()
{
    if (!startedUp_ || splashAffiche_ || !services_.store.litSplash())
        return;
    splashAffiche_ = true;
    if (showSplash_)
        showSplash_();
    else
        about::showSplash(this);
}

void MainScreen::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    formActivate();
}

void MainScreen::mnuAproposClick()
{
    about::showAbout(this, {services_.registry, services_.processes, services_.prompter}, aboutRunner_);
}

void MainScreen::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        formActivate();
}

void MainScreen::changeTextes(const QString& language, LanguageList list)
{
    if (list == LanguageList::Fill)
        services_.store.remplitListeLangues(*w_->listeLanguesList, language);
    ui::translateCaptions(*this, services_.translator, language);
    const services::Texts t = texts();
    for (std::size_t i = 0; i < kCompteurs.size(); ++i)
        ui::setTranslatedCaption(*w_->labelctn[i], t(QString::fromLatin1(kCompteurs[i])));
    remplitListeSorties();
}

void MainScreen::changeAides(const QString& language, ToolTips toolTips)
{
    for (QObject* control : findChildren<QObject*>()) {
        const QString name = control->objectName();
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget == nullptr || name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !hasToolTip(*control))
            continue;
        const bool translated = toolTips == ToolTips::Translated;
        widget->setToolTip(translated ? services_.translator.traduction(language, QStringLiteral("AIDE_") + name, name)
                                      : QString());
    }
}

void MainScreen::remplitListeSorties()
{
    const services::Texts t = texts();
    services_.store.remplitListe(t.language(), QStringLiteral("ListeSorties"), *w_->listeSortiesList);
    if (w_->listeSortiesList->count() > 0)
        ui::setTranslatedCaption(*w_->nomSortie, w_->listeSortiesList->itemText(0));
    ui::setTranslatedCaption(*w_->activer, t(QStringLiteral("Activer")));
    w_->valeurSortieLogiqueList->setItemText(0, t(QStringLiteral("Close")));
    w_->valeurSortieLogiqueList->setItemText(1, t(QStringLiteral("Open")));
}

void MainScreen::listeLanguesClick()
{
    const QString language = currentLanguage();
    // Qt's own texts (message boxes, file and print dialogs) and the day
    // names of Madate follow the language; dates, times and numbers keep the
    // user's regional formats.
    qtTranslations_.setLanguage(language);
    w_->madate->setLocale(qtTranslations_.locale());
    changeTextes(language, LanguageList::Keep);
    // The daylight-saving lists come again in the new language, with the
    // rules they showed chosen again: what was read from the device or
    // config.xml, or chosen by the user, is what the window goes on showing,
    // reporting, saving and writing.
    if (daylight_)
        daylight_->retraduitListes();
    services_.store.ecritConfiguration(QStringLiteral("Langue"), language);
}

void MainScreen::bornageDelai()
{
    if (const auto borne = bornageDelaiManuel(w_->valeurManualActionText->text(), services_.region.locale()))
        w_->valeurManualActionText->setText(*borne); // raises the guard again, which finds it valid
}

// --- Device choice ---------------------------------------------------------------

bool MainScreen::showConnectDialog()
{
    // One dialog at a time, and never in the middle of a device operation.
    if (dialogOpen_ || state_.busy())
        return false;
    dialogOpen_ = true;
    ConnectDialog dialog(this,
                         {link_, requests_, services_.clock, services_.prompter, texts(), *this, firmware_,
                          services_.cursor});
    dialog.load();
    if (dialogRunner_)
        dialogRunner_(dialog);
    else
        dialog.exec();
    dialogOpen_ = false;
    return true;
}

void MainScreen::mnuConnectClick()
{
    if (showConnectDialog() && !state_.timeOut)
        polling_->lireClick();
}

void MainScreen::nmuBootLoadClick() { updateFirmware(true); }

void MainScreen::updateFirmware(bool ask) { firmware_.updateFirmware(ask, state_.usbID); }

void MainScreen::mah(std::uint8_t flagProgrammation) { w_->madate->setDateTime(deviceClock_.mah(flagProgrammation)); }

bool MainScreen::modalOpen() const { return QApplication::activeModalWidget() != nullptr || dialogOpen_; }

void MainScreen::setControlEnabled(core::DeviceControl control, bool enabled)
{
    switch (control) {
    case core::DeviceControl::Lire: w_->lire->setEnabled(enabled); break;
    case core::DeviceControl::Ecrire: w_->ecrire->setEnabled(enabled); break;
    case core::DeviceControl::SetTime: w_->setTime->setEnabled(enabled); break;
    case core::DeviceControl::MnuPLC: w_->mnuPLC->setEnabled(enabled); break;
    case core::DeviceControl::NmuBootLoad: w_->nmuBootLoad->setEnabled(enabled); break;
    }
}

void MainScreen::stopLivePolling() { polling_->arrete(); }

void MainScreen::sortirClick()
{
    static_cast<void>(daylight_->dayLightSaving(DaylightSaving::Mode::ControlsToConfig)); // a refusal has said why
    w_->timerEntree->stop();
    link_.fermeUSB();
    close();
}

void MainScreen::mnuPLCClick()
{
    if (state_.busy() || write_->enAttente())
        return;
    // The printer is set up at the first opening (that loads the print
    // system), then kept with the user's choices for the next ones.
    if (!imprimante_)
        imprimante_ = std::make_unique<programming::window::QtImprimante>(this);
    const programming::ProgrammationServices services{state_,
                                                      requests_,
                                                      services_.store,
                                                      *programs_,
                                                      services_.prompter,
                                                      texts(),
                                                      *w_->listeLanguesList,
                                                      *w_->valeurSortieLogiqueList,
                                                      conditions_,
                                                      services_.fileDialogs,
                                                      *imprimante_,
                                                      services_.clock,
                                                      services_.region};
    programming::window::ouvreProgrammation(services, this, programmationRunner_);
}

void MainScreen::mnurapportClick()
{
    if (!production_)
        production_ = std::make_unique<ProductionWindow>(this, *report_, [this] { return reportScreen(); });
    // At every opening: the window stays loaded after a report, and the
    // language may have changed since.
    production_->traduitTextes(services_.translator, currentLanguage());
    if (reportRunner_)
        reportRunner_(*production_);
    else
        production_->exec();
    if (!production_->garde())
        production_.reset(); // closed by its close button: unloaded
}

ReportScreen MainScreen::reportScreen()
{
    const auto captionOf = [this](const char* name, int index = -1) {
        const QObject* control = ui::findControl<QObject>(*this, QString::fromLatin1(name), index);
        return control != nullptr ? ui::caption(*control) : QString();
    };
    const MainScreenWidgets& w = *w_;
    const services::Texts t = texts();
    ReportScreen s;
    s.labelVersion = captionOf("LabelVersion");
    s.version = w.version->text();
    s.label1 = captionOf("Label1");
    s.numeroSerie = w.numeroSerie->text();
    s.label2 = captionOf("Label2");
    s.dateProgrammation = w.dateProgrammation->text();
    s.labelBatterie = w.labelBatterie->text();
    s.batterie = w.batterie->text();
    s.heureEte = w.enableDaylightSaving->isChecked();
    s.labeldelta = captionOf("Labeldelta");
    s.daylightAdjustment = w.daylightAdjustment->text();
    s.frameSummer = w.frameSummer->title();
    s.frameWinter = w.frameWinter->title();
    s.labelsRegle = {captionOf("LabelMoisEte", 0), captionOf("LabelsemaineEte", 0), captionOf("LabelJour", 0),
                     captionOf("Labelheure", 0)};
    for (std::size_t i = 0; i < 2; ++i)
        s.regles[i] = {w.mois[i]->currentText(), w.semaine[i]->currentText(), w.jour[i]->currentText(),
                       w.heure[i]->currentText()};
    s.maintenance = services_.store.litMaintenance();
    for (std::size_t i = 0; i < 5; ++i) {
        s.labelctn[i] = w.labelctn[i]->text();
        s.ctnText[i] = w.ctnText[i]->text();
    }
    // The editor's frame and output option, as its opening captions them,
    // and the default state kept under the first language of the list.
    s.framevaleursDefaut = services_.translator.traduction(currentLanguage(), QStringLiteral("FramevaleursDefaut"),
                                                           QStringLiteral("Valeurs par défaut"));
    s.sortie0 = t(QStringLiteral("Electro Vanne Bist."));
    const programming::EtatDefautSortie etat = programming::etatDefautPremiereLangue(*programs_, *w.listeLanguesList);
    if (const auto e = etat.etat())
        s.etatDefaut = *e == 0 ? t(QStringLiteral("Close")) : t(QStringLiteral("Open"));
    else if (etat.origine == programming::EtatDefautSortie::Origine::ConfigNonChargee)
        s.etatDefaut = t(QStringLiteral("unknown (config.xml could not be read)"));
    else
        s.etatDefaut = t(QStringLiteral("not a state (%1)")).arg(etat.texte);
    return s;
}

void MainScreen::closeEvent(QCloseEvent* event)
{
    if (write_->enAttente()) {
        // The device is restarting: the wait ends by itself in a few seconds.
        event->ignore();
        return;
    }
    w_->timerEntree->stop();
    w_->test->stop();
    link_.fermeUSB();
    event->accept();
}

} // namespace vantrel::mainwindow
