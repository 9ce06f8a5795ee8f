// The layout of the main window: its menus and controls with their names,
// design captions and contents, grouped in frames that fit a 1024 x 768
// screen in every language, and the adapters through which the logic
// drives them.

#include "mainwindow/window/MainScreenWidgets.h"

#include "core/services/Clock.h"
#include "core/version/Version.h"
#include "ui/widgets/Controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vantrel::mainwindow {
namespace {

// Gives a new control the name the rest of the program knows it by and hands back the same pointer
// with its own type, so creation, naming and storing fit in one expression. An index of -1 marks a
// control that stands alone.
template <class W>
W* named(W* widget, const char* name, int index = -1)
{
    widget->setObjectName(QString::fromLatin1(name));
    // Index 0 is a real array index, so the test is >= 0: the first control of an array must carry
    // its index like the others.
    if (index >= 0)
        ui::setControlIndex(*widget, index);
    return widget;
}

// The label is created without a parent. Adding it to a layout that belongs to a widget gives it
// one, and Qt then deletes it with the window; a label left out of every layout would leak. The
// other small helpers below work the same way.
QLabel* label(const char* name, const QString& caption, int index = -1)
{
    return named(new QLabel(caption), name, index);
}

// A label that shows a value read from the device.
QLabel* valueLabel(const char* name)
{
    // The dashes stand in the field until a value is written to it, so an empty reading is not
    // mistaken for a real one.
    QLabel* value = label(name, QStringLiteral("--"));
    value->setFrameShape(QFrame::StyledPanel);
    value->setFrameShadow(QFrame::Sunken);
    value->setMinimumWidth(150);
    // The user can select a value, such as the serial number, and copy it, but cannot edit it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // font() gives no access to the label's live font, so a copy is changed and set back; without
    // setFont the bold would have no effect.
    QFont font = value->font();
    font.setBold(true);
    value->setFont(font);
    return value;
}

QPushButton* button(const char* name, const QString& caption) { return named(new QPushButton(caption), name); }
QCheckBox* checkBox(const char* name, const QString& caption) { return named(new QCheckBox(caption), name); }
QGroupBox* frame(const char* name, const QString& caption) { return named(new QGroupBox(caption), name); }

// The width is an upper limit in pixels, so the layout may still make the box narrower. No
// validator is set: the box itself accepts any text, and limits have to be applied by the code
// that reads it.
QLineEdit* textBox(const char* name, const QString& text, int width, int index = -1)
{
    QLineEdit* box = named(new QLineEdit(text), name, index);
    box->setMaximumWidth(width);
    return box;
}

// A drop-down list without free typing. It sizes itself to its contents, so it follows entries
// that are added or translated after the layout is built.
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
    // Replaces the sizing set by listOnly: the width now follows a minimum of 10 characters
    // instead of the longest entry. Eight of these lists stand in two frames side by side, and
    // long names in some language would otherwise widen the whole window.
    QComboBox* combo = listOnly(name, index);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(10);
    return combo;
}


// Creates the two menus. Each menu belongs to the menu bar and each action to its menu, so Qt
// frees them with the window and the struct only points to them. The captions are the design
// texts, which a translation replaces.
void buildMenus(QMainWindow& window, MainScreenWidgets& w)
{
    w.mnuMode = named(new QMenu(QStringLiteral("Paramètres"), window.menuBar()), "MnuMode");
    w.mnurapport = named(new QAction(QStringLiteral("Rapport"), w.mnuMode), "mnurapport");
    w.nmuBootLoad = named(new QAction(QStringLiteral("Changer de version"), w.mnuMode), "nmuBootLoad");
    w.mnuPLC = named(new QAction(QStringLiteral("Programmation"), w.mnuMode), "mnuPLC");
    w.mnuConnect = named(new QAction(QStringLiteral("Connect"), w.mnuMode), "MnuConnect");
    // The order of this list is the order in which the entries appear in the menu.
    w.mnuMode->addActions({w.mnurapport, w.nmuBootLoad, w.mnuPLC, w.mnuConnect});
    window.menuBar()->addMenu(w.mnuMode);

    w.mnuAide = named(new QMenu(QStringLiteral("?"), window.menuBar()), "mnuAide");
    w.mnuApropos = named(new QAction(QStringLiteral("A propos"), w.mnuAide), "mnuApropos");
    w.mnuAide->addAction(w.mnuApropos);
    window.menuBar()->addMenu(w.mnuAide);

}

// Creates every control, places it in its frame and stores in w the ones the logic needs. Labels
// with fixed captions are not stored and can be reached only through their object names. Frames
// are built first and get their parent at the end, when the grid joins the page.
void buildControls(QMainWindow& window, MainScreenWidgets& w, services::Clock& clock)
{
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);

    // --- Device -------------------------------------------------------------
    QGroupBox* informations = frame("FrameInformations", QStringLiteral("Informations"));
    w.version = valueLabel("Version");
    w.batterie = label("Batterie", QStringLiteral("--"));
    w.progressBar3 = named(new QProgressBar, "ProgressBar3");
    // The bar works on the raw scale from 0 to kCompteBatterieMax, not in volts. reset() then puts
    // the value below the minimum, at -1, which means no reading yet, as distinct from a reading
    // of 0.
    w.progressBar3->setRange(0, core::kCompteBatterieMax);
    w.progressBar3->reset();
    w.progressBar3->setTextVisible(false);
    w.progressBar3->setMinimumWidth(120);
    auto* batteryRow = new QHBoxLayout;
    // The two end labels are stored, unlike most captions, because buildAdapters groups them with
    // the bar so that the whole battery display can be handled as one.
    w.vmin = label("VMIN", QStringLiteral("Min."));
    batteryRow->addWidget(w.vmin);
    batteryRow->addWidget(w.progressBar3, 1);
    w.vmax = label("VMAX", QStringLiteral("Max."));
    batteryRow->addWidget(w.vmax);
    batteryRow->addSpacing(8);
    batteryRow->addWidget(w.batterie);
    auto* device = new QFormLayout(informations);
    device->addRow(label("LabelVersion", QStringLiteral("Version")), w.version);
    w.numeroSerie = valueLabel("NumeroSerie");
    device->addRow(label("Label1", QStringLiteral("N° de série")), w.numeroSerie);
    w.dateProgrammation = valueLabel("DateProgrammation");
    device->addRow(label("Label2", QStringLiteral("Date de programmation")), w.dateProgrammation);
    w.labelBatterie = label("LabelBatterie", QStringLiteral("Tension batterie (Volts)"));
    // addRow with a single argument lets the caption, and the bar below it, span both columns of
    // the form.
    device->addRow(w.labelBatterie);
    device->addRow(batteryRow);

    // --- Clock --------------------------------------------------------------
    QGroupBox* horloge = frame("FrameHorloge", QStringLiteral("Horloge"));
    w.txtCurrentTime = valueLabel("txtCurrentTime");
    // The first value comes from the clock service passed in, not from the system directly, so a
    // test with its own clock gets a predictable display.
    w.madate = named(new QDateTimeEdit(clock.now()), "Madate");
    w.madate->setDisplayFormat(QStringLiteral("ddd dd/MM/yyyy HH:mm:ss"));
    // Read-only, no focus and no buttons together turn the editor into a pure display: it can
    // neither be typed in, reached with Tab nor stepped.
    w.madate->setReadOnly(true);
    w.madate->setFocusPolicy(Qt::NoFocus);
    w.madate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    w.setTime = button("SetTime", QStringLiteral("Set Time"));
    auto* clockLayout = new QFormLayout(horloge);
    clockLayout->addRow(label("lblCurrentTime", QStringLiteral("Heure appareil")), w.txtCurrentTime);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(w.madate, 1);
    setRow->addWidget(w.setTime);
    clockLayout->addRow(setRow);

    QGroupBox* delai = frame("FrameManualActionDelay", QStringLiteral("Délai action manuelle"));
    auto* delayLayout = new QHBoxLayout(delai);
    // The starting text 2 is the lowest delay named in the label beside it. The range is only
    // announced there; the box does not enforce it.
    w.valeurManualAction = textBox("ValeurManualAction", QStringLiteral("2"), 90);
    delayLayout->addWidget(w.valeurManualAction);
    delayLayout->addWidget(label("LabelManualActionDelayTime", QStringLiteral("(2...65535 secs)")));
    delayLayout->addStretch();

    auto* clockColumn = new QVBoxLayout;
    clockColumn->addWidget(horloge);
    clockColumn->addWidget(delai);
    // The stretch takes the spare height, so both boxes stay at the top when the neighbouring
    // frames in the row are taller.
    clockColumn->addStretch();

    // --- Output -------------------------------------------------------------
    QGroupBox* sorties = frame("FrameMonitoringSorties", QStringLiteral("Monitoring sorties"));
    w.listeSorties = listOnly("ListeSorties");
    // Hidden explicitly, so showing the window does not bring it back. It still gets a grid cell
    // and, in buildAdapters, a list adapter, so its entries and selection can be used without
    // being seen.
    w.listeSorties->setVisible(false);
    w.nomSortie = label("NomSortie", QStringLiteral("Sortie"));
    w.valeurSortieLogique = listOnly("ValeurSortieLogique");
    // Each entry carries its logic value as item data: 0 for Close, 1 for Open. The value matches
    // the position in the list as well, so inserting or reordering entries would break code
    // relying on either one.
    w.valeurSortieLogique->addItem(QStringLiteral("Close"), 0);
    w.valeurSortieLogique->addItem(QStringLiteral("Open"), 1);
    w.valeurSortieLogique->setMinimumWidth(110);
    w.activer = button("Activer", QStringLiteral("Activer"));
    w.continu = checkBox("Continu", QStringLiteral("Lecture en continue"));
    auto* output = new QGridLayout(sorties);
    output->addWidget(w.nomSortie, 0, 0);
    output->addWidget(w.valeurSortieLogique, 0, 1);
    output->addWidget(w.activer, 1, 0);
    w.arretProgramme = checkBox("ArretProgramme", QStringLiteral("Arret Programme"));
    output->addWidget(w.arretProgramme, 1, 1);
    output->addWidget(label("LabelILS", QStringLiteral("ILS")), 2, 0);
    w.ils = textBox("Ils", QString(), 90);
    output->addWidget(w.ils, 2, 1);
    output->addWidget(w.continu, 3, 0, 1, 2);
    output->addWidget(w.listeSorties, 4, 0);
    // Column 2 and row 5 hold no control. They absorb the spare space and keep the controls
    // together at the top left.
    output->setColumnStretch(2, 1);
    output->setRowStretch(5, 1);

    // --- Daylight saving ----------------------------------------------------
    QGroupBox* daylight = frame("DaylightFrame", QStringLiteral(" Daylight Saving"));
    auto* daylightLayout = new QGridLayout(daylight);
    w.enableDaylightSaving = checkBox("EnableDaylightSaving", QStringLiteral("Enable"));
    daylightLayout->addWidget(w.enableDaylightSaving, 0, 0);
    auto* deltaRow = new QHBoxLayout;
    deltaRow->addWidget(label("Labeldelta", QStringLiteral("Daylight saving adjustment (mn)")));
    w.daylightAdjustment = textBox("DaylightAdjustment", QStringLiteral("0"), 60);
    deltaRow->addWidget(w.daylightAdjustment);
    deltaRow->addStretch();
    daylightLayout->addLayout(deltaRow, 0, 1);
    const std::array<const char*, 2> saisons{"FrameSummer", "FrameWinter"};
    const std::array<QString, 2> titres{QStringLiteral("Summer"), QStringLiteral("Winter")};
    // i is 0 for summer and 1 for winter, and serves at once as array position, control index and
    // grid column. For i = 1 the month list becomes Mois with index 1, stored in w.mois[1], inside
    // FrameWinter at row 1, column 1.
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        QGroupBox* saison = frame(saisons[k], titres[k]);
        (i == 0 ? w.frameSummer : w.frameWinter) = saison;
        // The rule lists are created empty; they are filled at start-up, not here.
        w.mois[k] = ruleList("Mois", i);
        w.semaine[k] = ruleList("Semaine", i);
        w.jour[k] = ruleList("Jour", i);
        w.heure[k] = ruleList("Heure", i);
        auto* rules = new QFormLayout(saison);
        rules->addRow(label("LabelMoisEte", QStringLiteral("Month"), i), w.mois[k]);
        rules->addRow(label("LabelsemaineEte", QStringLiteral("Week Number"), i), w.semaine[k]);
        rules->addRow(label("LabelJour", QStringLiteral("Day"), i), w.jour[k]);
        rules->addRow(label("Labelheure", QStringLiteral("Hour"), i), w.heure[k]);
        daylightLayout->addWidget(saison, 1, i);
    }
    daylightLayout->setColumnStretch(0, 1);
    daylightLayout->setColumnStretch(1, 1);

    // --- Counters -----------------------------------------------------------
    QGroupBox* compteurs = frame("FrameCompteurs", QStringLiteral("Compteurs"));
    auto* counters = new QFormLayout(compteurs);
    // The five rows start with the same caption and differ only by their index, 0 to 4, which
    // pairs each label with its box.
    for (int i = 0; i < 5; ++i) {
        w.labelctn[static_cast<std::size_t>(i)] = label("Labelctn", QStringLiteral("Last Override"), i);
        QLineEdit* value = textBox("ctn_text", QStringLiteral("0"), 70, i);
        w.ctnText[static_cast<std::size_t>(i)] = value;
        value->setAlignment(Qt::AlignRight);
        counters->addRow(w.labelctn[static_cast<std::size_t>(i)], value);
    }

    // --- Maintenance --------------------------------------------------------
    w.frameMaintenance = frame("FrameMaintenance", QStringLiteral("Maintenance"));
    auto* serviceRow = new QHBoxLayout;
    serviceRow->addWidget(label("Label15", QStringLiteral("Saisir le N° de série")));
    w.valeurNumeroSerie = textBox("ValeurNumeroSerie", QString(), 120);
    serviceRow->addWidget(w.valeurNumeroSerie);
    w.programmer = button("Programmer", QStringLiteral("Programmer "));
    serviceRow->addWidget(w.programmer);
    serviceRow->addSpacing(16);
    serviceRow->addWidget(label("LabelVBatMin", QStringLiteral("Seuil batterie (Volts)")));
    w.minBat = textBox("MinBat", QStringLiteral("7,2"), 70);
    serviceRow->addWidget(w.minBat);
    w.seuilbatterie = button("Seuilbatterie", QStringLiteral("Min Bat."));
    serviceRow->addWidget(w.seuilbatterie);
    serviceRow->addSpacing(16);
    w.razCtn = button("RazCtn", QStringLiteral("Raz CPU counters"));
    serviceRow->addWidget(w.razCtn);
    serviceRow->addStretch();
    auto* calibrationRow = new QHBoxLayout;
    calibrationRow->addWidget(label("LabelCalibrationHorloge", QStringLiteral("Calibration horloge")));
    for (int i = 0; i < 3; ++i) {
        w.valeurHorloge[static_cast<std::size_t>(i)] = textBox("ValeurHorloge", QString(), 130, i);
        calibrationRow->addWidget(w.valeurHorloge[static_cast<std::size_t>(i)]);
    }
    calibrationRow->addSpacing(16);
    w.checkClockSpeed = checkBox("CheckClockSpeed", QStringLiteral("FastClock"));
    calibrationRow->addWidget(w.checkClockSpeed);
    w.commandCalibrationCLK = button("CommandCalibrationCLK", QStringLiteral("Calibrate"));
    calibrationRow->addWidget(w.commandCalibrationCLK);
    QPushButton* forceBoot = button("ForceBoot", QStringLiteral(" Force BootLoad"));
    forceBoot->setVisible(false); // never shown
    calibrationRow->addWidget(forceBoot);
    calibrationRow->addStretch();
    auto* maintenance = new QVBoxLayout(w.frameMaintenance);
    maintenance->addLayout(serviceRow);
    maintenance->addLayout(calibrationRow);
    // The frame starts hidden, and start-up decides from config.xml whether it appears. While it
    // is hidden, its row in the grid takes no height.
    w.frameMaintenance->setVisible(false);

    // --- Commands -----------------------------------------------------------
    w.listeLangues = listOnly("ListeLangues");
    w.listeLangues->setMinimumWidth(130);
    w.progressBar2 = named(new QProgressBar, "ProgressBar2");
    // Five steps, starting at an empty bar: a value of 3 fills 60 percent. A step added to an
    // operation that reports here needs a larger maximum, because QProgressBar ignores values
    // outside its range.
    w.progressBar2->setRange(0, 5);
    w.progressBar2->setValue(0);
    w.lire = button("Lire", QStringLiteral("Lire les paramètres"));
    w.ecrire = button("Ecrire", QStringLiteral("Ecrire les paramètres"));
    w.sortir = button("Sortir", QStringLiteral("Quitter l'application"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(label("Label17", QStringLiteral("Langue")));
    commands->addWidget(w.listeLangues);
    commands->addSpacing(24);
    // This is the only item in the row with a stretch factor, so the bar takes the spare width and
    // the buttons keep their size at the right.
    commands->addWidget(w.progressBar2, 1);
    commands->addStretch();
    commands->addWidget(w.lire);
    commands->addWidget(w.ecrire);
    commands->addSpacing(24);
    commands->addWidget(w.sortir);

    // --- Timers -------------------------------------------------------------
    w.timerEntree = named(new QTimer(&window), "TimerEntree");
    w.timerEntree->setInterval(1000);
    // No interval is set for this one. A QTimer defaults to 0, which fires on each pass of the
    // event loop, so an interval has to be given before or at its start.
    w.test = named(new QTimer(&window), "test");

    // Three columns: the daylight frame spans the first two and the maintenance frame all three.
    // The grid has no parent yet, and neither have the frames in it.
    auto* grid = new QGridLayout;
    grid->addWidget(informations, 0, 0);
    grid->addLayout(clockColumn, 0, 1);
    grid->addWidget(sorties, 0, 2);
    grid->addWidget(daylight, 1, 0, 1, 2);
    grid->addWidget(compteurs, 1, 2);
    grid->addWidget(w.frameMaintenance, 2, 0, 1, 3);

    auto* page = new QVBoxLayout(central);
    // Joining the page, which belongs to the central widget, is what gives the frames in the grid
    // their parent and so their place in the window and their owner.
    page->addLayout(grid);
    page->addStretch();
    page->addLayout(commands);

}

// Wraps the widgets in the small interfaces through which the logic works, so that it does not
// depend on Qt widgets. It dereferences the stored pointers, so each one must already have been
// set by buildMenus or buildControls.
void buildAdapters(MainScreenWidgets& w)
{
    w.listeLanguesList = std::make_unique<ui::ComboBoxListControl>(*w.listeLangues);
    w.listeSortiesList = std::make_unique<ui::ComboBoxListControl>(*w.listeSorties);
    w.valeurSortieLogiqueList = std::make_unique<ui::ComboBoxListControl>(*w.valeurSortieLogique);
    for (std::size_t i = 0; i < 2; ++i) {
        w.moisList[i] = std::make_unique<ui::ComboBoxListControl>(*w.mois[i]);
        w.semaineList[i] = std::make_unique<ui::ComboBoxListControl>(*w.semaine[i]);
        w.jourList[i] = std::make_unique<ui::ComboBoxListControl>(*w.jour[i]);
        w.heureList[i] = std::make_unique<ui::ComboBoxListControl>(*w.heure[i]);
    }
    w.valeurNumeroSerieText = std::make_unique<ui::LineEditControl>(*w.valeurNumeroSerie);
    w.ilsText = std::make_unique<ui::LineEditControl>(*w.ils);
    // The one text box built with the EditingFinished event; the empty function only fills the
    // argument before it. A delay is typed digit by digit: on the way to 15 the box holds 1, which
    // is below the lowest delay of 2, so an unfinished entry must not be judged.
    w.valeurManualActionText = std::make_unique<ui::LineEditControl>(*w.valeurManualAction, std::function<void()>(),
                                                                     ui::TextEvent::EditingFinished);
    w.minBatText = std::make_unique<ui::LineEditControl>(*w.minBat);
    w.daylightAdjustmentText = std::make_unique<ui::LineEditControl>(*w.daylightAdjustment);
    for (std::size_t i = 0; i < w.ctnText.size(); ++i)
        w.ctnTextText[i] = std::make_unique<ui::LineEditControl>(*w.ctnText[i]);
    for (std::size_t i = 0; i < w.valeurHorloge.size(); ++i)
        w.valeurHorlogeText[i] = std::make_unique<ui::LineEditControl>(*w.valeurHorloge[i]);
    w.numeroSerieText = std::make_unique<ui::LabelControl>(*w.numeroSerie);
    w.versionText = std::make_unique<ui::LabelControl>(*w.version);
    w.batterieText = std::make_unique<ui::LabelControl>(*w.batterie);
    w.dateProgrammationText = std::make_unique<ui::LabelControl>(*w.dateProgrammation);
    w.txtCurrentTimeText = std::make_unique<ui::LabelControl>(*w.txtCurrentTime);
    w.nomSortieCaption = std::make_unique<ui::CaptionControl>(*w.nomSortie);
    w.frameMaintenanceCaption = std::make_unique<ui::CaptionControl>(*w.frameMaintenance);
    w.continuCheck = std::make_unique<ui::CheckBoxControl>(*w.continu);
    w.checkClockSpeedCheck = std::make_unique<ui::CheckBoxControl>(*w.checkClockSpeed);
    w.enableDaylightSavingCheck = std::make_unique<ui::CheckBoxControl>(*w.enableDaylightSaving);
    w.progressBar3Bar = std::make_unique<ui::ProgressBarControl>(*w.progressBar3);
    w.lireControl = std::make_unique<ui::WidgetControl>(*w.lire);
    // The five parts of the battery display in a fixed order: caption, voltage text, bar, then the
    // two end labels. batterieDisplay needs a place for each of them.
    const std::array<QWidget*, 5> batterie{w.labelBatterie, w.batterie, w.progressBar3, w.vmin, w.vmax};
    for (std::size_t i = 0; i < batterie.size(); ++i)
        w.batterieDisplay[i] = std::make_unique<ui::WidgetControl>(*batterie[i]);
    // The inputs that depend on daylight saving, frames included. EnableDaylightSaving is left
    // out, so an action on the whole group leaves the box that governs it usable. The list type is
    // spelled out because the elements are pointers to different classes, from which the compiler
    // could not deduce one type.
    for (QWidget* input : std::initializer_list<QWidget*>{w.daylightAdjustment, w.frameSummer, w.frameWinter,
                                                        w.mois[0], w.semaine[0], w.jour[0], w.heure[0], w.mois[1],
                                                        w.semaine[1], w.jour[1], w.heure[1]})
        w.daylightInputs.push_back(std::make_unique<ui::WidgetControl>(*input));
    w.timerEntreeTimer = std::make_unique<ui::TimerAdapter>(*w.timerEntree);
    w.testTimer = std::make_unique<ui::TimerAdapter>(*w.test);
    w.progressBar2Bar = std::make_unique<ui::ProgressBarControl>(*w.progressBar2);
    w.arretProgrammeCheck = std::make_unique<ui::CheckBoxControl>(*w.arretProgramme);
    // The controls handled together as one group, 13 widgets here and three menu entries below.
    // Some, such as Lire and Continu, also have an adapter of their own; both act on the same
    // widget, so the last call wins. A new command that talks to the device belongs in this list
    // too.
    for (QWidget* control : std::initializer_list<QWidget*>{
             w.lire, w.ecrire, w.sortir, w.commandCalibrationCLK, w.programmer, w.activer, w.continu, w.arretProgramme,
             w.valeurSortieLogique, w.setTime, w.seuilbatterie, w.razCtn, w.checkClockSpeed})
        w.attente.push_back(std::make_unique<ui::WidgetControl>(*control));
    // Menu entries are QAction objects, not widgets, so they need another adapter class to join
    // the same group. Rapport and A propos are not part of it.
    for (QAction* menu : {w.mnuPLC, w.nmuBootLoad, w.mnuConnect})
        w.attente.push_back(std::make_unique<ui::ActionControl>(*menu));
}

} // namespace

// Builds the window's contents in the order the steps depend on: the adapters come last because
// they refer to finished widgets. The caller owns the returned struct with its adapters, while the
// widgets belong to the window. The struct should go before the window's children do, as it does
// when it is a member of the window class, since members are destroyed before the base class.
std::unique_ptr<MainScreenWidgets> buildMainScreenWidgets(QMainWindow& window, services::Clock& clock)
{
    auto w = std::make_unique<MainScreenWidgets>();
    buildMenus(window, *w);
    buildControls(window, *w, clock);
    buildAdapters(*w);
    return w;
}

} // namespace vantrel::mainwindow
