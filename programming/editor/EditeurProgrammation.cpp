#include "programming/editor/EditeurProgrammation.h"

#include "core/config/TextValues.h"
#include "core/controls/TypedNumbers.h"
#include "core/dates/GestionDate.h"
#include "core/protocol/EepromMap.h"
#include "programming/editor/EtatDefaut.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vantrel::programming {

namespace {

const QString kNomProgramme = QStringLiteral("NomProgramme");
constexpr core::controls::Rgb kRouge{250, 100, 100};

// A number as the user types it: in the user's locale first.
std::optional<double> nombre(const QString& text, const QLocale& region)
{
    return core::controls::typedNumber(text, region);
}

bool inRange(int value, int min, int max) { return value >= min && value <= max; }

std::optional<std::int16_t> int16(std::int64_t value)
{
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// The first entry of list whose item data is code; -1 when there is none.
int entryOf(const core::config::ListControl& list, core::config::ItemData code)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemData(i) == code)
            return i;
    }
    return -1;
}

} // namespace

EditeurProgrammation::EditeurProgrammation(const ProgrammationServices& services,
                                           const ControlesProgrammation& controles, FenetreProgrammation fenetre)
    : s_(services), c_(controles), fenetre_(std::move(fenetre)), fichiers_(services, controles.nomFichier, *this),
      impression_(services, controles)
{
}

bool EditeurProgrammation::periode() const { return c_.listeJours.selectedIndex() == kPositionPeriode; }

bool EditeurProgrammation::listeEnAccord() const
{
    const int lines = c_.listeConditions.count();
    return lines > 0 && lines == s_.conditions.count();
}

// --- Opening -------------------------------------------------------------------

void EditeurProgrammation::ouverture()
{
    chargementEnCours_ = true;
    const QString langue = s_.texts.language();
    if (fenetre_.titre)
        fenetre_.titre(s_.texts(QStringLiteral("Programmation des sorties")));
    if (fenetre_.changeTextes)
        fenetre_.changeTextes(langue);

    const QDateTime now = s_.clock.now();
    for (DateTimeControl* picker : {&c_.heureDebut, &c_.heureFin}) {
        picker->setDate(now.date());
        picker->setTime(now.time());
    }
    indexCourant_ = 0;

    s_.store.remplitListe(langue, QStringLiteral("ListeSorties"), c_.listeSorties);
    if (c_.listeSorties.count() > 0) {
        c_.sorties.setCaption(c_.listeSorties.itemText(0));
        c_.sorties.setTag(QString::number(c_.listeSorties.itemData(0)));
    }

    // The two states, before the default state selects one of them.
    const QString close = s_.texts(QStringLiteral("Close"));
    const QString open = s_.texts(QStringLiteral("Open"));
    for (core::config::ListControl* states : {&c_.listeValeurLogique, &c_.valeurLogiqueDefaut}) {
        states->clear();
        states->addItem(0, close, 0);
        states->addItem(1, open, 1);
    }
    afficheEtatDefaut(QString());

    s_.store.remplitListe(langue, QStringLiteral("ListeJours"), c_.listeJours);
    c_.listeJours.setSelectedIndex(0);
    c_.listeValeurLogique.setSelectedIndex(0);

    c_.sorties.setVisible(true);
    c_.sorties.setChecked(true);
    c_.valeurLogiqueDefautControle.setVisible(true);
    c_.sorties.setCaption(s_.texts(QStringLiteral("Electro Vanne Bist.")));
    sortieParOption_[0] = 0;

    // The program always comes from config.xml; only the device's default
    // state needs the device.
    if (!s_.connection.timeOut)
        litValeursDefaut();
    chargeProgramme(QString());
    const core::config::ConfigValue nom = s_.store.litConfiguration(kNomProgramme);
    c_.nomFichier.setText(nom.isText() ? nom.toString() : QString());

    chargementEnCours_ = false;
}

void EditeurProgrammation::chargeProgramme(const QString& fichier)
{
    Conditions held = std::exchange(s_.conditions, Conditions());
    if (s_.programs.litConditions(s_.conditions, &c_.listeConditions, fichier)) {
        programmeCharge_ = true;
        commeConfig_ = fichier.isEmpty();
        return;
    }
    // The file did not load (reported): the program the application held
    // stays, shown as it is, and nothing is written back until a program
    // is loaded.
    programmeCharge_ = false;
    commeConfig_ = false;
    s_.conditions = std::move(held);
    c_.listeConditions.clear();
    int position = 0;
    for (const auto& condition : s_.conditions) {
        c_.listeConditions.addItem(position, condition->nom, 0);
        c_.listeConditions.setSelectedIndex(position);
        ++position;
    }
}

bool EditeurProgrammation::sauveProgramme(bool change)
{
    if (!programmeCharge_)
        return false;
    // A commit that changes nothing in a program that config.xml already
    // holds leaves the file as it is: browsing costs no rewrite.
    if (!change && commeConfig_)
        return true;
    commeConfig_ = s_.programs.sauveConditions(s_.conditions);
    return commeConfig_;
}

// --- Showing and committing -----------------------------------------------------

void EditeurProgrammation::listeConditionsClick() { afficheCondition(true); }

void EditeurProgrammation::afficheCondition(bool enregistrer)
{
    if (!listeEnAccord())
        return;
    if (enregistrer)
        enregistreCondition(indexCourant_);
    const int selected = c_.listeConditions.selectedIndex();
    indexCourant_ = selected;
    if (selected < 0 || selected >= s_.conditions.count())
        return;
    const Condition c = *s_.conditions.item(selected + 1);

    c_.frameSortie.setText(c_.listeConditions.itemText(selected));
    if (c.sortie == 0) // the window's only output option
        c_.sorties.setChecked(true);
    c_.valeurTemporisation.setText(QString::number(c.temporisation));
    if (const auto position = core::config::roundToInt32(c.valeur);
        position && *position >= 0 && *position < c_.listeValeurLogique.count())
        c_.listeValeurLogique.setSelectedIndex(*position);

    const QString dateCourte = core::litFormatDateCourte(s_.region.locale());
    if (c.jour == JOUR_CYCLE) {
        c_.heureDebut.setDisplayFormat(dateCourte);
        // The start month and day at once: one at a time, 15 April set on
        // the 31st of a month would pass through 31 April. 29 February takes
        // a leap year; only the month and the day are kept.
        if (inRange(c.plageFinHeure, 1, 12) && inRange(c.plageFinMinute, 1, 31)) {
            int year = c_.heureDebut.date().year();
            if (c.plageFinHeure == 2 && c.plageFinMinute == 29) {
                while (!QDate::isLeapYear(year))
                    ++year;
            }
            c_.heureDebut.setDate(QDate(year, c.plageFinHeure, c.plageFinMinute)); // 31 April is not taken
        }
        c_.heureFin.setTime(QTime(c.heure, c.minute, 0));
        c_.valeurPeriode.setText(QString::number(c.seconde));
        if (const int entry = entryOf(c_.listeJours, JOUR_CYCLE); entry >= 0)
            c_.listeJours.setSelectedIndex(entry);
        c_.labelHHMMSS0.setText(dateCourte);
        c_.labelHHMMSS0.setVisible(true);
        c_.heureDebut.setVisible(true);
        c_.heureFin.setVisible(true);
    } else {
        c_.heureDebut.setDisplayFormat(QStringLiteral("HH:mm:ss"));
        // A field out of range keeps the picker's own; the others are set.
        const QTime shown = c_.heureDebut.time();
        c_.heureDebut.setTime(QTime(inRange(c.heure, 0, 23) ? c.heure : shown.hour(),
                                    inRange(c.minute, 0, 59) ? c.minute : shown.minute(),
                                    inRange(c.seconde, 0, 59) ? c.seconde : shown.second()));
        if (const int entry = entryOf(c_.listeJours, c.jour); entry >= 0)
            c_.listeJours.setSelectedIndex(entry);
        c_.labelHHMMSS0.setText(QStringLiteral("hh:mm:ss"));
        c_.labelHHMMSS0.setVisible(true);
        c_.heureDebut.setVisible(true);
    }
}

void EditeurProgrammation::enregistreCondition(int index)
{
    if (chargementEnCours_)
        return;
    const std::optional<double> delai = nombre(c_.valeurTemporisation.text(), s_.region.locale());
    if (!delai)
        return;
    const bool enPeriode = periode();
    std::optional<double> jours;
    if (enPeriode) {
        // A period the device cannot hold (one byte of days) is not taken.
        jours = nombre(c_.valeurPeriode.text(), s_.region.locale());
        if (!jours || *jours < 0 || *jours > 255)
            return;
    }
    if (!listeEnAccord() || index < 0 || index >= s_.conditions.count())
        return;

    const Conditions::Element c = s_.conditions.item(index + 1);
    const Condition before = *c;
    c->sortie = 3;
    c->valeur = c_.listeValeurLogique.itemData(c_.listeValeurLogique.selectedIndex());
    s_.conditions.remove(index + 1);
    c->commentaire = c->commentaire.left(40);
    if (enPeriode) {
        c->jour = JOUR_CYCLE;
        c->heure = static_cast<std::int16_t>(c_.heureFin.time().hour());
        c->minute = static_cast<std::int16_t>(c_.heureFin.time().minute());
        c->seconde = static_cast<std::int16_t>(core::config::roundToInt32(*jours).value_or(0));
        c->plageFinHeure = static_cast<std::int16_t>(c_.heureDebut.date().month());
        c->plageFinMinute = static_cast<std::int16_t>(c_.heureDebut.date().day());
        c->plageFinSeconde = 0;
    } else {
        // No day entry selected (an empty day list): the day stays.
        if (const int entry = c_.listeJours.selectedIndex(); entry >= 0) {
            if (const auto code = int16(c_.listeJours.itemData(entry)))
                c->jour = *code;
        }
        const QTime time = c_.heureDebut.time();
        c->heure = static_cast<std::int16_t>(time.hour());
        c->minute = static_cast<std::int16_t>(time.minute());
        c->seconde = static_cast<std::int16_t>(time.second());
    }
    c->offset = 0;

    // The delay, clamped to 0..32000 in the box too.
    if (*delai < 0)
        c_.valeurTemporisation.setText(QStringLiteral("0"));
    else if (*delai > 32000)
        c_.valeurTemporisation.setText(QStringLiteral("32000"));
    const double clamped
        = std::clamp(nombre(c_.valeurTemporisation.text(), s_.region.locale()).value_or(*delai), 0.0, 32000.0);
    c->temporisation = static_cast<std::int16_t>(core::config::roundToInt32(clamped).value_or(0));

    const Conditions::Element stored = s_.conditions.add(*c, static_cast<std::int16_t>(index + 1));
    (void)sauveProgramme(*stored != before);
}

void EditeurProgrammation::listeJoursClick()
{
    const bool enPeriode = periode();
    if (enPeriode) {
        const QString dateCourte = core::litFormatDateCourte(s_.region.locale());
        c_.labelHHMMSS0.setText(dateCourte);
        c_.labelHHMMSS0.setVisible(true);
        c_.labelHHMMSS1.setText(QStringLiteral("hh:mm"));
        c_.labelHHMMSS1.setVisible(true);
        c_.heureDebut.setVisible(true);
        c_.heureDebut.setCalendarPopup(true);
        c_.heureDebut.setDisplayFormat(dateCourte);
        c_.heureFin.setVisible(true);
        c_.heureFin.setCalendarPopup(false);
        c_.heureFin.setDisplayFormat(QStringLiteral("HH:mm"));
    } else {
        c_.labelHHMMSS0.setText(QStringLiteral("hh:mm:ss"));
        c_.labelHHMMSS0.setVisible(true);
        c_.labelHHMMSS1.setVisible(false);
        c_.heureDebut.setVisible(true);
        c_.heureDebut.setCalendarPopup(false);
        c_.heureDebut.setDisplayFormat(QStringLiteral("HH:mm:ss"));
        c_.heureFin.setVisible(false);
    }
    c_.labelPeriode.setVisible(enPeriode);
    c_.valeurPeriode.setVisible(enPeriode);
}

// --- Adding, deleting, saving, leaving -------------------------------------------

void EditeurProgrammation::ajouterClick()
{
    if (c_.listeConditions.count() >= kMaxConditions)
        return;
    enregistreCondition(indexCourant_);

    // The window's one output option.
    const std::int16_t numero = sortieParOption_[0];
    const auto tag = core::config::wholeNumber(c_.sorties.tag());
    const std::int16_t format = tag ? int16(*tag).value_or(0) : std::int16_t{0};
    const QString nom = c_.sorties.caption();

    const int n = c_.listeConditions.count();
    const QString line = nom + u'-' + QString::number(n + 1);
    c_.listeConditions.addItem(n, line, 0);
    c_.listeConditions.setSelectedIndex(n); // the list is one line ahead: nothing is shown yet

    Condition c;
    c.sortie = numero;
    c.format = format;
    c.rang = static_cast<std::int16_t>(n);
    c.nom = line;
    c.valeur = 4.0;
    c.jour = JOUR_AUCUN;
    c_.listeJours.setSelectedIndex(0);
    s_.conditions.add(c);
    commeConfig_ = false;
    afficheCondition(false);
}

void EditeurProgrammation::detruireConditionClick()
{
    const int i = c_.listeConditions.selectedIndex();
    if (i < 0)
        return;
    c_.listeConditions.removeItem(i);
    if (i < s_.conditions.count())
        s_.conditions.remove(i + 1);
    commeConfig_ = false;
    // The values in the controls belong to the deleted condition: the line
    // selected next is shown as it is stored, and nothing is committed
    // into it.
    indexCourant_ = -1;
    if (i != 0)
        c_.listeConditions.setSelectedIndex(i - 1);
    else if (c_.listeConditions.count() > 0)
        c_.listeConditions.setSelectedIndex(0);
}

void EditeurProgrammation::modifierConditionClick() { enregistreCondition(c_.listeConditions.selectedIndex()); }

void EditeurProgrammation::sortirProgrammationClick()
{
    // A failed save has been reported: the window stays open, the program
    // with it.
    if (programmeCharge_) {
        commeConfig_ = s_.programs.sauveConditions(s_.conditions);
        if (!commeConfig_)
            return;
    }
    if (fenetre_.ferme)
        fenetre_.ferme();
}

// --- Checks ------------------------------------------------------------------------

void EditeurProgrammation::valeurPeriodeChange() { controleValeur(c_.valeurPeriode, 0, 255); }

void EditeurProgrammation::valeurTemporisationChange() { controleValeur(c_.valeurTemporisation, 0, 65535); }

bool EditeurProgrammation::controleValeur(core::controls::TextControl& box, std::int32_t min, std::int32_t max)
{
    const std::optional<double> value = nombre(box.text(), s_.region.locale());
    if (value && *value >= min && *value <= max) {
        box.setBackground(core::controls::kWhite);
        c_.message.setText(QString());
        box.setToolTip(QString());
        return true;
    }
    box.setBackground(kRouge);
    const QString text = value ? s_.texts(QStringLiteral("La saisie doit être comprise entre ")) + u' '
            + QString::number(min) + u' ' + s_.texts(QStringLiteral(" et ")) + u' ' + QString::number(max)
                               : s_.texts(QStringLiteral("La saisie n'est pas numérique"));
    c_.message.setText(text);
    box.setToolTip(text);
    if (box.isVisible())
        box.setFocus();
    return false;
}

// --- Default output state ---------------------------------------------------------

void EditeurProgrammation::afficheEtatDefaut(const QString& fichier)
{
    // A state that cannot be trusted (config.xml did not load, or it holds
    // no state but a fraction or a text) selects nothing, and so is not
    // written back.
    const EtatDefautSortie etat = etatDefautPremiereLangue(s_.programs, s_.listeLangues, 0, fichier);
    const std::optional<std::int16_t> state = etat.etat();
    c_.valeurLogiqueDefaut.setSelectedIndex(state ? *state : -1);
}

void EditeurProgrammation::litValeursDefaut()
{
    const core::Lecture<std::uint8_t> lu = s_.requests.litEEprom(protocol::EE_ETAT_DEFAUT_SORTIE);
    if (!lu.ok)
        return; // reported by the link; the stored state stays
    c_.valeurLogiqueDefaut.setSelectedIndex(lu.value != 0 ? 1 : 0);
}

void EditeurProgrammation::valeurLogiqueDefautClick(int /*index*/)
{
    const int state = c_.valeurLogiqueDefaut.selectedIndex();
    if (state != 0 && state != 1)
        return;
    (void)s_.programs.sauveEtatDefautSortie(premiereLangue(s_.listeLangues), 0, static_cast<std::int16_t>(state));
}

void EditeurProgrammation::sortiesClick(int index) { c_.valeurLogiqueDefautControle.setEnabled(index == 0); }

// --- Reloading -------------------------------------------------------------------

bool EditeurProgrammation::rechargeConditions(const QString& fichier)
{
    chargementEnCours_ = true;
    indexCourant_ = -1;
    chargeProgramme(fichier);
    afficheEtatDefaut(fichier);
    chargementEnCours_ = false;
    return programmeCharge_;
}

} // namespace vantrel::programming
