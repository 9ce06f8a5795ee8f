#include "programming/editor/EtatDefaut.h"

#include "core/config/TextValues.h"

#include <cmath>

namespace vantrel::programming {

std::optional<std::int16_t> EtatDefautSortie::etat() const
{
    switch (origine) {
    case Origine::AucunEtat:
        return std::int16_t{0};
    case Origine::ConfigNonChargee:
        return std::nullopt;
    case Origine::Lu:
        break;
    }
    if (!valeur || !std::isfinite(*valeur) || std::trunc(*valeur) != *valeur)
        return std::nullopt;
    return static_cast<std::int16_t>(*valeur == 0 ? 0 : 1);
}

QString premiereLangue(const core::config::ListControl& listeLangues)
{
    return listeLangues.count() > 0 ? listeLangues.itemText(0) : QString();
}

EtatDefautSortie litEtatDefautSortie(ProgramStore& store, const QString& langue, std::int16_t index,
                                     const QString& fichier)
{
    const ProgramStore::TexteEtatDefaut stored = store.litTexteEtatDefautSortie(langue, index, fichier);
    EtatDefautSortie etat;
    if (!stored.loaded) {
        etat.origine = EtatDefautSortie::Origine::ConfigNonChargee;
    } else if (stored.texte && !stored.texte->trimmed().isEmpty()) {
        etat.origine = EtatDefautSortie::Origine::Lu;
        etat.texte = *stored.texte;
        etat.valeur = core::config::numberValue(*stored.texte);
    }
    return etat;
}

EtatDefautSortie etatDefautPremiereLangue(ProgramStore& store, const core::config::ListControl& listeLangues,
                                          std::int16_t index, const QString& fichier)
{
    return litEtatDefautSortie(store, premiereLangue(listeLangues), index, fichier);
}

} // namespace vantrel::programming
