#include "core/devicechoice/DeviceChoice.h"

#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/General.h"
#include "core/version/NomProduit.h"
#include "core/version/Version.h"

#include <utility>

namespace vantrel::core {
namespace {

// "Vantrel : (12) 2.71": the product name and the version.
QString texteAppareil(const ReponseVersion& reponse)
{
    return nomProduit(reponse.produit(), 0) + QStringLiteral(" : ") + texteVersion(reponse);
}

// Ends a scan however it ends.
class ScanFlag {
public:
    explicit ScanFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScanFlag() { flag_ = false; }
    ScanFlag(const ScanFlag&) = delete;
    ScanFlag& operator=(const ScanFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

DeviceChoice::DeviceChoice(MultiUsb& link, DeviceRequests& requests, services::Clock& clock,
                           services::Prompter& prompter, services::Texts texts, config::ListControl& listeSennet,
                           DeviceControls& controls, FirmwareUpdateStarter& firmware, WaitCursor& cursor,
                           std::function<void()> unload)
    : link_(link), requests_(requests), clock_(clock), prompter_(prompter), texts_(std::move(texts)),
      listeSennet_(listeSennet), controls_(controls), firmware_(firmware), cursor_(cursor), unload_(std::move(unload))
{
}

TrameAvantV270 DeviceChoice::trameAvantV270()
{
    TrameAvantV270 trame{};
    trame[0] = protocol::CMD_VERSION;
    return trame;
}

Sondage DeviceChoice::litVersionAvantV270(std::int32_t usbID)
{
    (void)link_.ouvreUSB(usbID);
    const TrameAvantV270 trame = trameAvantV270();
    (void)link_.envoiTrameBrute(trame, trame.size());
    clock_.sleep(kPauseAncienneReponse);
    const TrameReponse reply = link_.litTrameBrute(protocol::kOldVersionReplyLength);
    link_.fermeUSB();

    ReponseVersion reponse;
    std::copy(reply.begin(), reply.end(), reponse.octets.begin());
    Sondage sondage;
    sondage.vantrel = reponse.produit() == protocol::kProductCodeVantrel;
    if (sondage.vantrel)
        sondage.texte = texteAppareil(reponse);
    return sondage;
}

Sondage DeviceChoice::litVersion(std::int32_t usbID)
{
    const TrameRequete trame = trameVersion();
    TrameReponse reply;
    (void)link_.echangeUSB(usbID, trame, protocol::kRequestLength, reply, *protocol::replyPayloadLength(protocol::CMD_VERSION),
                           texts_(QStringLiteral("Vantrel Absent")), true, QString());
    const ReponseVersion reponse = ReponseVersion::depuis(reply);
    Sondage sondage;
    sondage.vantrel = reponse.produit() == protocol::kProductCodeVantrel;
    sondage.texte = texteAppareil(reponse)
                    + (reponse.mineure() < 10 ? QStringLiteral("    BL V ") : QStringLiteral("     BL V "))
                    + texteBootLoader(reponse);
    return sondage;
}

QString DeviceChoice::litNumeroSerie()
{
    std::array<std::uint8_t, 4> octets{};
    bool complet = true;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const auto lecture = requests_.litEEprom(protocol::EE_NUMERO_SERIE + static_cast<int>(i));
        if (requests_.state().timeOut)
            return {};
        // A byte whose reply failed its CRC reads as 0: no serial number
        // rather than a wrong one.
        complet = complet && lecture.ok;
        octets[i] = lecture.value;
    }
    return complet ? QString::number(octetsEnLong(octets)) : QString();
}

void DeviceChoice::addRow(RowKind kind, std::int32_t uniqueId, const QString& text, std::int32_t savedId)
{
    const auto position = static_cast<config::ItemData>(rows_.size());
    rows_.push_back({kind, uniqueId, text});
    listeSennet_.addItem(-1, text, position);
    // Highlights the device chosen before; the caller's filling flag keeps
    // it from counting as a choice.
    if (uniqueId == savedId)
        listeSennet_.setSelectedIndex(listeSennet_.count() - 1);
}

void DeviceChoice::rechercheAppareils(bool all)
{
    ConnectionState& state = link_.state();
    const BusyScope busy(state);
    const ScanFlag scanning(scanning_);
    listeSennet_.clear();
    rows_.clear();
    const BusyPointer pointer(cursor_);
    const std::int32_t savedId = state.usbID;
    platform::UsbDeviceLibrary& usb = link_.usb();
    // A device that this user may not open is not listed; each scan tells
    // it once, with what to do about it, instead of a time-out.
    link_.forgetReportedDenials();
    nbAppareils_ = usb.deviceCount();

    // First pass: firmware before 2.70.
    bool ancienTrouve = false;
    for (int i = 0; i < nbAppareils_; ++i) {
        const std::int32_t id = usb.deviceUniqueId(i);
        state.usbID = id;
        state.timeOut = false;
        const Sondage sondage = litVersionAvantV270(id);
        clock_.wait(kPauseApresSondage);
        if (!sondage.texte.isEmpty() && !state.timeOut && sondage.vantrel) {
            addRow(RowKind::OldFirmware, id,
                   texts_(QStringLiteral("Warning : you must Upgrade to Firmware V2.70 or higher ")) + u' ' + sondage.texte,
                   savedId);
            ancienTrouve = true;
        }
    }

    // Second pass, only while no device with old firmware is attached.
    if (!ancienTrouve) {
        for (int i = 0; i < nbAppareils_; ++i) {
            const std::int32_t id = usb.deviceUniqueId(i);
            state.usbID = id;
            state.timeOut = false;
            QString numero;
            const Sondage sondage = litVersion(id);
            if (!state.timeOut && sondage.vantrel)
                numero = litNumeroSerie();
            if (!state.timeOut && (all || sondage.vantrel))
                addRow(RowKind::Usable, id, numero.isEmpty() ? sondage.texte : sondage.texte + QStringLiteral("-->") + numero,
                       savedId);
        }
    }

    if (savedId != 0)
        state.usbID = savedId;
}

void DeviceChoice::formLoad()
{
    enRemplissage_ = true;
    rechercheAppareils(false);
    enRemplissage_ = false;
    link_.state().bUsbConnected = false;
    controls_.setControlEnabled(DeviceControl::Lire, false);
    controls_.setControlEnabled(DeviceControl::Ecrire, false);
    controls_.setControlEnabled(DeviceControl::SetTime, false);
    controls_.setControlEnabled(DeviceControl::MnuPLC, false);
}

void DeviceChoice::viewAllClick(bool ticked)
{
    if (scanning_ || closed_ || choosing_)
        return;
    enRemplissage_ = true;
    rechercheAppareils(ticked);
    enRemplissage_ = false;
}

void DeviceChoice::listeSennetClick()
{
    if (enRemplissage_ || scanning_ || closed_ || choosing_)
        return;
    const int selected = listeSennet_.selectedIndex();
    if (selected < 0 || selected >= listeSennet_.count())
        return;
    const auto position = static_cast<std::size_t>(listeSennet_.itemData(selected));
    if (position >= rows_.size())
        return;
    const DeviceRow row = rows_[position];
    ConnectionState& state = link_.state();
    choosing_ = true;

    switch (row.kind) {
    case RowKind::OldFirmware: {
        controls_.setControlEnabled(DeviceControl::NmuBootLoad, true);
        const auto answer = prompter_.message(
            texts_(QStringLiteral(" The connected device firmware must be updated to v2.70 or higher. Would you like to "
                                  "proceed with firmware update?")),
            QStringLiteral("Vantrel"), services::MessageButtons::OkCancel, services::MessageIcon::Critical);
        if (answer == services::MessageResult::Ok)
            firmware_.updateFirmware(false, row.uniqueId);
        state.timeOut = true;
        break;
    }
    case RowKind::Unsupported:
        prompter_.message(texts_(QStringLiteral(" Unsupported hardware. Please contact Brenvik")), QStringLiteral("Vantrel"),
                          services::MessageButtons::Ok, services::MessageIcon::Critical);
        controls_.setControlEnabled(DeviceControl::NmuBootLoad, false);
        state.timeOut = true;
        break;
    case RowKind::Usable:
        state.usbID = row.uniqueId;
        controls_.setControlEnabled(DeviceControl::NmuBootLoad, true);
        state.bUsbConnected = true;
        controls_.setControlEnabled(DeviceControl::Lire, true);
        controls_.setControlEnabled(DeviceControl::Ecrire, true);
        controls_.setControlEnabled(DeviceControl::SetTime, true);
        controls_.setControlEnabled(DeviceControl::MnuPLC, true);
        // The chosen device answered its probe: the caller is to read it,
        // whatever the scan's last probe of another device gave.
        state.timeOut = false;
        break;
    }
    choosing_ = false;
    unload();
}

void DeviceChoice::exitEtalonnageClick()
{
    if (scanning_ || closed_ || choosing_)
        return;
    ConnectionState& state = link_.state();
    state.timeOut = true;
    state.bUsbConnected = false;
    controls_.setControlEnabled(DeviceControl::Lire, false);
    controls_.setControlEnabled(DeviceControl::Ecrire, false);
    controls_.setControlEnabled(DeviceControl::SetTime, false);
    controls_.setControlEnabled(DeviceControl::MnuPLC, true);
    unload();
}

void DeviceChoice::unload()
{
    closed_ = true;
    if (unload_)
        unload_();
}

} // namespace vantrel::core
