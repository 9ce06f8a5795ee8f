#include "programming/editor/ImpressionProgramme.h"

#include "programming/editor/EtatDefaut.h"

#include <vector>

namespace vantrel::programming {

ImpressionProgramme::ImpressionProgramme(const ProgrammationServices& services, const ControlesProgrammation& controles)
    : s_(services), c_(controles)
{
}

void ImpressionProgramme::imprimerProgClick() { imprimeProgramme(); }

TextesImpression ImpressionProgramme::textesImpression()
{
    TextesImpression t;
    t.date = dateImpression(s_.clock.now().date(), s_.region.locale());
    t.fichier = c_.nomFichier.text();
    t.motPage = s_.texts(QStringLiteral("Page"));
    t.titreDefauts = c_.framevaleursDefaut.text();
    t.titreCondition = c_.frameCondition.text();
    t.titreJour = c_.label3.text();
    for (int i = 0; i < s_.valeurSortieLogique.count(); ++i)
        t.etats << s_.valeurSortieLogique.itemText(i);
    for (int i = 0; i < c_.listeSorties.count(); ++i) {
        t.sorties << c_.listeSorties.itemText(i);
        const EtatDefautSortie etat
            = etatDefautPremiereLangue(s_.programs, s_.listeLangues, static_cast<std::int16_t>(i));
        if (const auto state = etat.etat())
            t.etatsDefaut << (*state < t.etats.size() ? t.etats.at(*state) : QString());
        else if (etat.origine == EtatDefautSortie::Origine::ConfigNonChargee)
            t.etatsDefaut << s_.texts(QStringLiteral("unknown (config.xml could not be read)"));
        else
            t.etatsDefaut << s_.texts(QStringLiteral("not a state (%1)")).arg(etat.texte);
    }
    for (int i = 0; i < c_.listeJours.count(); ++i)
        t.jours.emplace_back(c_.listeJours.itemData(i), c_.listeJours.itemText(i));
    return t;
}

void ImpressionProgramme::imprimeProgramme()
{
    if (!s_.imprimante.choisit())
        return;
    const MesuresPage mesures = s_.imprimante.mesures();
    const std::vector<PageImprimee> pages = miseEnPage(composeImpression(s_.conditions, textesImpression()), mesures);
    if (s_.imprimante.imprime(pages))
        return;
    const QString text = s_.texts(QStringLiteral("The program could not be printed on %1.")).arg(s_.imprimante.nom());
    s_.prompter.message(text, QString(), services::MessageButtons::Ok, services::MessageIcon::Critical);
}

} // namespace vantrel::programming
