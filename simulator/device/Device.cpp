#include "simulator/device/Device.h"

#include "core/protocol/DeviceProtocol.h"
#include "platform/checksum/Crc16.h"
#include "simulator/device/CivilTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vantrel::sim {

namespace proto = vantrel::protocol;

namespace {

constexpr std::string_view kEepromFile = "eeprom.bin";
constexpr std::string_view kStateFile = "device.json";

constexpr std::size_t kCounterPowerOn = 0;
constexpr std::size_t kCounterCrcErrors = 1;
constexpr std::size_t kCounterSoftResets = 4;

void putLong(std::vector<std::uint8_t>& image, std::size_t address, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        image[address + i] = static_cast<std::uint8_t>(value >> (8U * i));
}

std::optional<DeviceMode> modeFromName(const std::string& name)
{
    for (DeviceMode m : {DeviceMode::Firmware, DeviceMode::Restarting, DeviceMode::BootLoader})
        if (name == modeName(m))
            return m;
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> defaultEepromImage(std::int32_t serialNumber)
{
    std::vector<std::uint8_t> image(proto::kEepromSize, 0xFF);
    image[proto::EE_DELAI_ACTION_MANUELLE] = 30; // 30 s
    image[proto::EE_DELAI_ACTION_MANUELLE + 1] = 0;
    putLong(image, proto::EE_NUMERO_SERIE, static_cast<std::uint32_t>(serialNumber));
    putLong(image, proto::EE_DATE_PROGRAMMATION, 1705307400U); // 15/01/2024 08:30:00
    image[proto::EE_ETAT_DEFAUT_SORTIE] = 0;                   // closed
    image[25] = 0;
    image[proto::EE_DECALAGE_ETE] = 60;          // one hour
    image[proto::EE_REGLE_ETE] = 5 * 16 + 7;     // last week, Sunday
    image[proto::EE_MOIS_ETE] = 3;               // March
    image[proto::EE_HEURE_ETE] = 2;
    image[proto::EE_REGLE_HIVER] = 5 * 16 + 7;
    image[proto::EE_MOIS_HIVER] = 10;            // October
    image[proto::EE_HEURE_HIVER] = 3;
    putLong(image, proto::EE_CORRECTION_HORLOGE, 0);
    image[37] = 0;
    image[38] = 0;
    image[proto::EE_ILS] = 0;
    const std::uint8_t counters[proto::kCounterCount] = {3, 0, 1, 0, 2};
    std::copy(std::begin(counters), std::end(counters), image.begin() + proto::EE_COMPTEURS);
    image[proto::EE_SEUIL_BATTERIE] = 0x3D; // 317 = 3.00 V
    image[proto::EE_SEUIL_BATTERIE + 1] = 0x01;
    image[47] = 0;
    image[proto::EE_PROGRAMME] = proto::FIN_PROGRAMME; // no program
    image[proto::EE_MODE_MARCHE] = 0x00;               // application valid
    return image;
}

Frame frameWithCrc(std::span<const std::uint8_t> payload)
{
    Frame frame(payload.begin(), payload.end());
    const std::uint16_t crc = platform::crc16Modbus(payload);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFFU));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8U));
    return frame;
}

const char* modeName(DeviceMode mode)
{
    switch (mode) {
    case DeviceMode::Firmware: return "firmware";
    case DeviceMode::Restarting: return "restarting";
    case DeviceMode::BootLoader: return "bootloader";
    }
    return "firmware";
}

void ProgramHandler::onClockSet(Device&, std::uint8_t) {}
void ProgramHandler::onStart(Device&) {}

DeviceMode BootLoader::startMode(Device&) { return DeviceMode::Firmware; }
void BootLoader::onFirmwareRawWrite(Device&, std::span<const std::uint8_t>) {}
void BootLoader::onWrite(Device&, std::span<const std::uint8_t>) {}
void BootLoader::flush(Device&) {}

std::optional<std::vector<std::uint8_t>> AcknowledgingProgramHandler::handle(Device&,
                                                                             std::span<const std::uint8_t, 16> request)
{
    std::vector<std::uint8_t> payload(8, 0);
    payload[0] = request[0];
    return payload;
}

Device::Device(TimeSource& time, const StateStore& store, WarningSink warn)
    : time_(time), store_(store), warn_(std::move(warn))
{
}

Device::~Device()
{
    if (bootLoader_)
        bootLoader_->flush(*this);
}

std::unique_ptr<Device> Device::create(const DeviceSetup& setup, TimeSource& time, const StateStore& store,
                                       const Behaviours& behaviours, WarningSink warn, std::string& error)
{
    std::unique_ptr<Device> d(new Device(time, store, std::move(warn)));
    d->program_ = behaviours.programHandler ? behaviours.programHandler() : nullptr;
    if (!d->program_)
        d->program_ = std::make_unique<AcknowledgingProgramHandler>();
    d->bootLoader_ = behaviours.bootLoader ? behaviours.bootLoader() : nullptr;
    if (!d->bootLoader_)
        d->bootLoader_ = std::make_unique<BootLoader>();

    d->silent_ = setup.silent;
    d->serialUnreadable_ = setup.serialUnreadable;
    d->clockRate_ = setup.clockRate;
    d->restartTime_ = setup.restartTime;
    d->bootLoadSetup_ = setup.bootload;
    d->clockBaseWallMs_ = time.localWallMs();
    d->clockBaseMs_ = d->clockBaseWallMs_;

    // Saved state: identity, mode, clock and flags from device.json.
    DeviceIdentity saved;
    const std::string where = store.deviceFolder(setup.uniqueId).string();
    if (auto text = store.load(setup.uniqueId, kStateFile, error)) {
        try {
            const auto j = nlohmann::json::parse(text->begin(), text->end());
            saved.productCode = j.at("productCode").get<std::uint8_t>();
            const auto& fw = j.at("firmware");
            saved.firmware = {fw.at("major").get<std::uint8_t>(), fw.at("minor").get<std::uint8_t>(),
                              fw.at("digit").get<std::uint8_t>()};
            saved.bootLoader = j.at("bootLoader").get<std::array<std::uint8_t, 2>>();
            saved.battery = j.at("battery").get<std::uint16_t>();
            const auto mode = modeFromName(j.at("mode").get<std::string>());
            if (!mode)
                throw std::runtime_error("unknown mode \"" + j.at("mode").get<std::string>() + "\"");
            d->mode_ = *mode;
            d->clockBaseMs_ = j.at("clock").at("deviceMs").get<std::int64_t>();
            d->clockBaseWallMs_ = j.at("clock").at("wallMs").get<std::int64_t>();
            d->fastClock_ = j.at("fastClock").get<std::uint8_t>();
            d->output_ = j.at("output").get<std::uint8_t>();
            d->ils_ = j.at("ils").get<std::uint8_t>();
        } catch (const std::exception& e) {
            error = where + "/" + std::string(kStateFile) + ": unusable saved state (" + e.what() +
                    "); fix or delete the file";
            return nullptr;
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    d->identity_ = setup.identityOver(saved);
    if (setup.output)
        d->output_ = *setup.output;
    if (setup.ils)
        d->ils_ = *setup.ils;

    if (auto image = store.load(setup.uniqueId, kEepromFile, error)) {
        if (image->size() != proto::kEepromSize) {
            error = where + "/" + std::string(kEepromFile) + ": " + std::to_string(image->size()) +
                    " bytes, expected " + std::to_string(proto::kEepromSize) + "; fix or delete the file";
            return nullptr;
        }
        d->eeprom_ = std::move(*image);
    } else if (!error.empty()) {
        return nullptr;
    } else {
        d->eeprom_ = defaultEepromImage(setup.serialNumber.value_or(240000 + setup.uniqueId));
        for (const auto& [address, value] : setup.eepromBytes)
            if (address < d->eeprom_.size())
                d->eeprom_[address] = value;
        d->saveEeprom();
    }
    std::copy_n(d->eeprom_.begin() + proto::EE_COMPTEURS, proto::kCounterCount, d->counters_.begin());

    // A restart under way when the simulator stopped is over now.
    if (d->mode_ == DeviceMode::Restarting)
        d->mode_ = d->bootLoader_->startMode(*d);
    d->saveState();
    return d;
}

void Device::setFirmware(const FirmwareVersion& firmware)
{
    identity_.firmware = firmware;
    saveState();
}

std::vector<Frame> Device::receive(std::span<const std::uint8_t> bytes)
{
    refresh();
    outgoing_.clear();
    if (silent_)
        return {};
    switch (mode_) {
    case DeviceMode::Firmware: handleFirmwareWrite(bytes); break;
    case DeviceMode::Restarting: break;
    case DeviceMode::BootLoader: bootLoader_->onWrite(*this, bytes); break;
    }
    return std::exchange(outgoing_, {});
}

void Device::reply(std::span<const std::uint8_t> frame) { outgoing_.emplace_back(frame.begin(), frame.end()); }

void Device::replyPayload(std::span<const std::uint8_t> payload)
{
    const Frame frame = frameWithCrc(payload);
    reply(frame);
}

void Device::handleFirmwareWrite(std::span<const std::uint8_t> bytes)
{
    const bool old = identity_.firmware.answersOldRequestOnly();
    if (bytes.size() == proto::kRequestLength) {
        if (!old)
            handleRequest(bytes.first<proto::kRequestLength>());
        return;
    }
    if (bytes.size() == proto::kOldVersionRequestLength) {
        if (old && bytes[0] == proto::CMD_VERSION) {
            const std::uint8_t payload[proto::kOldVersionReplyLength] = {
                proto::CMD_VERSION,
                identity_.firmware.major,
                identity_.productCode,
                identity_.firmware.minor,
                identity_.firmware.digit,
                static_cast<std::uint8_t>(identity_.battery >> 8U),
                static_cast<std::uint8_t>(identity_.battery & 0xFFU)};
            reply(payload); // the old reply carries no CRC
        }
        return;
    }
    bootLoader_->onFirmwareRawWrite(*this, bytes);
}

void Device::handleRequest(std::span<const std::uint8_t, 16> request)
{
    if (platform::crc16Modbus(request) != 0) {
        countEvent(kCounterCrcErrors);
        return;
    }
    const std::uint8_t command = request[0];
    const auto length = proto::replyPayloadLength(command);
    if (!length)
        return;
    std::vector<std::uint8_t> payload(*length, 0);
    payload[0] = command;

    switch (command) {
    case proto::CMD_RESET:
        replyPayload(payload);
        startCounter_ = kCounterSoftResets;
        restart();
        return;
    case proto::CMD_MAH: {
        // Byte 1 (the weekday) follows from the date; the fields must make
        // a date and a time of day, else the clock keeps running as it was.
        const auto ms = msFromCivil(2000 + request[7], request[6], request[5], request[2], request[3], request[4]);
        if (ms && request[7] <= 99)
            setClockMs(*ms);
        program_->onClockSet(*this, request[8]);
        break;
    }
    case proto::CMD_DEBUT_PROGRAMME:
    case proto::CMD_CONDITION:
    case proto::CMD_HORAIRE:
    case proto::CMD_ACTION_MANUELLE: {
        const auto handled = program_->handle(*this, request);
        if (handled)
            replyPayload(*handled);
        return;
    }
    case proto::CMD_VERSION:
        payload[1] = identity_.firmware.major;
        payload[2] = identity_.productCode;
        payload[3] = identity_.firmware.minor;
        payload[4] = identity_.firmware.digit;
        payload[5] = static_cast<std::uint8_t>(identity_.battery >> 8U);
        payload[6] = static_cast<std::uint8_t>(identity_.battery & 0xFFU);
        payload[7] = identity_.bootLoader[0];
        payload[8] = identity_.bootLoader[1];
        break;
    case proto::CMD_DATE_HEURE: {
        const CivilTime t = civilFromMs(clockMs());
        payload[1] = static_cast<std::uint8_t>(t.day);
        payload[2] = static_cast<std::uint8_t>(t.month);
        payload[3] = static_cast<std::uint8_t>(((t.year % 100) + 100) % 100);
        payload[4] = static_cast<std::uint8_t>(t.hour);
        payload[5] = static_cast<std::uint8_t>(t.minute);
        payload[6] = static_cast<std::uint8_t>(t.second);
        break;
    }
    case proto::CMD_HORLOGE_RAPIDE:
        if (request[1] == 1 && request[2] != fastClock_) {
            fastClock_ = request[2];
            saveState();
        }
        payload[1] = fastClock_;
        break;
    case proto::CMD_RELECTURE_COMPTEURS:
        std::copy_n(eeprom_.begin() + proto::EE_COMPTEURS, proto::kCounterCount, counters_.begin());
        break;
    case proto::CMD_LIT_VALEUR:
        payload[1] = request[1] == proto::VALEUR_ETAT_SORTIE ? output_ : request[1] == proto::VALEUR_ILS ? ils_ : 0;
        break;
    case proto::CMD_LIT_EEPROM: {
        const std::size_t address = request[1] | (static_cast<std::size_t>(request[2]) << 8U);
        if (address >= eeprom_.size())
            return; // no such cell: no reply
        if (serialUnreadable_ && address >= proto::EE_NUMERO_SERIE && address < proto::EE_NUMERO_SERIE + 4U)
            return;
        payload[1] = eeprom_[address];
        break;
    }
    case proto::CMD_ECRIT_EEPROM: {
        const std::uint8_t value = request[2];
        writeEeprom(request[1], std::span(&value, 1));
        payload[1] = value;
        break;
    }
    default: return;
    }
    replyPayload(payload);
}

DeviceMode Device::mode()
{
    refresh();
    return mode_;
}

void Device::restart()
{
    mode_ = DeviceMode::Restarting;
    restartEnds_ = time_.now() + restartTime_;
    saveState();
    refresh(); // a restart time of 0 starts at once
}

void Device::enterMode(DeviceMode mode)
{
    mode_ = mode;
    restartEnds_.reset();
    saveState();
}

void Device::powerCycle()
{
    outgoing_.clear();
    startCounter_ = kCounterPowerOn;
    restart();
}

bool Device::refresh()
{
    if (mode_ != DeviceMode::Restarting || !restartEnds_ || time_.now() < *restartEnds_)
        return false;
    start();
    return true;
}

void Device::start()
{
    restartEnds_.reset();
    // The firmware loads its counters from the EEPROM when it starts, and
    // counts the reason of the start.
    std::copy_n(eeprom_.begin() + proto::EE_COMPTEURS, proto::kCounterCount, counters_.begin());
    mode_ = bootLoader_->startMode(*this);
    if (mode_ == DeviceMode::Firmware)
        program_->onStart(*this);
    if (startCounter_ && mode_ == DeviceMode::Firmware)
        countEvent(*startCounter_);
    startCounter_.reset();
    saveState();
}

void Device::countEvent(std::size_t counter)
{
    if (counters_[counter] == 0xFF)
        return;
    ++counters_[counter];
    writeEeprom(proto::EE_COMPTEURS + counter, std::span(&counters_[counter], 1));
}

void Device::writeEeprom(std::size_t address, std::span<const std::uint8_t> bytes)
{
    if (address >= eeprom_.size())
        return;
    const std::size_t n = std::min(bytes.size(), eeprom_.size() - address);
    std::copy_n(bytes.begin(), n, eeprom_.begin() + static_cast<std::ptrdiff_t>(address));
    saveEeprom();
}

std::int64_t Device::clockMs() const
{
    const double elapsed = static_cast<double>(time_.localWallMs() - clockBaseWallMs_) * clockRate_;
    return clockBaseMs_ + static_cast<std::int64_t>(std::llround(elapsed));
}

void Device::setClockMs(std::int64_t ms)
{
    clockBaseMs_ = ms;
    clockBaseWallMs_ = time_.localWallMs();
    saveState();
}

void Device::setClockRate(double rate)
{
    const std::int64_t current = clockMs();
    clockRate_ = rate;
    setClockMs(current);
}

void Device::setOutput(std::uint8_t value)
{
    output_ = value;
    saveState();
}

void Device::setIls(std::uint8_t value)
{
    ils_ = value;
    saveState();
}

std::optional<std::vector<std::uint8_t>> Device::loadFile(std::string_view name)
{
    std::string error;
    auto bytes = store_.load(uniqueId(), name, error);
    if (!error.empty() && warn_)
        warn_(error);
    return bytes;
}

bool Device::saveFile(std::string_view name, std::span<const std::uint8_t> bytes)
{
    std::string error;
    if (store_.save(uniqueId(), name, bytes, error))
        return true;
    if (warn_)
        warn_("device " + std::to_string(uniqueId()) + ": state not saved: " + error);
    return false;
}

void Device::saveEeprom() { saveFile(kEepromFile, eeprom_); }

void Device::saveState()
{
    if (!store_.enabled())
        return;
    const nlohmann::json j = {
        {"uniqueId", identity_.uniqueId},
        {"productCode", identity_.productCode},
        {"firmware",
         {{"major", identity_.firmware.major},
          {"minor", identity_.firmware.minor},
          {"digit", identity_.firmware.digit},
          {"text", identity_.firmware.text()}}},
        {"bootLoader", identity_.bootLoader},
        {"battery", identity_.battery},
        {"mode", modeName(mode_)},
        {"clock", {{"deviceMs", clockBaseMs_}, {"wallMs", clockBaseWallMs_}}},
        {"fastClock", fastClock_},
        {"output", output_},
        {"ils", ils_},
    };
    const std::string text = j.dump(2) + "\n";
    saveFile(kStateFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace vantrel::sim

namespace vantrel::sim {

std::optional<FirmwareVersion> FirmwareVersion::fromText(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 3 || text.size() != dot + 3)
        return std::nullopt;
    unsigned major = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        major = major * 10 + static_cast<unsigned>(text[i] - '0');
    }
    const char tens = text[dot + 1];
    const char units = text[dot + 2];
    if (major > 255 || tens < '0' || tens > '9' || units < '0' || units > '9')
        return std::nullopt;
    FirmwareVersion v;
    v.major = static_cast<std::uint8_t>(major);
    if (tens == '0') {
        // "2.05": a one-digit minor version written after the digit 0.
        v.minor = static_cast<std::uint8_t>(units - '0');
        v.digit = 0;
    } else {
        v.minor = static_cast<std::uint8_t>((tens - '0') * 10 + (units - '0'));
        v.digit = 0;
    }
    return v;
}

} // namespace vantrel::sim
