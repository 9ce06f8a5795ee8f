#include "mainwindow/maintenance/Maintenance.h"

#include "core/controls/TypedNumbers.h"
#include "core/link/ConnectionState.h"
#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/General.h"

#include <cmath>
#include <limits>

namespace vantrel::mainwindow {

core::TrameRequete trameActionManuelle(std::optional<int> etat, bool arretProgramme)
{
    core::TrameRequete request{};
    request[0] = protocol::CMD_ACTION_MANUELLE;
    request[1] = etat ? 3 : 255;
    request[2] = etat ? *etat : 255;
    request[3] = arretProgramme ? 1 : 0;
    return request;
}

ResultatCalibration correctionHorloge(double v)
{
    if (v == 0 || !std::isfinite(v))
        return {Calibration::Rien, 0};
    const double t = (1.0 / v - 1.0 / 32.0) * 32.0;
    if (t == 0)
        return {Calibration::Valeur, 0};
    const double x = std::nearbyint(1.0 / t);
    if (!std::isfinite(x) || x < std::numeric_limits<std::int32_t>::min()
        || x > std::numeric_limits<std::int32_t>::max())
        return {Calibration::HorsPlage, 0};
    return {Calibration::Valeur, static_cast<std::int32_t>(x)};
}

Maintenance::Maintenance(core::DeviceRequests& requests, services::Prompter& prompter, services::Texts texts,
                         MaintenanceControls controls, const services::RegionalSettings& region)
    : requests_(requests), prompter_(prompter), texts_(std::move(texts)), c_(controls), region_(region)
{
}

void Maintenance::activerClick()
{
    const int etat = c_.valeurSortieLogique.selectedIndex();
    if (etat != 0 && etat != 1) {
        // Before a read the state list may have no selection: nothing to send.
        prompter_.message(texts_(QStringLiteral("Choose the state of the output (Close or Open) first.")), QString(),
                          services::MessageButtons::Ok, services::MessageIcon::Exclamation);
        return;
    }
    requests_.state().timeOut = false;
    c_.test.setInterval(kIntervalleActionMs);
    c_.test.setEnabled(true);
    core::TrameReponse reply;
    static_cast<void>(requests_.echange(trameActionManuelle(etat, c_.arretProgramme.ticked()), reply));
}

void Maintenance::arretProgrammeClick()
{
    core::TrameReponse reply;
    static_cast<void>(requests_.echange(trameActionManuelle(std::nullopt, c_.arretProgramme.ticked()), reply));
}

void Maintenance::commandCalibrationCLKClick()
{
    const QString texte = c_.valeurHorloge2.text();
    const auto v = core::controls::typedNumber(texte, region_.locale());
    if (!v) {
        // Writing 0 would wipe the stored correction for an entry that is no number.
        c_.valeurHorloge2.setFocus();
        c_.valeurHorloge2.selectAll();
        prompter_.message(texts_(QStringLiteral("erreur de saisie")), QString(), services::MessageButtons::Ok,
                          services::MessageIcon::Exclamation);
        return;
    }
    const ResultatCalibration resultat = correctionHorloge(*v);
    if (resultat.etat == Calibration::Rien)
        return;
    if (resultat.etat == Calibration::HorsPlage) {
        prompter_.message(texts_(QStringLiteral("The clock figure %1 gives a correction that the device cannot "
                                                "keep (beyond 32 bits): nothing was stored."))
                              .arg(texte.trimmed()),
                          QString(), services::MessageButtons::Ok, services::MessageIcon::Exclamation);
        return;
    }
    const core::BusyScope busy(requests_.state());
    const auto octets = core::longEnOctets(resultat.correction);
    for (std::size_t i = 0; i < octets.size(); ++i)
        static_cast<void>(requests_.ecritEEprom(protocol::EE_CORRECTION_HORLOGE + static_cast<int>(i), octets[i]));
}

} // namespace vantrel::mainwindow
