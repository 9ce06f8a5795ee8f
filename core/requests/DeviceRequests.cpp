#include "core/requests/DeviceRequests.h"

#include "core/link/LinkBytes.h"
#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/General.h"

#include <utility>

namespace vantrel::core {

using services::Message;

namespace {

constexpr int kLastReadableAddress = 65535;

} // namespace

DeviceRequests::DeviceRequests(MultiUsb& link, services::Texts texts, services::Clock& clock)
    : link_(link), texts_(std::move(texts)), clock_(clock)
{
}

bool DeviceRequests::exchange(const TrameRequete& request, TrameReponse& reply, std::size_t n, bool show)
{
    const QString message = show ? texts_(QStringLiteral("Vantrel Absent")) : QString();
    return link_.echangeUSB(state().usbID, request, protocol::kRequestLength, reply, n, message, show, QString());
}

bool DeviceRequests::echange(const TrameRequete& request, TrameReponse& reply)
{
    const auto n = request[0] >= 0 && request[0] <= 255
                       ? protocol::replyPayloadLength(static_cast<std::uint8_t>(request[0]))
                       : std::nullopt;
    if (!n) {
        reply.assign(protocol::kReplyCrcLength, 0);
        link_.refuse(texts_(
                         Message(QStringLiteral("Request not sent: %1 is no command of the device.")).arg(request[0])),
                     true);
        return false;
    }
    return exchange(request, reply, *n, true);
}

Lecture<std::uint8_t> DeviceRequests::litEEprom(int index)
{
    if (index < 0 || index > kLastReadableAddress) {
        link_.refuse(texts_(Message(QStringLiteral("EEPROM read not sent: address %1 is outside 0 to %2."))
                                .arg(index)
                                .arg(kLastReadableAddress)),
                     true);
        return {};
    }
    TrameRequete request{};
    request[0] = protocol::CMD_LIT_EEPROM;
    request[1] = poidsFaible(index);
    request[2] = poidsFort(index);
    TrameReponse reply;
    const bool ok = exchange(request, reply, 2, true);
    return {reply[1], ok};
}

bool DeviceRequests::ecritEEprom(int index, int valeur)
{
    if (index < 0 || index > protocol::kLastWritableAddress || valeur < 0 || valeur > 255) {
        link_.refuse(texts_(
                         Message(QStringLiteral(
                                     "EEPROM write not sent: address %1 must lie in 0 to %2 and value %3 in 0 to 255."))
                             .arg(index)
                             .arg(protocol::kLastWritableAddress)
                             .arg(valeur)),
                     true);
        return false;
    }
    TrameRequete request{};
    request[0] = protocol::CMD_ECRIT_EEPROM;
    request[1] = index;
    request[2] = valeur;
    TrameReponse reply;
    return exchange(request, reply, 2, true);
}

Lecture<std::int32_t> DeviceRequests::litEEpromMot(int index)
{
    if (index < 0 || index >= kLastReadableAddress) {
        link_.refuse(texts_(Message(QStringLiteral("EEPROM read not sent: word address %1 is outside 0 to %2."))
                                .arg(index)
                                .arg(kLastReadableAddress - 1)),
                     true);
        return {};
    }
    const auto low = litEEprom(index);
    const auto high = litEEprom(index + 1);
    std::int32_t word = high.value * 256 + low.value;
    if (word > 32767)
        word -= 65536;
    return {word, low.ok && high.ok};
}

bool DeviceRequests::ecritEEpromMot(int index, std::int32_t valeur)
{
    if (index < 0 || index >= protocol::kLastWritableAddress) {
        link_.refuse(texts_(Message(QStringLiteral("EEPROM write not sent: word address %1 is outside 0 to %2."))
                                .arg(index)
                                .arg(protocol::kLastWritableAddress - 1)),
                     true);
        return false;
    }
    const auto bytes = longEnOctets(valeur);
    const bool low = ecritEEprom(index, bytes[0]);
    const bool high = ecritEEprom(index + 1, bytes[1]);
    return low && high;
}

Lecture<std::uint8_t> DeviceRequests::litValeur(int index)
{
    TrameRequete request{};
    request[0] = protocol::CMD_LIT_VALEUR;
    request[1] = index;
    TrameReponse reply;
    const bool ok = exchange(request, reply, 2, true);
    return {reply[1], ok};
}

EtatSortie DeviceRequests::litEtatSortie()
{
    const auto sortie = litValeur(protocol::VALEUR_ETAT_SORTIE);
    const auto ils = litValeur(protocol::VALEUR_ILS);
    return {sortie.value != 0 ? 1 : 0, ils.value, sortie.ok, ils.ok, sortie.ok && ils.ok};
}

bool DeviceRequests::forceRelectureCompteur()
{
    state().timeOut = false;
    TrameRequete request{};
    request[0] = protocol::CMD_RELECTURE_COMPTEURS;
    request[4] = 1;
    TrameReponse reply;
    return exchange(request, reply, 2, true);
}

bool DeviceRequests::resetDevice()
{
    const TrameRequete request{}; // CMD_RESET and thirteen zeros
    TrameReponse reply;
    return exchange(request, reply, 8, false);
}

EcritureDate DeviceRequests::ecritDateProgrammation()
{
    const QDateTime now = clock_.now();
    const DeviceTime seconds = dateEnSecondes(now);
    if (!seconds.ok()) {
        link_.refuse(texts_(Message(QStringLiteral("Programming date not written: the PC's date %1 cannot be held as "
                                                   "device time (13/12/1901 20:45:52 to 19/01/2038 03:14:07)."))
                                .arg(now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))),
                     true);
        return EcritureDate::HorsPlage;
    }
    const auto bytes = longEnOctets(seconds.seconds);
    bool ok = true;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ok = ecritEEprom(protocol::EE_DATE_PROGRAMMATION + static_cast<int>(i), bytes[i]) && ok;
    return ok ? EcritureDate::Ecrite : EcritureDate::EchecDevice;
}

Lecture<std::array<std::uint8_t, 4>> DeviceRequests::litDateProgrammation()
{
    Lecture<std::array<std::uint8_t, 4>> result{{}, true};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto byte = litEEprom(protocol::EE_DATE_PROGRAMMATION + static_cast<int>(i));
        result.value[i] = byte.value;
        result.ok = result.ok && byte.ok;
    }
    return result;
}

} // namespace vantrel::core
