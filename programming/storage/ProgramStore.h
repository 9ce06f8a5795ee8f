#pragma once

// The output program in config.xml (and in the program files, which are
// copies of it): its CONDITIONS section, and the default output state kept
// in the outputs list.
//
// The CONDITIONS section holds one Condition element per condition, in
// program order, with 69 attributes (conditionAttributeNames()); before
// them, when the program is not empty, an element named "MASTER" that
// repeats the first one. The reader skips every element named "MASTER".
//
// Every call loads the whole file afresh and a change saves it whole,
// through the configuration store, which reports a file that cannot be
// loaded or saved with a message naming it. A call whose load failed
// changes nothing and saves nothing. A change reads and saves the file in
// one step under the file's lock (ConfigStore::change), so that another
// program's change of the same file is never lost.

#include "core/config/ConfigStore.h"
#include "core/config/ListControl.h"
#include "programming/model/Conditions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vantrel::programming {

class ProgramStore {
public:
    explicit ProgramStore(core::config::ConfigStore& store) : store_(store) { }

    [[nodiscard]] core::config::ConfigStore& configStore() const { return store_; }

    // Writes program into the CONDITIONS section of fichier (config.xml
    // when empty) and saves the file; a file without that section gets one,
    // at the end of its root. Every section of that name (in any letter
    // case) receives the program. False when the file could not be loaded
    // (nothing is saved), its lock could not be had or the save failed;
    // each was reported.
    [[nodiscard]] bool sauveConditions(const Conditions& program, const QString& fichier = QString());

    // Appends the conditions of fichier's CONDITIONS sections to program
    // (which callers give empty) and, when liste is given, shows their names
    // in it, selecting each as it is added. liste is emptied first, in every
    // case. An attribute whose text does not read in its form leaves the
    // member as the element before gave it: one working condition serves
    // the whole file. False, with program unchanged, when the file could not
    // be loaded (reported).
    bool litConditions(Conditions& program, core::config::ListControl* liste, const QString& fichier = QString());

    // The default state of output index, stored in fichier (config.xml
    // when empty) under language langue: the fourth child of the first item
    // of its list ListeSorties whose position child holds index. 0 when the
    // file holds no such item, the item has no fourth child, that child is
    // not a whole number of 16 bits, or the file cannot be loaded.
    [[nodiscard]] std::int16_t donneEtatDefautSortie(const QString& langue, std::int16_t index,
                                                     const QString& fichier = QString());

    // The default state of output index as fichier (config.xml when empty)
    // stores it under language langue: the text of the item's fourth child,
    // as it stands. loaded is false when the file could not be loaded
    // (reported); texte is nothing when the file holds no such item, or the
    // item no fourth child.
    struct TexteEtatDefaut {
        bool loaded = false;
        std::optional<QString> texte;
    };
    [[nodiscard]] TexteEtatDefaut litTexteEtatDefautSortie(const QString& langue, std::int16_t index,
                                                           const QString& fichier = QString());

    // Stores valeur, in decimal, as the default state of output index under
    // language langue in fichier (config.xml when empty), and saves the
    // file. A file that holds no such item (or whose item has no fourth
    // child) is left as it is, and so is one that could not be loaded.
    enum class SauvegardeEtat {
        Enregistre,       // saved
        AucunEmplacement, // nowhere to store it; the file is unchanged
        Echec,            // the file could not be loaded or saved (reported)
    };
    SauvegardeEtat sauveEtatDefautSortie(const QString& langue, std::int16_t index, std::int16_t valeur,
                                         const QString& fichier = QString());

private:
    core::config::ConfigStore& store_;
};

// The 69 attribute names of a Condition element, in the order written.
[[nodiscard]] const QStringList& conditionAttributeNames();

// A number as the CONDITIONS section writes it: a blank for a value of
// zero or more, a minus sign for a negative one, then the value with a
// full stop and at most 15 significant digits, an exponent with an
// upper-case E, whatever the user's locale (4 gives " 4", 4.16 " 4.16",
// -0.5 "-0.5", 1E+20 " 1E+20"; see core::config::numberToText).
[[nodiscard]] QString numberText(double value);

// text with every character that an XML 1.0 document cannot hold (the
// control characters other than tab, line feed and carriage return, and
// unpaired surrogates) replaced by '?'.
[[nodiscard]] QString xmlSafeText(const QString& text);

} // namespace vantrel::programming
