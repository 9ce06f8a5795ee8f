#include "simulator/bootloader/BootLoaderSetup.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/TextNumbers.h"
#include "simulator/bootloader/Pic18Part.h"

#include <nlohmann/json.hpp>

namespace vantrel::sim {

using text::kWhiteSpace;
using text::parseUnsigned;
using text::trim;

namespace {

struct Named {
    const char* name;
    int value;
};
constexpr Named kOperations[] = {
    {"any", static_cast<int>(BootOperation::Any)},
    {"read", static_cast<int>(BootOperation::Read)},
    {"erase", static_cast<int>(BootOperation::Erase)},
    {"write", static_cast<int>(BootOperation::Write)},
    {"eeprom", static_cast<int>(BootOperation::EepromWrite)},
    {"config-read", static_cast<int>(BootOperation::ConfigRead)},
    {"config", static_cast<int>(BootOperation::ConfigWrite)},
};
constexpr Named kEffects[] = {
    {"refuse", static_cast<int>(BootFaultEffect::Refuse)},
    {"no-reply", static_cast<int>(BootFaultEffect::NoReply)},
    {"bad-crc", static_cast<int>(BootFaultEffect::BadCrc)},
    {"stale", static_cast<int>(BootFaultEffect::StaleSequence)},
    {"disconnect", static_cast<int>(BootFaultEffect::Disconnect)},
    {"corrupt", static_cast<int>(BootFaultEffect::Corrupt)},
};

template <std::size_t N>
std::optional<int> lookup(const Named (&table)[N], std::string_view name)
{
    for (const Named& n : table)
        if (name == n.name)
            return n.value;
    return std::nullopt;
}

template <std::size_t N>
const char* nameOf(const Named (&table)[N], int value)
{
    for (const Named& n : table)
        if (n.value == value)
            return n.name;
    return "?";
}

} // namespace

std::optional<BootFault> parseBootFault(std::string_view text, std::string& error)
{
    BootFault f;
    bool first = true;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = trim(text.substr(0, comma), kWhiteSpace);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (first) {
            first = false;
            const auto op = lookup(kOperations, item);
            if (!op) {
                error = "unknown boot-loader operation \"" + std::string(item)
                    + "\" (any, read, erase, write, eeprom, config-read, config)";
                return std::nullopt;
            }
            f.operation = static_cast<BootOperation>(*op);
            continue;
        }
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        if (key == "effect") {
            const auto e = lookup(kEffects, value);
            if (!e) {
                error = "unknown boot-loader fault effect \"" + std::string(value)
                    + "\" (refuse, no-reply, bad-crc, stale, disconnect, corrupt)";
                return std::nullopt;
            }
            f.effect = static_cast<BootFaultEffect>(*e);
        } else if (key == "at" || key == "times") {
            const auto n = parseUnsigned(value, 0xFFFFFFFFU);
            if (!n || *n == 0) {
                error = "\"" + std::string(item) + "\" needs a whole number from 1";
                return std::nullopt;
            }
            (key == "at" ? f.at : f.times) = static_cast<unsigned>(*n);
        } else if (key == "addr") {
            const auto n = parseUnsigned(value, 0xFFFFFFFFU);
            if (!n) {
                error = "\"" + std::string(item) + "\" needs an address";
                return std::nullopt;
            }
            f.address = static_cast<std::uint32_t>(*n);
        } else {
            error = "unknown key \"" + std::string(key) + "\" in a boot-loader fault (at, times, addr, effect)";
            return std::nullopt;
        }
    }
    if (first) {
        error = "empty boot-loader fault";
        return std::nullopt;
    }
    return f;
}

std::string formatBootFault(const BootFault& f)
{
    std::string s = nameOf(kOperations, static_cast<int>(f.operation));
    s += ",at=" + std::to_string(f.at) + ",times=" + std::to_string(f.times);
    if (f.address)
        s += ",addr=" + text::hexAddress(*f.address);
    s += std::string(",effect=") + nameOf(kEffects, static_cast<int>(f.effect));
    return s;
}

const Pic18Part& BootLoaderSetup::chip() const
{
    if (const Pic18Part* p = findPic18Part(part))
        return *p;
    if (deviceId)
        if (const Pic18Part* p = findPic18PartById(*deviceId))
            return *p;
    return kPic18F4550;
}

std::uint16_t BootLoaderSetup::deviceIdWord() const { return deviceId.value_or(chip().deviceId); }

std::optional<BootLoaderSetup> parseBootLoaderSetup(std::string_view text, std::string& error)
{
    using nlohmann::json;
    json j;
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::parse_error&) {
        error = "must be an object";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "must be an object (part, deviceId, requiredLoader, runModeAt, revision, faults)";
        return std::nullopt;
    }
    BootLoaderSetup s;
    auto byteAt = [](const json& v, unsigned max) -> std::optional<std::uint8_t> {
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > max)
            return std::nullopt;
        return static_cast<std::uint8_t>(v.get<std::uint64_t>());
    };
    std::string partNames;
    for (const Pic18Part& p : kPic18Parts)
        partNames += (partNames.empty() ? "" : ", ") + std::string(p.name);
    for (const auto& [key, value] : j.items()) {
        if (key == "part") {
            const Pic18Part* p = value.is_string() ? findPic18Part(value.get<std::string>()) : nullptr;
            if (p == nullptr) {
                error = "\"part\": must be the name of one of the parts " + partNames;
                return std::nullopt;
            }
            s.part = std::string(p->name);
        } else if (key == "deviceId") {
            std::optional<std::uint64_t> id;
            if (value.is_number_unsigned())
                id = value.get<std::uint64_t>();
            else if (value.is_string() && value.get<std::string>().rfind("0x", 0) == 0)
                id = parseUnsigned(value.get<std::string>(), 0xFFFF);
            if (!id || *id > 0xFFFF || (*id & 0x1FU) != 0) {
                error = "\"deviceId\": must be a device ID word without its revision bits (the low 5 bits 0; the "
                        "revision is \"revision\"), such as 3072 or \"0x0C00\"";
                return std::nullopt;
            }
            s.deviceId = static_cast<std::uint16_t>(*id);
        } else if (key == "requiredLoader") {
            const auto major = value.is_array() && value.size() == 2 ? byteAt(value[0], 255) : std::nullopt;
            const auto minor = value.is_array() && value.size() == 2 ? byteAt(value[1], 255) : std::nullopt;
            if (!major || !minor) {
                error = "\"requiredLoader\": must be two numbers [major, minor], such as [2, 4]";
                return std::nullopt;
            }
            s.requiredLoaderMajor = *major;
            s.requiredLoaderMinor = *minor;
        } else if (key == "runModeAt") {
            if (!value.is_number_unsigned()
                || (value.get<std::uint64_t>() != 255 && value.get<std::uint64_t>() != 32767)) {
                error = "\"runModeAt\": must be 255 or 32767";
                return std::nullopt;
            }
            s.runModeAt = static_cast<std::uint16_t>(value.get<std::uint64_t>());
        } else if (key == "revision") {
            const auto r = byteAt(value, 31);
            if (!r) {
                error = "\"revision\": must be a whole number from 0 to 31";
                return std::nullopt;
            }
            s.revision = *r;
        } else if (key == "faults") {
            if (!value.is_array()) {
                error = "\"faults\": must be a list of boot-loader fault texts";
                return std::nullopt;
            }
            for (const auto& item : value) {
                std::string why;
                const auto f = item.is_string() ? parseBootFault(item.get<std::string>(), why) : std::nullopt;
                if (!f) {
                    error = "\"faults\": " + (why.empty() ? std::string("must be a list of fault texts") : why);
                    return std::nullopt;
                }
                s.faults.push_back(*f);
            }
        } else {
            error = "unknown key \"" + key + "\" (part, deviceId, requiredLoader, runModeAt, revision, faults)";
            return std::nullopt;
        }
    }
    if (s.part.empty() && s.deviceId && findPic18PartById(*s.deviceId) == nullptr) {
        error = "\"deviceId\": 0x" + text::hexPad(*s.deviceId, 4)
            + " is the ID of none of the parts; give \"part\" for the memory it has";
        return std::nullopt;
    }
    return s;
}

} // namespace vantrel::sim
