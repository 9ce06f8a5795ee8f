#pragma once

// The window Programmation: the editor of the output program. It carries
// every control under the name the rest of the program knows it by
// (control arrays, LabelHHMMSS, Sorties and ValeurLogiqueDefaut, share
// one name and carry their "index" property, see ui/widgets/Controls.h)
// and wires them to the editor's logic
// (programming/editor/EditeurProgrammation.h), which holds no widget: the
// buttons of the program files to its FichiersProgramme, that of the
// printout to its ImpressionProgramme, the others to the editor itself.
//
// The main window opens it modally from its menu item mnuPLC
// (MainScreen::mnuPLCClick): it gives the editor, in
// ProgrammationServices, its connection state, its requests, its stores,
// its language list and state combo box (the list adapters of
// ListeLangues and ValeurSortieLogique), the Conditions it holds and its
// printer, then calls
//
//   programming::window::ouvreProgrammation(services, this, programmationRunner_);
//
// A test passes a runner, which gets the loaded window instead of exec().

#include "programming/editor/EditeurProgrammation.h"
#include "programming/window/EditorAdapters.h"
#include "ui/widgets/ControlAdapters.h"
#include "ui/widgets/ListControls.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vantrel::programming::window {

class Programmation final : public QDialog {
public:
    Programmation(const ProgrammationServices& services, QWidget* parent = nullptr);
    ~Programmation() override;
    Programmation(const Programmation&) = delete;
    Programmation& operator=(const Programmation&) = delete;

    // The window's load: captions in the current language, the lists, the
    // default state, the program from config.xml.
    void load();

    [[nodiscard]] EditeurProgrammation& editeur() { return *editeur_; }

    // Translates the captions into language.
    void changeTextes(const QString& language);

private:
    void buildControls();

    ProgrammationServices services_;

    QListWidget* listeConditions_ = nullptr;
    QComboBox* listeSorties_ = nullptr;
    QComboBox* listeJours_ = nullptr;
    QComboBox* listeValeurLogique_ = nullptr;
    QComboBox* valeurLogiqueDefaut_ = nullptr;
    QRadioButton* sorties_ = nullptr;
    QGroupBox* frameSortie_ = nullptr;
    QGroupBox* frameCondition_ = nullptr;
    QGroupBox* framevaleursDefaut_ = nullptr;
    QLabel* label3_ = nullptr;
    QDateTimeEdit* heureDebut_ = nullptr;
    QDateTimeEdit* heureFin_ = nullptr;
    QLabel* labelHHMMSS0_ = nullptr;
    QLabel* labelHHMMSS1_ = nullptr;
    QLabel* labelPeriode_ = nullptr;
    QLineEdit* valeurPeriode_ = nullptr;
    QLineEdit* valeurTemporisation_ = nullptr;
    QLabel* message_ = nullptr;
    QLineEdit* nomFichier_ = nullptr;

    std::unique_ptr<ui::ListWidgetListControl> listeConditionsControl_;
    std::unique_ptr<ui::ComboBoxListControl> listeSortiesControl_;
    std::unique_ptr<ui::ComboBoxListControl> listeJoursControl_;
    std::unique_ptr<ui::ComboBoxListControl> listeValeurLogiqueControl_;
    std::unique_ptr<ui::ComboBoxListControl> valeurLogiqueDefautControl_;
    std::unique_ptr<ui::WidgetControl> valeurLogiqueDefautWidget_;
    std::unique_ptr<RadioButtonControl> sortiesControl_;
    std::unique_ptr<GroupBoxCaptionControl> frameSortieControl_;
    std::unique_ptr<GroupBoxCaptionControl> frameConditionControl_;
    std::unique_ptr<GroupBoxCaptionControl> framevaleursDefautControl_;
    std::unique_ptr<ui::LabelControl> label3Control_;
    std::unique_ptr<DateTimeEditControl> heureDebutControl_;
    std::unique_ptr<DateTimeEditControl> heureFinControl_;
    std::unique_ptr<ui::LabelControl> labelHHMMSS0Control_;
    std::unique_ptr<ui::LabelControl> labelHHMMSS1Control_;
    std::unique_ptr<ui::LabelControl> labelPeriodeControl_;
    std::unique_ptr<ui::LineEditControl> valeurPeriodeControl_;
    std::unique_ptr<ui::LineEditControl> valeurTemporisationControl_;
    std::unique_ptr<ui::LabelControl> messageControl_;
    std::unique_ptr<ui::LineEditControl> nomFichierControl_;
    std::unique_ptr<EditeurProgrammation> editeur_;
};

// How the modal window runs once it is loaded: exec() unless a test drives
// it.
using ProgrammationRunner = std::function<void(Programmation&)>;

// Builds the editor over parent, loads it, and runs it modally (or through
// runner).
void ouvreProgrammation(const ProgrammationServices& services, QWidget* parent,
                        const ProgrammationRunner& runner = {});

} // namespace vantrel::programming::window
