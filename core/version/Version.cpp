#include "core/version/Version.h"

#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"

#include <QLocale>

#include <algorithm>

namespace vantrel::core {

ReponseVersion ReponseVersion::depuis(const TrameReponse& reply)
{
    ReponseVersion reponse;
    std::copy_n(reply.begin(), std::min(reply.size(), reponse.octets.size()), reponse.octets.begin());
    return reponse;
}

QString texteNumeroVersion(const ReponseVersion& reponse)
{
    QString texte = QString::number(reponse.majeure()) + u'.';
    if (reponse.mineure() < 10)
        texte += QString::number(reponse.chiffre());
    return texte + QString::number(reponse.mineure());
}

QString texteVersion(const ReponseVersion& reponse)
{
    return u'(' + QString::number(reponse.produit()) + QStringLiteral(") ") + texteNumeroVersion(reponse);
}

QString texteBootLoader(const ReponseVersion& reponse)
{
    return QString::number(reponse.bootLoaderHaut() * 10) + QString::number(reponse.bootLoaderBas());
}

QString texteBatterie(int compte, const QLocale& region)
{
    QLocale locale = region;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(compte / protocol::kBatteryCountsPerVolt, 'f', 1);
}

AffichageVersion afficheVersion(const ReponseVersion& reponse, const QLocale& region)
{
    AffichageVersion affichage;
    affichage.version = texteVersion(reponse);
    affichage.frameMaintenance = QStringLiteral("Maintenance (Bootloader V") + texteBootLoader(reponse) + u')';
    affichage.compteBatterie = reponse.compteBatterie();
    affichage.batterie = texteBatterie(reponse.compteBatterie(), region);
    return affichage;
}

TrameRequete trameVersion()
{
    TrameRequete request{};
    request[0] = protocol::CMD_VERSION;
    return request;
}

LectureVersion litVersion(DeviceRequests& requests, const QLocale& region)
{
    TrameReponse reply;
    const bool ok = requests.echange(trameVersion(), reply);
    const ReponseVersion reponse = ReponseVersion::depuis(reply);
    return {reponse, afficheVersion(reponse, region), ok};
}

} // namespace vantrel::core
