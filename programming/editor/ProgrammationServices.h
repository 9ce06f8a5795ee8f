#pragma once

// What the program editor works with: the services that the main window
// gives it, and the window's controls as the editor's logic drives them.
// The editor, its program files and its printout share them.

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
#include "programming/editor/Impression.h"
#include "programming/model/Conditions.h"
#include "programming/storage/ProgramStore.h"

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

} // namespace vantrel::programming
