#include "mainwindow/write/SettingsWrite.h"

#include "core/controls/TypedNumbers.h"
#include "core/link/ConnectionState.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/General.h"
#include "mainwindow/read/ManualDelay.h"

#include <cmath>
#include <limits>

namespace vantrel::mainwindow {
namespace {

namespace ee = protocol;
using services::MessageButtons;
using services::MessageIcon;

} // namespace

LectureNumeroSerie numeroSerieDe(const QString& texte, const QLocale& region)
{
    const auto valeur = core::controls::typedNumber(texte, region);
    if (!valeur)
        return {NumeroSerieTexte::Invalide, 0};
    if (*valeur > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return {NumeroSerieTexte::TropGrand, 0};
    const double arrondi = std::nearbyint(*valeur); // halves to the even neighbour
    if (arrondi < static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return {NumeroSerieTexte::Invalide, 0};
    return {NumeroSerieTexte::Valide, static_cast<std::int32_t>(arrondi)};
}

std::optional<std::int32_t> seuilBatterieDe(const QString& texte, const QLocale& region)
{
    const auto volts = core::controls::typedNumber(texte, region);
    if (!volts)
        return std::nullopt;
    const double compte = std::nearbyint(*volts * ee::kBatteryCountsPerVolt);
    if (compte < std::numeric_limits<std::int16_t>::min() || compte > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(compte);
}

SettingsWrite::SettingsWrite(Links links, WriteControls controls) : l_(std::move(links)), c_(std::move(controls)) { }

void SettingsWrite::ecrireClick()
{
    core::ConnectionState& state = l_.requests.state();
    if (enAttente_ || state.busy())
        return;
    // What the device could not keep is refused before anything is sent.
    if (!l_.daylight.reglageVerifie())
        return;

    state.timeOut = false;
    l_.read.litVersion();
    if (state.timeOut || state.crcError)
        return; // the link has said that the device does not answer as it should
    l_.polling.arrete();

    const programming::ResultatEnvoi envoi = l_.transfer.envoiConditions(l_.conditions);
    if (envoi == programming::ResultatEnvoi::EchecExchange) {
        l_.prompter.message(l_.texts(QStringLiteral("The program was not sent whole: the device keeps the part it "
                                                    "received, and nothing else was written.")),
                            QString(), MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    if (!programming::envoye(envoi) || state.timeOut)
        return; // cancelled, or refused with its own message

    QStringList echecs;
    {
        const core::BusyScope busy(state);
        if (!l_.daylight.dayLightSaving(DaylightSaving::Mode::ControlsToConfig))
            echecs << l_.texts(QStringLiteral("the daylight-saving settings in config.xml"));
        if (!l_.daylight.dayLightSaving(DaylightSaving::Mode::ControlsToDevice))
            echecs << l_.texts(QStringLiteral("the daylight-saving settings"));
        if (!ecritDelai())
            echecs << l_.texts(QStringLiteral("the manual-action delay"));
        if (l_.requests.ecritDateProgrammation() != core::EcritureDate::Ecrite)
            echecs << l_.texts(QStringLiteral("the programming date"));

        c_.progressBar2.setRange(0, kEtapesAttente);
        c_.progressBar2.setValue(0);
        c_.progressBar2.setVisible(true);
        static_cast<void>(l_.requests.resetDevice()); // the device may restart before it answers
    }
    c_.test.setInterval(kIntervalleAttenteMs);
    c_.test.setEnabled(true);
    etatsAvant_.clear();
    for (core::controls::Control* control : c_.attente) {
        etatsAvant_.push_back(control->isEnabled());
        control->setEnabled(false);
    }
    echecs_ = echecs;
    enAttente_ = true;
}

void SettingsWrite::testTimer()
{
    if (c_.progressBar2.value() < kEtapesAttente)
        c_.progressBar2.setValue(c_.progressBar2.value() + 1);
    if (c_.progressBar2.value() < kEtapesAttente)
        return;
    if (enAttente_)
        finAttente();
    else
        c_.test.setEnabled(false); // a manual action's ticks: nothing more to advance
}

void SettingsWrite::finAttente()
{
    enAttente_ = false;
    c_.progressBar2.setVisible(false);
    c_.test.setEnabled(false);
    if (echecs_.isEmpty())
        l_.prompter.message(l_.texts(QStringLiteral("Programmation terminée")), QString(), MessageButtons::Ok,
                            MessageIcon::Exclamation);
    else
        signaleEchecs(echecs_);
    for (std::size_t i = 0; i < c_.attente.size() && i < etatsAvant_.size(); ++i)
        c_.attente[i]->setEnabled(etatsAvant_[i]);
    echecs_.clear();
}

void SettingsWrite::signaleEchecs(const QStringList& echecs)
{
    l_.prompter.message(l_.texts(QStringLiteral("Not everything was written to the device: %1 failed. Read the "
                                                "settings again to see what the device holds."))
                            .arg(echecs.join(QStringLiteral(", "))),
                        QString(), MessageButtons::Ok, MessageIcon::Exclamation);
}

bool SettingsWrite::ecritDelai()
{
    const QLocale region = l_.region.locale();
    if (const auto borne = bornageDelaiManuel(c_.valeurManualAction.text(), region))
        c_.valeurManualAction.setText(*borne);
    const auto delai = core::controls::typedNumber(c_.valeurManualAction.text(), region);
    if (!delai)
        return false;
    const auto octets = core::motEnOctets(std::min<double>(*delai, kDelaiManuelMax));
    bool ok = l_.requests.ecritEEprom(ee::EE_DELAI_ACTION_MANUELLE, octets[0]);
    ok = l_.requests.ecritEEprom(ee::EE_DELAI_ACTION_MANUELLE + 1, octets[1]) && ok;
    return ok;
}

void SettingsWrite::setTimeClick()
{
    core::ConnectionState& state = l_.requests.state();
    if (enAttente_ || state.busy())
        return;
    if (!l_.daylight.reglageVerifie())
        return;
    QStringList echecs;
    {
        const core::BusyScope busy(state);
        l_.mah(0);
        if (state.timeOut || state.crcError)
            echecs << l_.texts(QStringLiteral("the clock"));
        if (!l_.daylight.dayLightSaving(DaylightSaving::Mode::ControlsToDevice))
            echecs << l_.texts(QStringLiteral("the daylight-saving settings"));
        if (!ecritDelai())
            echecs << l_.texts(QStringLiteral("the manual-action delay"));
    }
    if (echecs.isEmpty())
        l_.prompter.message(l_.texts(QStringLiteral("Date and Time Set")), QString(), MessageButtons::Ok,
                            MessageIcon::Exclamation);
    else
        signaleEchecs(echecs);
}

void SettingsWrite::programmerClick()
{
    core::ConnectionState& state = l_.requests.state();
    if (enAttente_ || state.busy())
        return;
    state.timeOut = false;
    const LectureNumeroSerie numero = numeroSerieDe(c_.valeurNumeroSerie.text(), l_.region.locale());
    const core::BusyScope busy(state);
    switch (numero.etat) {
    case NumeroSerieTexte::Valide: {
        const auto octets = core::longEnOctets(numero.valeur);
        for (std::size_t i = 0; i < octets.size(); ++i)
            static_cast<void>(l_.requests.ecritEEprom(ee::EE_NUMERO_SERIE + static_cast<int>(i), octets[i]));
        break;
    }
    case NumeroSerieTexte::TropGrand:
        l_.prompter.message(QStringLiteral("Le n° de série est trop grand (> 32 bits)"), QString(), MessageButtons::Ok,
                            MessageIcon::None);
        break;
    case NumeroSerieTexte::Invalide:
        l_.prompter.message(QStringLiteral("Le n° de série n'est pas valide"), QString(), MessageButtons::Ok,
                            MessageIcon::None);
        break;
    }
    // The reset belongs to the command, not to the write: it is sent in
    // every case, a refused number included, and the device restarts with
    // what its EEPROM holds, the new number or, after a refusal (which
    // writes nothing), the one it had. The message is the only sign of a
    // refusal; the reset reports nothing either way.
    static_cast<void>(l_.requests.resetDevice());
}

void SettingsWrite::ecritSeuilBatterie()
{
    if (enAttente_ || l_.requests.state().busy())
        return;
    if (!verifieSaisie(c_.minBat))
        return;
    const auto seuil = seuilBatterieDe(c_.minBat.text(), l_.region.locale());
    if (!seuil) {
        erreurDeSaisie(c_.minBat); // a threshold that the device's word cannot hold
        return;
    }
    static_cast<void>(l_.requests.ecritEEpromMot(ee::EE_SEUIL_BATTERIE, *seuil));
}

void SettingsWrite::razCtnClick()
{
    if (enAttente_ || l_.requests.state().busy())
        return;
    const core::BusyScope busy(l_.requests.state());
    for (std::size_t i = 0; i < c_.ctnText.size(); ++i) {
        if (l_.requests.ecritEEprom(ee::EE_COMPTEURS + static_cast<int>(i), 0))
            c_.ctnText[i]->setText(QStringLiteral("0"));
    }
    static_cast<void>(l_.requests.forceRelectureCompteur());
}

bool SettingsWrite::verifieSaisie(core::controls::TextControl& box)
{
    if (core::controls::typedNumber(box.text(), l_.region.locale()))
        return true;
    erreurDeSaisie(box);
    return false;
}

void SettingsWrite::erreurDeSaisie(core::controls::TextControl& box)
{
    box.setFocus();
    box.selectAll();
    l_.prompter.message(l_.texts(QStringLiteral("erreur de saisie")), QString(), MessageButtons::Ok,
                        MessageIcon::Exclamation);
}

} // namespace vantrel::mainwindow
