#pragma once

// The program editor's logic, apart from its widgets: the window
// Programmation shows one condition of the output program at a time and
// writes the values of its controls back into it (the commit) only when
// the user selects another line, adds a condition or saves the one shown.
// Every commit writes the whole program into config.xml, and so does
// leaving with the Quit button. The same window carries the output's
// default state, and beside the editing its program files
// (FichiersProgramme) and its printout (ImpressionProgramme), each a class
// of its own that the editor holds and the window wires its buttons to.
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

#include "core/controls/Controls.h"
#include "programming/editor/EtatDefaut.h"
#include "programming/editor/FichiersProgramme.h"
#include "programming/editor/ImpressionProgramme.h"
#include "programming/editor/ProgrammationServices.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace vantrel::programming {

// What only the window itself can do.
struct FenetreProgrammation {
    std::function<void(const QString&)> titre;        // sets the window caption
    std::function<void(const QString&)> changeTextes; // translates the captions into a language
    std::function<void()> ferme;                      // closes the window
};

class EditeurProgrammation final : private ProgrammeEdite {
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

    // --- Procedures -------------------------------------------------------

    // Checks that box holds a number from min to max, colours it and writes
    // the message; true when it does.
    bool controleValeur(core::controls::TextControl& box, std::int32_t min, std::int32_t max);

    // Selects in ValeurLogiqueDefaut the default state stored in the device.
    // A failed read (reported by the link) keeps the state shown.
    void litValeursDefaut();

    // The program files and the printout of the window.
    [[nodiscard]] FichiersProgramme& fichiers() { return fichiers_; }
    [[nodiscard]] ImpressionProgramme& impression() { return impression_; }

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
    void chargeProgramme(const QString& fichier);
    bool sauveProgramme(bool change);
    [[nodiscard]] bool listeEnAccord() const;

    // ProgrammeEdite: what a program file read changes here.
    void afficheEtatDefaut(const QString& fichier) override;
    bool rechargeConditions(const QString& fichier) override;

    ProgrammationServices s_;
    ControlesProgrammation c_;
    FenetreProgrammation fenetre_;
    int indexCourant_ = 0;
    std::array<std::int16_t, 6> sortieParOption_{};
    bool chargementEnCours_ = false;
    bool programmeCharge_ = false;
    bool commeConfig_ = false; // the program in memory is the one config.xml holds
    FichiersProgramme fichiers_;
    ImpressionProgramme impression_;
};

} // namespace vantrel::programming
