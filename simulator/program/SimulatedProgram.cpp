#include "simulator/program/SimulatedProgram.h"

#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "simulator/device/Device.h"

namespace vantrel::sim {

namespace proto = vantrel::protocol;

namespace {

constexpr std::size_t kHeaderLength = proto::kLongueurEnteteCondition;
constexpr std::size_t kBlockLength = proto::kLongueurBlocHoraire;
constexpr std::size_t kRecordLength = proto::kLongueurEnregistrementEntree;
constexpr std::uint8_t kBlockHoraire = 9;
constexpr std::uint8_t kRecordClock = 9;
constexpr std::uint8_t kRecordCycle = 11;
constexpr std::uint8_t kFlagProgrammation = 255;
constexpr std::uint8_t kManualOutput = 3;

bool isWindow(std::uint8_t jour) { return jour == 11; }
bool isCycle(std::uint8_t jour) { return jour == 12; }
bool isDay(std::uint8_t jour) { return jour != 0 && !isWindow(jour) && !isCycle(jour); }

std::vector<std::uint8_t> acknowledge(std::uint8_t command)
{
    std::vector<std::uint8_t> payload(8, 0);
    payload[0] = command;
    return payload;
}

} // namespace

bool SimulatedProgram::Record::complete() const
{
    if (isWindow(jour))
        return debut && fin;
    if (isCycle(jour))
        return cycle.has_value();
    if (isDay(jour))
        return debut.has_value();
    return true;
}

void SimulatedProgram::Record::appendTo(std::vector<std::uint8_t>& out) const
{
    const std::uint8_t inputs = jour == 0 || isWindow(jour) ? 0 : 1;
    const std::uint8_t flags = isWindow(jour) ? 1 : 0;
    const std::uint8_t header[kHeaderLength] = {sortie, inputs, flags, state, 0, 0, 0, 0, 0, 0, 0, delayLow, delayHigh};
    out.insert(out.end(), std::begin(header), std::end(header));
    if (isWindow(jour)) {
        const std::uint8_t start[kBlockLength] = {kBlockHoraire, 1, (*debut)[0], (*debut)[1], (*debut)[2], 0, 0, 0, 0};
        const std::uint8_t end[kBlockLength] = {kBlockHoraire, 0, (*fin)[0], (*fin)[1], (*fin)[2], 0, 0, 0, 0};
        out.insert(out.end(), std::begin(start), std::end(start));
        out.insert(out.end(), std::begin(end), std::end(end));
    } else if (isCycle(jour)) {
        const auto& p = *cycle;
        const std::uint8_t record[kRecordLength] = {kRecordCycle, 0, p[0], p[1], p[2], p[3], p[4], 0, 0, 0};
        out.insert(out.end(), std::begin(record), std::end(record));
    } else if (isDay(jour)) {
        const std::uint8_t record[kRecordLength] = {kRecordClock, 0, jour, (*debut)[0], (*debut)[1], (*debut)[2],
                                                    0, 0, 0, 0};
        out.insert(out.end(), std::begin(record), std::end(record));
    }
}

std::vector<std::uint8_t> SimulatedProgram::storedProgram() const
{
    std::vector<std::uint8_t> bytes;
    for (const Record& record : records_) {
        if (!record.complete())
            break;
        record.appendTo(bytes);
    }
    bytes.push_back(proto::FIN_PROGRAMME);
    return bytes;
}

void SimulatedProgram::store(Device& device) const
{
    device.writeEeprom(proto::EE_PROGRAMME, storedProgram());
}

std::optional<std::vector<std::uint8_t>> SimulatedProgram::refuse(const Device& device, const std::string& why) const
{
    device.warn("device " + std::to_string(device.uniqueId()) + ": program transfer: " + why + "; no reply");
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> SimulatedProgram::handle(Device& device,
                                                                  std::span<const std::uint8_t, 16> request)
{
    switch (request[0]) {
    case proto::CMD_DEBUT_PROGRAMME: return start(device, request);
    case proto::CMD_CONDITION: return condition(device, request);
    case proto::CMD_HORAIRE: return horaire(device, request);
    case proto::CMD_ACTION_MANUELLE:
        // Byte 1 = 3: the output takes the state in byte 2. Byte 1 = 255 is
        // the program-stop flag, which the simulation only acknowledges.
        if (request[1] == kManualOutput)
            device.setOutput(request[2] != 0 ? 1 : 0);
        return acknowledge(request[0]);
    default: return std::nullopt;
    }
}

void SimulatedProgram::onClockSet(Device&, std::uint8_t flag)
{
    session_ = flag == kFlagProgrammation ? Session::Opened : Session::Closed;
}

void SimulatedProgram::onStart(Device&)
{
    session_ = Session::Closed;
    records_.clear();
}

std::optional<std::vector<std::uint8_t>> SimulatedProgram::start(Device& device,
                                                                 std::span<const std::uint8_t, 16> request)
{
    if (session_ == Session::Closed)
        return refuse(device, "program start without the clock request with flag 255 before it");
    session_ = Session::Receiving;
    records_.clear();
    const std::uint8_t state = request[2];
    device.writeEeprom(proto::EE_ETAT_DEFAUT_SORTIE, std::span(&state, 1));
    store(device);
    return acknowledge(request[0]);
}

std::optional<std::vector<std::uint8_t>> SimulatedProgram::condition(Device& device,
                                                                     std::span<const std::uint8_t, 16> request)
{
    const std::size_t index = request[2];
    const std::string name = "condition " + std::to_string(index);
    if (session_ != Session::Receiving)
        return refuse(device, name + " outside a transfer (no program start before it)");
    if (index > records_.size())
        return refuse(device, name + " after condition " + std::to_string(records_.size()) + " (out of order)");
    if (index == records_.size() && !records_.empty() && !records_.back().complete())
        return refuse(device, name + " before the time of condition " + std::to_string(index - 1) + " arrived");

    Record record;
    record.sortie = request[1];
    record.state = request[3];
    record.delayHigh = request[8];
    record.delayLow = request[9];
    record.jour = request[10];
    if (record.sortie == proto::FIN_PROGRAMME || record.sortie == proto::MARQUE_COMMENTAIRE)
        return refuse(device, name + ": output " + std::to_string(record.sortie)
                                  + " would read as the end of the program or a comment mark");
    std::vector<std::uint8_t> jours;
    for (std::size_t i = 0; i < index; ++i)
        jours.push_back(records_[i].jour);
    jours.push_back(record.jour);
    if (proto::conditionsQuiTiennent(jours) < jours.size())
        return refuse(device,
                      name + " does not fit: the program would take " + std::to_string(proto::longueurProgramme(jours))
                          + " bytes from address 48, reaching the run-mode byte at 255");

    records_.resize(index);
    records_.push_back(record);
    store(device);
    return acknowledge(request[0]);
}

std::optional<std::vector<std::uint8_t>> SimulatedProgram::horaire(Device& device,
                                                                   std::span<const std::uint8_t, 16> request)
{
    const std::uint8_t sub = request[1];
    const std::string name = "time request " + std::to_string(sub);
    if (session_ != Session::Receiving || records_.empty())
        return refuse(device, name + " without a condition before it");
    Record& record = records_.back();
    const std::string of = " for condition " + std::to_string(records_.size() - 1) + " with day code "
                           + std::to_string(record.jour);
    if (sub == proto::HORAIRE_DEBUT && (isWindow(record.jour) || isDay(record.jour)))
        record.debut = std::array<std::uint8_t, 3>{request[3], request[4], request[5]};
    else if (sub == proto::HORAIRE_FIN && isWindow(record.jour))
        record.fin = std::array<std::uint8_t, 3>{request[3], request[4], request[5]};
    else if (sub == proto::HORAIRE_CYCLE && isCycle(record.jour))
        record.cycle = std::array<std::uint8_t, 5>{request[2], request[3], request[4], request[5], request[6]};
    else
        return refuse(device, name + of + " (not one that this day code takes)");
    store(device);
    return acknowledge(request[0]);
}

} // namespace vantrel::sim
