#include "programming/editor/Impression.h"

#include "core/config/TextValues.h"

#include <cmath>

namespace vantrel::programming {

namespace {

// The text at position of list, empty when there is none.
QString at(const QStringList& list, qsizetype position)
{
    return position >= 0 && position < list.size() ? list.at(position) : QString();
}

// The state text of a condition's value: the entry of the state list at
// that whole number; empty for a value with no entry, and for a fraction,
// which is no state.
QString stateText(const QStringList& etats, double valeur)
{
    if (!std::isfinite(valeur) || std::trunc(valeur) != valeur)
        return {};
    const auto position = core::config::roundToInt32(valeur);
    return position ? at(etats, *position) : QString();
}

QString dayText(const TextesImpression& textes, std::int16_t jour)
{
    for (const auto& [code, text] : textes.jours) {
        if (code == jour)
            return text;
    }
    return {};
}

} // namespace

QString Impression::enTete(int numero) const
{
    return date + u'\t' + fichier + QStringLiteral(" - ") + motPage + QStringLiteral(" : ") + QString::number(numero);
}

Impression composeImpression(const Conditions& program, const TextesImpression& textes)
{
    Impression impression{textes.date, textes.fichier, textes.motPage, {}};

    BlocImpression defauts;
    defauts.espaceAvant = 0;
    defauts.lignes.push_back({textes.titreDefauts, std::nullopt});
    for (qsizetype i = 0; i < textes.sorties.size(); ++i)
        defauts.lignes.push_back({textes.sorties.at(i), at(textes.etatsDefaut, i)});
    impression.blocs.push_back(std::move(defauts));

    int k = 0;
    for (const auto& element : program) {
        const Condition& c = *element;
        BlocImpression bloc;
        bloc.espaceAvant = k == 0 ? 4 : 0;
        ++k;
        bloc.lignes.push_back({textes.titreCondition + u' ' + QString::number(k), std::nullopt});
        bloc.lignes.push_back({c.commentaire, std::nullopt});
        bloc.lignes.push_back(
            {at(textes.sorties, c.sortie) + QStringLiteral(" = "), stateText(textes.etats, c.valeur)});
        if (c.jour != JOUR_AUCUN) {
            QString time = dayText(textes, c.jour) + QStringLiteral(" = ") + QString::number(c.heure) + u':'
                + QString::number(c.minute) + u':' + QString::number(c.seconde);
            if (c.jour == JOUR_PLAGE)
                time += QStringLiteral(" / ") + QString::number(c.plageFinHeure) + u':'
                    + QString::number(c.plageFinMinute) + u':' + QString::number(c.plageFinSeconde);
            bloc.lignes.push_back({textes.titreJour, time});
        }
        impression.blocs.push_back(std::move(bloc));
    }
    return impression;
}

QString dateImpression(const QDate& today, const QLocale& region)
{
    const QString pattern = region.dateFormat(QLocale::ShortFormat);
    QChar separator = u'/';
    bool inField = false;
    for (const QChar c : pattern) {
        if (c.isLetter()) {
            inField = true;
        } else if (inField && c != u'\'') {
            separator = c;
            break;
        }
    }
    const QString sep(separator);
    return today.toString(QStringLiteral("dd")) + sep + today.toString(QStringLiteral("MM")) + sep
        + today.toString(QStringLiteral("yyyy"));
}

std::vector<PageImprimee> miseEnPage(const Impression& impression, const MesuresPage& mesures)
{
    const double ligne = mesures.hauteurLigne;
    // Half the height of the header, in whole units.
    const double h = std::nearbyint(ligne / 2);
    const auto width = [&](const QString& text) { return mesures.largeur ? mesures.largeur(text) : 0.0; };

    std::vector<PageImprimee> pages;
    double y = 0;
    double top = 0; // where the lines of the current page start
    const auto newPage = [&] {
        PageImprimee page;
        page.numero = static_cast<int>(pages.size()) + 1;
        page.textes.push_back({0, 0, impression.enTete(page.numero)});
        pages.push_back(std::move(page));
        top = ligne + 2 * h;
        y = top;
    };
    // The lines that line takes: its second part goes on the next line
    // when the start already reaches the column.
    const auto heightOf
        = [&](const LigneImpression& l) { return (l.suite && width(l.debut) >= mesures.colonne) ? 2 * ligne : ligne; };
    const auto place = [&](const LigneImpression& l) {
        if (y > top && y + heightOf(l) > mesures.hauteurPage)
            newPage();
        pages.back().textes.push_back({0, y, l.debut});
        if (l.suite) {
            if (width(l.debut) >= mesures.colonne)
                y += ligne;
            pages.back().textes.push_back({mesures.colonne, y, *l.suite});
        }
        y += ligne;
    };

    newPage();
    for (const BlocImpression& bloc : impression.blocs) {
        double height = 0;
        for (const LigneImpression& l : bloc.lignes)
            height += heightOf(l);
        const double space = y > top ? bloc.espaceAvant * h : 0;
        if (y > top && y + space + height > mesures.hauteurPage)
            newPage();
        else
            y += space;
        for (const LigneImpression& l : bloc.lignes)
            place(l);
    }
    return pages;
}

} // namespace vantrel::programming
