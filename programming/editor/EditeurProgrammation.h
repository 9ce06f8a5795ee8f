#pragma once

// The program editor's logic, apart from its widgets: the window
// Programmation shows one condition of the output program at a time and
// writes the values of its controls back into it (the commit) only when
// the user selects another line, adds a condition or saves the one shown.
// Every commit writes the whole program into config.xml, and so does
// leaving with the Quit button. The same window carries the output's
// default state, the program files and the printout.
//
// Line k of ListeConditions (from 0) shows condition k + 1 of the program
// (from 1); showing and committing do nothing while the two disagree in
// length. Selecting an entry of a list, or setting a text box's text, from
// here raises the control's event at once, as the user's action does: the
// window (or a test) wires each event to the handler of the same name.
//
// A program that could not be loaded from config.xml is never written back
// over it: the editor then keeps the program the application held, and
// saves nothing until a program is loaded again.

#include "core/config/ConfigStore.h"
#include "core/config/ListControl.h"
#include "core/controls/Controls.h"
#include "core/link/ConnectionState.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/Clock.h"
#include "core/services/FileDialogs.h"
#include "core/services/Prompter.h"
#include "core/services/RegionalSettings.h"
#include "core/services/Translator.h"
#include "programming/editor/EditorControls.h"
#include "programming/editor/EtatDefaut.h"
#include "programming/editor/Impression.h"
#include "programming/model/Conditions.h"
#include "programming/storage/ProgramStore.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vantrel::programming {

// What the editor works with, from the main window. The main window owns
// every object; the editor holds them for the time it is open.
struct ProgrammationServices {
    core::ConnectionState& connection; // timeOut: the last exchange went unanswered
    core::DeviceRequests& requests;    // the read of the device's default state (EEPROM 24)
    core::config::ConfigStore& store;  // config.xml: its lists, NomProgramme, the program-file import
    ProgramStore& programs;            // the CONDITIONS section and the default states
    services::Prompter& prompter;      // message boxes
    services::Texts texts;             // translations in the current language
    // The main window's language list: its FIRST entry is the language
    // under which default states are kept.
    const core::config::ListControl& listeLangues;
    // The main window's state combo box (0 Close, 1 Open): the printout's
    // state texts.
    const core::config::ListControl& valeurSortieLogique;
    // The program the application holds. The editor replaces its contents
    // at every opening and at every program file read; the transfer reads
    // it.
    Conditions& conditions;
    services::FileDialogs& fileDialogs; // open and save dialogs of the program files
    Imprimante& imprimante;             // the print dialog and the printer
    services::Clock& clock;             // today's date and time
    // The user's formats: the date pattern of the start-date picker, the
    // printout's date separator, the numbers typed into the boxes.
    const services::RegionalSettings& region = services::systemRegionalSettings();
};

// The window's controls, as the logic drives them.
struct ControlesProgrammation {
    core::config::ListControl& listeConditions;
    core::config::ListControl& listeSorties; // hidden
    core::config::ListControl& listeJours;
    core::config::ListControl& listeValeurLogique;
    core::config::ListControl& valeurLogiqueDefaut;       // element 0
    core::controls::Control& valeurLogiqueDefautControle; // the same combo box, shown and enabled
    OptionControl& sorties;                               // element 0
    core::controls::TextControl& frameSortie;             // captions
    core::controls::TextControl& frameCondition;
    core::controls::TextControl& label3;
    core::controls::TextControl& framevaleursDefaut;
    DateTimeControl& heureDebut;
    DateTimeControl& heureFin;
    core::controls::TextControl& labelHHMMSS0;
    core::controls::TextControl& labelHHMMSS1;
    core::controls::TextControl& labelPeriode;
    core::controls::TextControl& valeurPeriode;
    core::controls::TextControl& valeurTemporisation; // hidden
    core::controls::TextControl& message;
    core::controls::TextControl& nomFichier;
};

// What only the window itself can do.
struct FenetreProgrammation {
    std::function<void(const QString&)> titre;        // sets the window caption
    std::function<void(const QString&)> changeTextes; // translates the captions into a language
    std::function<void()> ferme;                      // closes the window
};

class EditeurProgrammation {
public:
    // The entry of ListeJours at this position is the period entry.
    static constexpr int kPositionPeriode = 10;
    // The most conditions the editor lets the user make.
    static constexpr int kMaxConditions = 6;

    EditeurProgrammation(const ProgrammationServices& services, const ControlesProgrammation& controles,
                         FenetreProgrammation fenetre);

    // The window's load: the lists, the default state, then the program and
    // the file name from config.xml; the default state from the device when
    // the last exchange was answered.
    void ouverture();

    // --- Event handlers ---------------------------------------------------
    void listeConditionsClick();
    void listeJoursClick();
    void ajouterClick();
    void detruireConditionClick();
    void modifierConditionClick();
    void sortirProgrammationClick();
    void valeurPeriodeChange();
    void valeurTemporisationChange();
    void valeurLogiqueDefautClick(int index);
    void sortiesClick(int index);
    void enregistrerProgClick();
    void lireProgClick();
    void detruireProgClick();
    void imprimerProgClick();

    // --- Procedures -------------------------------------------------------

    // Checks that box holds a number from min to max, colours it and writes
    // the message; true when it does.
    bool controleValeur(core::controls::TextControl& box, std::int32_t min, std::int32_t max);

    // Selects in ValeurLogiqueDefaut the default state stored in the device.
    // A failed read (reported by the link) keeps the state shown.
    void litValeursDefaut();

    // Prints the program as it is in memory.
    void imprimeProgramme();

    // --- State ------------------------------------------------------------
    [[nodiscard]] int indexCourant() const { return indexCourant_; }
    [[nodiscard]] bool chargementEnCours() const { return chargementEnCours_; }
    [[nodiscard]] bool periode() const;
    // Whether the program shown came from config.xml (or a program file), so
    // that it may be written back.
    [[nodiscard]] bool programmeCharge() const { return programmeCharge_; }

private:
    void afficheCondition(bool enregistrer);
    void enregistreCondition(int index);
    void afficheEtatDefaut(const QString& fichier);
    void rechargeConditions(const QString& fichier);
    void chargeProgramme(const QString& fichier);
    bool sauveProgramme(bool change);
    [[nodiscard]] bool estConfig(const QString& path) const;
    void refuseConfig(const QString& path);
    [[nodiscard]] services::FileDialogRequest dialogueProgramme(const QString& fileName) const;
    [[nodiscard]] TextesImpression textesImpression();
    [[nodiscard]] bool listeEnAccord() const;
    void message(const QString& text, services::MessageIcon icon);

    ProgrammationServices s_;
    ControlesProgrammation c_;
    FenetreProgrammation fenetre_;
    int indexCourant_ = 0;
    std::array<std::int16_t, 6> sortieParOption_{};
    bool chargementEnCours_ = false;
    bool programmeCharge_ = false;
    bool commeConfig_ = false; // the program in memory is the one config.xml holds
};

} // namespace vantrel::programming
