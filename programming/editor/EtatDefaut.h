#pragma once

// The default state of an output (0 Close, 1 Open), as config.xml or a
// program file keeps it under the FIRST language of the main window's
// language list, whatever the language shown: the editor, the transfer,
// the printout and the production report all read it through here.
//
// A state that config.xml did not give (the file did not load) is told
// apart from a file that stores none, and from a stored text that is no
// usable state (a fraction, or no number at all): only the first two have
// a state to send.

#include "core/config/ListControl.h"
#include "programming/storage/ProgramStore.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vantrel::programming {

struct EtatDefautSortie {
    enum class Origine {
        Lu,               // the file stores a state for the output (see valeur)
        AucunEtat,        // the file stores none (or an empty text): the output closes by default
        ConfigNonChargee, // the file could not be loaded (reported): the state is unknown
    };

    Origine origine = Origine::AucunEtat;
    QString texte;                // Lu: the stored text, as it stands
    std::optional<double> valeur; // Lu: that text as a number; nothing when it is none

    // The state to use: 0 (Close) or 1 (Open). Nothing when there is no
    // stored state to trust: the file did not load, or the stored text is
    // a fraction or no number. Any whole number other than 0 means Open, as
    // the device itself reads its default-state byte.
    [[nodiscard]] std::optional<std::int16_t> etat() const;

    // A stored text that is no state (etat() is nothing while the file was
    // loaded).
    [[nodiscard]] bool invalide() const { return origine == Origine::Lu && !etat(); }
};

// The first entry of the language list: the language under which default
// states are kept. Empty when the list is empty.
[[nodiscard]] QString premiereLangue(const core::config::ListControl& listeLangues);

// The default state of output index in fichier (config.xml when empty)
// under language langue.
[[nodiscard]] EtatDefautSortie litEtatDefautSortie(ProgramStore& store, const QString& langue, std::int16_t index,
                                                   const QString& fichier = QString());

// The same, under the first language of listeLangues.
[[nodiscard]] EtatDefautSortie etatDefautPremiereLangue(ProgramStore& store,
                                                        const core::config::ListControl& listeLangues,
                                                        std::int16_t index = 0, const QString& fichier = QString());

} // namespace vantrel::programming
