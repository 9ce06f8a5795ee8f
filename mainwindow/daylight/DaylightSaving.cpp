#include "mainwindow/daylight/DaylightSaving.h"

#include "core/controls/TypedNumbers.h"
#include "core/protocol/EepromMap.h"

#include <cmath>
#include <utility>

namespace vantrel::mainwindow {
namespace {

using core::config::ListControl;
namespace ee = protocol;

// Default entries by position after a fill: summer, then winter.
constexpr std::array<int, 2> kMoisDefaut{2, 9};
constexpr std::array<int, 2> kSemaineDefaut{4, 4};
constexpr std::array<int, 2> kJourDefaut{6, 6};
constexpr std::array<int, 2> kHeureDefaut{2, 3};

// Codes of the week and day lists go into one half of the rule byte each.
constexpr int kMaxCodeDemiOctet = 15;

void selectPosition(ListControl& liste, int position)
{
    if (position < liste.count())
        liste.setSelectedIndex(position);
}

// A number of config.xml as a byte; nothing when it is not one.
std::optional<int> enOctet(const core::config::ConfigValue& value)
{
    if (!value.isNumber())
        return std::nullopt;
    const double v = value.toNumber();
    if (v < 0 || v > 255 || v != std::floor(v))
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

void trouveIndex(int valeur, ListControl& liste)
{
    for (int i = 0; i < liste.count(); ++i) {
        if (liste.itemData(i) == valeur) {
            liste.setSelectedIndex(i);
            return;
        }
    }
}

DaylightSaving::DaylightSaving(core::config::ConfigStore& store, core::DeviceRequests& requests,
                               services::Prompter& prompter, services::Texts texts, DaylightControls controls,
                               const services::RegionalSettings& region)
    : store_(store), requests_(requests), prompter_(prompter), texts_(std::move(texts)), c_(std::move(controls)),
      region_(region)
{
}

bool DaylightSaving::dayLightSaving(Mode mode)
{
    switch (mode) {
    case Mode::FillLists: remplitListes(); return true;
    case Mode::DeviceToControls: deviceVersControles(); return true;
    case Mode::ControlsToDevice: return controlesVersDevice();
    case Mode::ConfigToControls: configVersControles(); return true;
    case Mode::ControlsToConfig: return controlesVersConfig();
    }
    return true; // no other mode
}

void DaylightSaving::remplitListes()
{
    const QString langue = texts_.language();
    for (int i = 0; i < 2; ++i)
        store_.remplitListe(langue, QStringLiteral("ListeMois"), *c_.mois[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 2; ++i)
        store_.remplitListe(langue, QStringLiteral("ListeSemaines"), *c_.semaine[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 2; ++i)
        store_.remplitListe(langue, QStringLiteral("ListeJours"), *c_.jour[static_cast<std::size_t>(i)]);
    for (ListControl* heure : c_.heure)
        heure->clear();
    // The day lists keep the days of the week: not the first three entries
    // of ListeJours (none, every day, time window) nor its last (period).
    for (int k = 0; k < 3; ++k) {
        for (ListControl* jour : c_.jour) {
            if (jour->count() > 0)
                jour->removeItem(0);
        }
    }
    for (ListControl* jour : c_.jour) {
        if (jour->count() > 0)
            jour->removeItem(jour->count() - 1);
    }
    for (int h = 0; h < 24; ++h) {
        for (ListControl* heure : c_.heure)
            heure->addItem(heure->count(), QString::number(h), h);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        selectPosition(*c_.mois[i], kMoisDefaut[i]);
        selectPosition(*c_.semaine[i], kSemaineDefaut[i]);
        selectPosition(*c_.jour[i], kJourDefaut[i]);
        selectPosition(*c_.heure[i], kHeureDefaut[i]);
    }
}

void DaylightSaving::retraduitListes()
{
    std::vector<std::pair<ListControl*, int>> choisis;
    for (const auto* listes : {&c_.mois, &c_.semaine, &c_.jour, &c_.heure}) {
        for (ListControl* liste : *listes) {
            const int index = liste->selectedIndex();
            if (index >= 0 && index < liste->count())
                choisis.emplace_back(liste, liste->itemData(index));
        }
    }
    remplitListes();
    for (const auto& [liste, code] : choisis)
        trouveIndex(code, *liste);
}

void DaylightSaving::deviceVersControles()
{
    if (const auto decalage = requests_.litEEprom(ee::EE_DECALAGE_ETE); decalage.ok)
        c_.daylightAdjustment.setText(QString::number(decalage.value));
    const auto lisListe = [this](int adresse, ListControl& liste) {
        if (const auto octet = requests_.litEEprom(adresse); octet.ok)
            trouveIndex(octet.value, liste);
    };
    lisListe(ee::EE_MOIS_ETE, *c_.mois[0]);
    lisListe(ee::EE_MOIS_HIVER, *c_.mois[1]);
    lisListe(ee::EE_HEURE_ETE, *c_.heure[0]);
    lisListe(ee::EE_HEURE_HIVER, *c_.heure[1]);
    if (const auto ete = requests_.litEEprom(ee::EE_REGLE_ETE); ete.ok) {
        c_.enableDaylightSaving.setValue(ete.value < kReglesArretees ? 1 : 0);
        trouveIndex(jourDeRegle(ete.value), *c_.jour[0]);
        trouveIndex(semaineDeRegle(ete.value), *c_.semaine[0]);
    }
    if (const auto hiver = requests_.litEEprom(ee::EE_REGLE_HIVER); hiver.ok) {
        trouveIndex(jourDeRegle(hiver.value), *c_.jour[1]);
        trouveIndex(semaineDeRegle(hiver.value), *c_.semaine[1]);
    }
}

bool DaylightSaving::controlesVersDevice()
{
    const auto reglage = reglageVerifie();
    if (!reglage)
        return false;
    bool ok = requests_.ecritEEprom(ee::EE_DECALAGE_ETE, reglage->decalage);
    ok = requests_.ecritEEprom(ee::EE_MOIS_ETE, reglage->mois[0]) && ok;
    ok = requests_.ecritEEprom(ee::EE_MOIS_HIVER, reglage->mois[1]) && ok;
    ok = requests_.ecritEEprom(ee::EE_HEURE_ETE, reglage->heure[0]) && ok;
    ok = requests_.ecritEEprom(ee::EE_HEURE_HIVER, reglage->heure[1]) && ok;
    const int ete = reglage->actif ? reglage->regle[0] : kReglesArretees;
    const int hiver = reglage->actif ? reglage->regle[1] : kReglesArretees;
    ok = requests_.ecritEEprom(ee::EE_REGLE_ETE, ete) && ok;
    ok = requests_.ecritEEprom(ee::EE_REGLE_HIVER, hiver) && ok;
    return ok;
}

void DaylightSaving::configVersControles()
{
    c_.enableDaylightSaving.setValue(store_.litConf(QStringLiteral("DAYLIGHT_SAVING")).toNumber() == 1 ? 1 : 0);
    enableDaylightSavingClick(); // the inputs follow the box also when it did not change
    const auto decalage = store_.litConf(QStringLiteral("OF_ETE_HIVER"));
    if (decalage.isNumber())
        c_.daylightAdjustment.setText(decalage.toString());
    const auto lisListe = [this](const char* attribut, ListControl& liste) {
        if (const auto octet = enOctet(store_.litConf(QString::fromLatin1(attribut))))
            trouveIndex(*octet, liste);
    };
    lisListe("OF_MOIS_ETE", *c_.mois[0]);
    lisListe("OF_MOIS_HIVER", *c_.mois[1]);
    lisListe("OF_HEURE_ETE", *c_.heure[0]);
    lisListe("OF_HEURE_HIVER", *c_.heure[1]);
    const std::array<const char*, 2> regles{"OF_JOUR_ETE", "OF_JOUR_HIVER"};
    for (std::size_t i = 0; i < 2; ++i) {
        if (const auto regle = enOctet(store_.litConf(QString::fromLatin1(regles[i])))) {
            trouveIndex(jourDeRegle(*regle), *c_.jour[i]);
            trouveIndex(semaineDeRegle(*regle), *c_.semaine[i]);
        }
    }
}

bool DaylightSaving::controlesVersConfig()
{
    const auto reglage = reglageVerifie();
    if (!reglage)
        return false;
    // The shift is saved as the user sees it, once it has been checked.
    bool ok = store_.ecritConf(QStringLiteral("OF_ETE_HIVER"), c_.daylightAdjustment.text().trimmed());
    ok = store_.ecritConf(QStringLiteral("OF_MOIS_ETE"), reglage->mois[0]) && ok;
    ok = store_.ecritConf(QStringLiteral("OF_MOIS_HIVER"), reglage->mois[1]) && ok;
    ok = store_.ecritConf(QStringLiteral("OF_HEURE_ETE"), reglage->heure[0]) && ok;
    ok = store_.ecritConf(QStringLiteral("OF_HEURE_HIVER"), reglage->heure[1]) && ok;
    if (!reglage->actif)
        return store_.ecritConf(QStringLiteral("DAYLIGHT_SAVING"), QStringLiteral("0")) && ok;
    ok = store_.ecritConf(QStringLiteral("DAYLIGHT_SAVING"), QStringLiteral("1")) && ok;
    ok = store_.ecritConf(QStringLiteral("OF_JOUR_ETE"), reglage->regle[0]) && ok;
    ok = store_.ecritConf(QStringLiteral("OF_JOUR_HIVER"), reglage->regle[1]) && ok;
    return ok;
}

void DaylightSaving::enableDaylightSavingClick()
{
    const bool actif = c_.enableDaylightSaving.value() != 0;
    for (core::controls::Control* input : c_.inputs)
        input->setEnabled(actif);
}

std::optional<DaylightSaving::Reglage> DaylightSaving::reglageVerifie()
{
    Reglage r;
    const QString texte = c_.daylightAdjustment.text();
    const auto decalage = core::controls::typedNumber(texte, region_.locale());
    if (!decalage || *decalage < 0 || *decalage > 255 || *decalage != std::floor(*decalage)) {
        refuse(texts_(QStringLiteral("daylight saving adjustment")), texte.trimmed(),
               texts_(QStringLiteral("a whole number of minutes from 0 to 255")));
        return std::nullopt;
    }
    r.decalage = static_cast<int>(*decalage);
    const std::array<const char*, 2> mois{"summer month", "winter month"};
    const std::array<const char*, 2> heure{"summer hour", "winter hour"};
    const std::array<const char*, 2> semaine{"summer week", "winter week"};
    const std::array<const char*, 2> jour{"summer day", "winter day"};
    const auto nom = [this](const char* source) { return texts_(QString::fromLatin1(source)); };
    for (std::size_t i = 0; i < 2; ++i) {
        const auto codeMois = codeSelectionne(*c_.mois[i], nom(mois[i]), 255);
        if (!codeMois)
            return std::nullopt;
        const auto codeHeure = codeSelectionne(*c_.heure[i], nom(heure[i]), 255);
        if (!codeHeure)
            return std::nullopt;
        const auto codeSemaine = codeSelectionne(*c_.semaine[i], nom(semaine[i]), kMaxCodeDemiOctet);
        if (!codeSemaine)
            return std::nullopt;
        const auto codeJour = codeSelectionne(*c_.jour[i], nom(jour[i]), kMaxCodeDemiOctet);
        if (!codeJour)
            return std::nullopt;
        r.mois[i] = *codeMois;
        r.heure[i] = *codeHeure;
        r.regle[i] = regleOctet(*codeSemaine, *codeJour);
    }
    r.actif = c_.enableDaylightSaving.value() != 0;
    if (r.actif && (r.regle[0] == kReglesArretees || r.regle[1] == kReglesArretees)) {
        // 255 is "off" for the device: a rule of week 15 and day 15 cannot be kept.
        refuse(texts_(QStringLiteral("daylight-saving rule")), QString::number(kReglesArretees),
               texts_(QStringLiteral("a week and a day that the device can keep")));
        return std::nullopt;
    }
    return r;
}

std::optional<int> DaylightSaving::codeSelectionne(const ListControl& liste, const QString& quoi, int maximum)
{
    const int index = liste.selectedIndex();
    if (index < 0 || index >= liste.count()) {
        refuse(quoi, texts_(QStringLiteral("not chosen")), texts_(QStringLiteral("an entry of its list")));
        return std::nullopt;
    }
    const int code = liste.itemData(index);
    if (code < 0 || code > maximum) {
        refuse(quoi, QString::number(code),
               texts_(QStringLiteral("a code from 0 to %1 in the list of config.xml")).arg(maximum));
        return std::nullopt;
    }
    return code;
}

void DaylightSaving::refuse(const QString& quoi, const QString& valeur, const QString& regle)
{
    prompter_.message(texts_(QStringLiteral(
                                 "The daylight-saving settings were not written: the %1 is %2, and it must be %3."))
                          .arg(quoi, valeur, regle),
                      QString(), services::MessageButtons::Ok, services::MessageIcon::Exclamation);
}

} // namespace vantrel::mainwindow
