#pragma once

// The program files of the editor: an output program kept outside
// config.xml, in a file with the extension ".prg" that is a whole copy of
// config.xml (its CONDITIONS, its default states under LISTES and its
// NomProgramme, with everything else the file held). The window's buttons
// EnregistrerProg, LireProg and DetruireProg save the program into a file,
// read one back into config.xml and the editor, and delete one. NomFichier
// shows the name of the current file, which config.xml keeps as
// NomProgramme.
//
// config.xml itself is never taken for a program file: a save onto it and
// its deletion are refused. A file is read only when everything in it can
// be taken: one that cannot be imported leaves config.xml, the program and
// the window as they were. A save that fails leaves the file and the name
// as they were.

#include "core/controls/Controls.h"
#include "core/services/FileDialogs.h"
#include "programming/editor/ProgrammationServices.h"

#include <QString>

namespace vantrel::programming {

// What reading a program file changes in the editor.
class ProgrammeEdite {
public:
    virtual ~ProgrammeEdite() = default;

    // Shows in ValeurLogiqueDefaut the default state of output 0 stored in
    // fichier (config.xml when empty); a state that cannot be trusted
    // selects nothing.
    virtual void afficheEtatDefaut(const QString& fichier) = 0;

    // Replaces the program being edited by the one stored in fichier
    // (config.xml when empty), shows the last of its conditions and its
    // default state, and commits nothing meanwhile. True when the program
    // was loaded.
    virtual bool rechargeConditions(const QString& fichier) = 0;
};

class FichiersProgramme {
public:
    FichiersProgramme(const ProgrammationServices& services, core::controls::TextControl& nomFichier,
                      ProgrammeEdite& editeur);

    // --- Event handlers ---------------------------------------------------
    void enregistrerProgClick();
    void lireProgClick();
    void detruireProgClick();

private:
    [[nodiscard]] bool estConfig(const QString& path) const;
    void refuseConfig(const QString& path);
    [[nodiscard]] services::FileDialogRequest dialogueProgramme(const QString& fileName) const;
    void message(const QString& text, services::MessageIcon icon);

    ProgrammationServices s_;
    core::controls::TextControl& nomFichier_;
    ProgrammeEdite& editeur_;
};

} // namespace vantrel::programming
