#include "programming/window/Programmation.h"

#include "ui/widgets/Controls.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace vantrel::programming::window {
namespace {

template <class W>
W* named(W* widget, const char* name, int index = -1)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        ui::setControlIndex(*widget, index);
    return widget;
}

QLabel* label(const char* name, const QString& caption, int index = -1)
{
    return named(new QLabel(caption), name, index);
}

QComboBox* listOnly(const char* name, int index = -1)
{
    QComboBox* combo = named(new QComboBox, name, index);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(14);
    return combo;
}

QDateTimeEdit* picker(const char* name)
{
    auto* edit = named(new QDateTimeEdit, name);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edit->setMinimumWidth(120);
    return edit;
}

} // namespace

Programmation::Programmation(const ProgrammationServices& services, QWidget* parent)
    : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("Programmation"));
    setWindowTitle(QStringLiteral("Programmation des sorties"));
    setModal(true);
    // The date pickers and their calendar write dates in the user's regional
    // formats, as the patterns they are given are.
    setLocale(services_.region.locale());
    buildControls();

    using ui::ComboBoxListControl;
    using ui::LabelControl;
    using ui::LineEditControl;
    listeConditionsControl_ = std::make_unique<ui::ListWidgetListControl>(*listeConditions_);
    listeSortiesControl_ = std::make_unique<ComboBoxListControl>(*listeSorties_);
    listeJoursControl_ = std::make_unique<ComboBoxListControl>(*listeJours_);
    listeValeurLogiqueControl_ = std::make_unique<ComboBoxListControl>(*listeValeurLogique_);
    valeurLogiqueDefautControl_ = std::make_unique<ComboBoxListControl>(*valeurLogiqueDefaut_);
    valeurLogiqueDefautWidget_ = std::make_unique<ui::WidgetControl>(*valeurLogiqueDefaut_);
    sortiesControl_ = std::make_unique<RadioButtonControl>(*sorties_);
    frameSortieControl_ = std::make_unique<GroupBoxCaptionControl>(*frameSortie_);
    frameConditionControl_ = std::make_unique<GroupBoxCaptionControl>(*frameCondition_);
    framevaleursDefautControl_ = std::make_unique<GroupBoxCaptionControl>(*framevaleursDefaut_);
    label3Control_ = std::make_unique<LabelControl>(*label3_);
    heureDebutControl_ = std::make_unique<DateTimeEditControl>(*heureDebut_);
    heureFinControl_ = std::make_unique<DateTimeEditControl>(*heureFin_);
    labelHHMMSS0Control_ = std::make_unique<LabelControl>(*labelHHMMSS0_);
    labelHHMMSS1Control_ = std::make_unique<LabelControl>(*labelHHMMSS1_);
    labelPeriodeControl_ = std::make_unique<LabelControl>(*labelPeriode_);
    valeurPeriodeControl_ = std::make_unique<LineEditControl>(*valeurPeriode_);
    valeurTemporisationControl_ = std::make_unique<LineEditControl>(*valeurTemporisation_);
    messageControl_ = std::make_unique<LabelControl>(*message_);
    nomFichierControl_ = std::make_unique<LineEditControl>(*nomFichier_);

    const ControlesProgrammation controles{*listeConditionsControl_,
                                           *listeSortiesControl_,
                                           *listeJoursControl_,
                                           *listeValeurLogiqueControl_,
                                           *valeurLogiqueDefautControl_,
                                           *valeurLogiqueDefautWidget_,
                                           *sortiesControl_,
                                           *frameSortieControl_,
                                           *frameConditionControl_,
                                           *label3Control_,
                                           *framevaleursDefautControl_,
                                           *heureDebutControl_,
                                           *heureFinControl_,
                                           *labelHHMMSS0Control_,
                                           *labelHHMMSS1Control_,
                                           *labelPeriodeControl_,
                                           *valeurPeriodeControl_,
                                           *valeurTemporisationControl_,
                                           *messageControl_,
                                           *nomFichierControl_};
    FenetreProgrammation fenetre{[this](const QString& title) { setWindowTitle(title); },
                                 [this](const QString& language) { changeTextes(language); }, [this] { accept(); }};
    editeur_ = std::make_unique<EditeurProgrammation>(services_, controles, std::move(fenetre));

    EditeurProgrammation& e = *editeur_;
    listeConditionsControl_->setOnSelect([&e] { e.listeConditionsClick(); });
    listeJoursControl_->setOnSelect([&e] { e.listeJoursClick(); });
    valeurLogiqueDefautControl_->setOnSelect([&e] { e.valeurLogiqueDefautClick(0); });
    sortiesControl_->setOnClick([&e] { e.sortiesClick(0); });
    valeurPeriodeControl_->setOnChange([&e] { e.valeurPeriodeChange(); });
    valeurTemporisationControl_->setOnChange([&e] { e.valeurTemporisationChange(); });

    // The buttons of the conditions go to the editor, those of the program
    // files and the printout to the classes that handle them.
    const auto onClick = [this](const char* name, auto handler) {
        QPushButton* button = ui::findControl<QPushButton>(*this, QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, std::move(handler));
    };
    onClick("Ajouter", [&e] { e.ajouterClick(); });
    onClick("DetruireCondition", [&e] { e.detruireConditionClick(); });
    onClick("ModifierCondition", [&e] { e.modifierConditionClick(); });
    onClick("SortirProgrammation", [&e] { e.sortirProgrammationClick(); });
    onClick("LireProg", [&e] { e.fichiers().lireProgClick(); });
    onClick("EnregistrerProg", [&e] { e.fichiers().enregistrerProgClick(); });
    onClick("DetruireProg", [&e] { e.fichiers().detruireProgClick(); });
    onClick("ImprimerProg", [&e] { e.impression().imprimerProgClick(); });
}

Programmation::~Programmation() = default;

void Programmation::buildControls()
{
    auto button = [](const char* name, const QString& caption) {
        auto* b = named(new QPushButton(caption), name);
        b->setAutoDefault(false);
        return b;
    };
    auto frame = [](const char* name, const QString& caption) { return named(new QGroupBox(caption), name); };

    // --- The conditions -----------------------------------------------------
    listeConditions_ = named(new QListWidget, "ListeConditions");
    listeConditions_->setSelectionMode(QAbstractItemView::SingleSelection);
    listeConditions_->setMinimumWidth(220);
    auto* conditions = new QVBoxLayout;
    conditions->addWidget(listeConditions_, 1);
    conditions->addWidget(button("Ajouter", QStringLiteral("Ajouter une condition")));
    conditions->addWidget(button("DetruireCondition", QStringLiteral("Détruire la condition")));
    conditions->addWidget(button("ModifierCondition", QStringLiteral("Enregistrer la condition")));

    // --- The condition shown ------------------------------------------------
    frameSortie_ = frame("FrameSortie", QStringLiteral("Nom de la Sortie"));
    sorties_ = named(new QRadioButton(QStringLiteral("Sortie 1")), "Sorties", 0);
    listeSorties_ = listOnly("ListeSorties");
    listeSorties_->setVisible(false);

    frameCondition_ = frame("FrameCondition", QStringLiteral("Condition"));
    listeValeurLogique_ = listOnly("ListeValeurLogique");
    label3_ = label("Label3", QStringLiteral("Programmation Journalière"));
    listeJours_ = listOnly("ListeJours");
    heureDebut_ = picker("HeureDebut");
    heureFin_ = picker("HeureFin");
    heureFin_->setVisible(false);
    labelHHMMSS0_ = label("LabelHHMMSS", QStringLiteral("hh:mm:ss"), 0);
    labelHHMMSS1_ = label("LabelHHMMSS", QStringLiteral("hh:mm:ss"), 1);
    labelHHMMSS1_->setVisible(false);
    labelPeriode_ = label("LabelPeriode", QStringLiteral("Période (Jours)"));
    labelPeriode_->setVisible(false);
    valeurPeriode_ = named(new QLineEdit(QStringLiteral("0")), "ValeurPeriode");
    valeurPeriode_->setMaximumWidth(80);
    valeurPeriode_->setVisible(false);
    // The delay of the condition: kept, never shown.
    QLabel* labelTemporisation = label("LabelTemporisarion", QStringLiteral("Temporisation"));
    valeurTemporisation_ = named(new QLineEdit(QStringLiteral("3600")), "ValeurTemporisation");
    QLabel* uniteSeconde = label("UniteSeconde", QStringLiteral("Sec."));
    for (QWidget* hidden : std::initializer_list<QWidget*>{labelTemporisation, valeurTemporisation_, uniteSeconde})
        hidden->setVisible(false);

    auto* condition = new QGridLayout(frameCondition_);
    condition->addWidget(listeValeurLogique_, 0, 0, 1, 3);
    condition->addWidget(label3_, 1, 0, 1, 3);
    condition->addWidget(listeJours_, 2, 0, 1, 3);
    condition->addWidget(heureDebut_, 3, 0);
    condition->addWidget(labelHHMMSS0_, 3, 1);
    condition->addWidget(heureFin_, 4, 0);
    condition->addWidget(labelHHMMSS1_, 4, 1);
    condition->addWidget(labelPeriode_, 5, 0);
    condition->addWidget(valeurPeriode_, 5, 1);
    condition->addWidget(labelTemporisation, 6, 0);
    condition->addWidget(valeurTemporisation_, 6, 1);
    condition->addWidget(uniteSeconde, 6, 2);
    condition->setColumnStretch(2, 1);

    auto* output = new QVBoxLayout(frameSortie_);
    output->addWidget(sorties_);
    output->addWidget(frameCondition_);
    output->addWidget(listeSorties_);

    // --- Default state and messages -------------------------------------------
    framevaleursDefaut_ = frame("FramevaleursDefaut", QStringLiteral("Valeurs par défaut"));
    valeurLogiqueDefaut_ = listOnly("ValeurLogiqueDefaut", 0);
    auto* defaults = new QHBoxLayout(framevaleursDefaut_);
    defaults->addWidget(valeurLogiqueDefaut_);
    defaults->addStretch();

    QGroupBox* frameMessage = frame("FrameMessage", QStringLiteral("Message"));
    message_ = label("Message", QStringLiteral("Message"));
    message_->setWordWrap(true);
    message_->setMinimumHeight(36);
    auto* messages = new QVBoxLayout(frameMessage);
    messages->addWidget(message_);

    auto* right = new QVBoxLayout;
    right->addWidget(frameSortie_);
    right->addWidget(framevaleursDefaut_);
    right->addWidget(frameMessage);
    right->addStretch();

    // --- Program files and leaving ----------------------------------------------
    nomFichier_ = named(new QLineEdit, "NomFichier");
    nomFichier_->setEnabled(false);
    auto* files = new QGridLayout;
    files->addWidget(nomFichier_, 0, 0, 1, 4);
    files->addWidget(button("LireProg", QStringLiteral("Lire Programmation")), 1, 0);
    files->addWidget(button("EnregistrerProg", QStringLiteral("Enregistrer Programmation")), 1, 1);
    files->addWidget(button("DetruireProg", QStringLiteral("Détruire Programmation")), 1, 2);
    files->addWidget(button("ImprimerProg", QStringLiteral("Imprimer Programmation")), 1, 3);
    auto* leave = new QHBoxLayout;
    leave->addStretch();
    leave->addWidget(button("SortirProgrammation", QStringLiteral("Quitter")));

    auto* top = new QHBoxLayout;
    top->addLayout(conditions, 1);
    top->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    page->addLayout(files);
    page->addLayout(leave);
}

void Programmation::load() { editeur_->ouverture(); }

void Programmation::changeTextes(const QString& language)
{
    services::Translator& translator = services_.texts.translator();
    ui::translateCaptions(*this, translator, language);
    for (QGroupBox* frame : {frameSortie_, frameCondition_})
        ui::setTranslatedCaption(*frame, translator.traduction(language, frame->objectName(), QString()));
}

void ouvreProgrammation(const ProgrammationServices& services, QWidget* parent, const ProgrammationRunner& runner)
{
    Programmation dialog(services, parent);
    dialog.load();
    if (runner)
        runner(dialog);
    else
        dialog.exec();
}

} // namespace vantrel::programming::window
