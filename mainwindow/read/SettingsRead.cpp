#include "mainwindow/read/SettingsRead.h"

#include "core/controls/TypedNumbers.h"
#include "core/dates/GestionDate.h"
#include "core/link/ConnectionState.h"
#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/General.h"
#include "core/version/Version.h"

#include <cmath>

namespace vantrel::mainwindow {
namespace {

namespace ee = protocol;

} // namespace

QString texteSeuil(double volts, const QLocale& region)
{
    if (!std::isfinite(volts))
        return {};
    const double centiemes = std::round(std::fabs(volts) * 100.0);
    const auto entier = static_cast<long long>(centiemes / 100.0);
    const auto decimales = static_cast<int>(centiemes - static_cast<double>(entier) * 100.0);
    QString texte = volts < 0 && centiemes > 0 ? QStringLiteral("-") : QString();
    if (entier > 0)
        texte += QString::number(entier);
    texte += region.decimalPoint();
    if (decimales > 0) {
        QString chiffres = QStringLiteral("%1").arg(decimales, 2, 10, QLatin1Char('0'));
        if (chiffres.endsWith(u'0'))
            chiffres.chop(1);
        texte += chiffres;
    }
    return texte;
}

core::TrameRequete trameHorlogeRapide(AccesHorlogeRapide acces, bool rapide)
{
    core::TrameRequete request{};
    request[0] = protocol::CMD_HORLOGE_RAPIDE;
    if (acces == AccesHorlogeRapide::Ecriture) {
        request[1] = 1;
        request[2] = rapide ? 1 : 0;
    }
    return request;
}

SettingsRead::SettingsRead(core::DeviceRequests& requests, core::DeviceClock& deviceClock, DaylightSaving& heureEte,
                           programming::StoredProgramReader& programme, services::Texts texts, core::WaitCursor& cursor,
                           ReadControls controls, const services::RegionalSettings& region)
    : requests_(requests), deviceClock_(deviceClock), daylight_(heureEte), programme_(programme),
      texts_(std::move(texts)), cursor_(cursor), c_(std::move(controls)), region_(region)
{
}

void SettingsRead::litParametres()
{
    const core::BusyScope busy(requests_.state());
    const core::BusyPointer pointer(cursor_);
    premierePhase();
    if (requests_.state().timeOut) {
        afficheTextesSortie();
        return;
    }
    secondePhase();
}

void SettingsRead::premierePhase()
{
    bool produit = false;
    litInfosProduit(produit); // whether the serial number is usable does not stop the read
    litVersion();
    litValeurTimer();
    calculeDeriveTemps();
    if (const auto rapide = horlogeRapide(AccesHorlogeRapide::Lecture))
        c_.checkClockSpeed.setValue(*rapide); // a state above 2 is not taken; a change writes it back
    for (std::size_t i = 0; i < ee::kCounterCount; ++i) {
        if (const auto compteur = requests_.litEEprom(static_cast<int>(ee::EE_COMPTEURS + i)); compteur.ok)
            c_.ctnText[i]->setText(QString::number(compteur.value));
    }
    daylight_.deviceVersControles();
    const auto bas = requests_.litEEprom(ee::EE_DELAI_ACTION_MANUELLE);
    const auto haut = requests_.litEEprom(ee::EE_DELAI_ACTION_MANUELLE + 1);
    if (bas.ok && haut.ok)
        c_.valeurManualAction.setText(QString::number(bas.value + 256 * haut.value)); // its guard keeps 2 to 65535
    if (const auto seuil = requests_.litEEpromMot(ee::EE_SEUIL_BATTERIE); seuil.ok)
        c_.minBat.setText(texteSeuil(seuil.value / ee::kBatteryCountsPerVolt, region_.locale()));
}

void SettingsRead::secondePhase()
{
    litEtatSortie();
    // The program stored in the device goes into config.xml; a failure has
    // been reported and saved nothing.
    static_cast<void>(programme_.litProgramme());
    static_cast<void>(requests_.litDateProgrammation()); // the device expects this read; its bytes come again below
    litVersion();
    if (const auto date = requests_.litDateProgrammation(); date.ok) {
        const double secondes = core::octetsEnLong(date.value);
        deviceClock_.setSecondesProgrammation(secondes);
        c_.dateProgrammation.setText(core::secondesEnDate(secondes, region_.locale()));
    }
    litDateEtHeure();
    calculeDeriveTemps();
    afficheTextesSortie();
    c_.lire.setEnabled(true);
}

void SettingsRead::litInfosProduit(bool& ok)
{
    ok = false;
    std::array<std::uint8_t, 4> octets{};
    bool tousLus = true;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const auto octet = requests_.litEEprom(static_cast<int>(ee::EE_NUMERO_SERIE + i));
        if (requests_.state().timeOut)
            return; // nothing of this step is shown, and the ILS byte is not read
        octets[i] = octet.value;
        tousLus = tousLus && octet.ok;
    }
    if (tousLus) {
        const std::int32_t numero = core::octetsEnLong(octets);
        c_.valeurNumeroSerie.setText(QString::number(numero));
        c_.numeroSerie.setText(QString::number(numero));
        const bool batterie = numero >= kNumeroSerieBatterie;
        for (core::controls::Control* control : c_.batterie)
            control->setVisible(batterie);
        ok = numero != 0;
    }
    if (const auto ils = requests_.litEEprom(ee::EE_ILS); ils.ok)
        c_.ils.setText(QString::number(ils.value));
}

void SettingsRead::afficheTextesSortie()
{
    c_.nomSortie.setText(texts_(QStringLiteral("Electro Vanne Bist.")) + QStringLiteral(" 1"));
    c_.valeurSortieLogique.setItemText(0, texts_(QStringLiteral("Close")));
    c_.valeurSortieLogique.setItemText(1, texts_(QStringLiteral("Open")));
}

std::optional<std::uint8_t> SettingsRead::horlogeRapide(AccesHorlogeRapide acces)
{
    const core::TrameRequete request = trameHorlogeRapide(acces, c_.checkClockSpeed.value() == 1);
    core::TrameReponse reply;
    if (!requests_.echange(request, reply) || reply.size() < 2)
        return std::nullopt;
    return reply[1];
}

void SettingsRead::checkClockSpeedClick() { static_cast<void>(horlogeRapide(AccesHorlogeRapide::Ecriture)); }

void SettingsRead::litVersion()
{
    const core::LectureVersion lecture = core::litVersion(requests_, region_.locale());
    if (!lecture.ok)
        return;
    c_.version.setText(lecture.affichage.version);
    c_.frameMaintenance.setText(lecture.affichage.frameMaintenance);
    c_.progressBar3.setRange(0, core::kCompteBatterieMax);
    c_.progressBar3.setValue(lecture.affichage.compteBatterie); // a count beyond the range leaves the bar
    c_.batterieTexte.setText(lecture.affichage.batterie);
}

void SettingsRead::litValeurTimer()
{
    if (const auto texte = deviceClock_.litValeurTimer())
        c_.valeurHorloge[0]->setText(*texte);
}

void SettingsRead::calculeDeriveTemps()
{
    const core::DeriveTemps derive = deviceClock_.calculeDeriveTemps(c_.valeurHorloge[0]->text());
    if (derive.rapport)
        c_.valeurHorloge[1]->setText(*derive.rapport);
    if (derive.correction)
        c_.valeurHorloge[2]->setText(*derive.correction);
}

void SettingsRead::litDateEtHeure()
{
    if (const auto texte = deviceClock_.litDateEtHeure())
        c_.txtCurrentTime.setText(*texte);
}

void SettingsRead::litEtatSortie()
{
    const core::EtatSortie etat = requests_.litEtatSortie();
    if (etat.sortieOk)
        c_.valeurSortieLogique.setSelectedIndex(etat.valeurSortieLogique);
    if (etat.ilsOk)
        c_.ils.setText(QString::number(etat.ils));
}

} // namespace vantrel::mainwindow
