#include "simulator/device/DevicesFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace vantrel::sim {

namespace {

using nlohmann::json;

class Invalid : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole number within [low, high].
std::int64_t wholeNumber(const json& value, std::int64_t low, std::int64_t high)
{
    const std::string range = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!value.is_number_integer())
        throw Invalid("must be " + range);
    const std::int64_t v = value.is_number_unsigned()
                               ? static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(),
                                                                                   std::numeric_limits<std::int64_t>::max()))
                               : value.get<std::int64_t>();
    if (v < low || v > high)
        throw Invalid("must be " + range + ", not " + std::to_string(v));
    return v;
}

std::uint8_t byteValue(const json& value) { return static_cast<std::uint8_t>(wholeNumber(value, 0, 255)); }

bool boolean(const json& value)
{
    if (!value.is_boolean())
        throw Invalid("must be true or false");
    return value.get<bool>();
}

FirmwareVersion firmwareValue(const json& value)
{
    if (value.is_string()) {
        const auto v = FirmwareVersion::fromText(value.get<std::string>());
        if (!v)
            throw Invalid("must be a version \"M.mm\" such as \"2.71\" or \"2.05\", not \"" + value.get<std::string>() +
                          "\"");
        return *v;
    }
    if (!value.is_object())
        throw Invalid("must be a version \"M.mm\" or an object {\"major\", \"minor\", \"digit\"}");
    FirmwareVersion v{0, 0, 0};
    for (const auto& [key, item] : value.items()) {
        if (key == "major")
            v.major = byteValue(item);
        else if (key == "minor")
            v.minor = static_cast<std::uint8_t>(wholeNumber(item, 0, 99));
        else if (key == "digit")
            v.digit = static_cast<std::uint8_t>(wholeNumber(item, 0, 9));
        else
            throw Invalid("unknown member \"" + key + "\" (major, minor, digit)");
    }
    if (!value.contains("major") || !value.contains("minor"))
        throw Invalid("needs \"major\" and \"minor\"");
    return v;
}

DeviceSetup deviceValue(const json& object)
{
    if (!object.is_object())
        throw Invalid("must be an object");
    if (!object.contains("uniqueId"))
        throw Invalid("key \"uniqueId\": missing (every device needs its unique ID)");
    DeviceSetup d;
    for (const auto& [key, value] : object.items()) {
        try {
            if (key == "uniqueId") {
                d.uniqueId = static_cast<std::int32_t>(
                    wholeNumber(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
                if (d.uniqueId == 0)
                    throw Invalid("must not be 0 (0 means \"no device\")");
            } else if (key == "productCode") {
                d.productCode = byteValue(value);
            } else if (key == "firmware") {
                d.firmware = firmwareValue(value);
            } else if (key == "bootLoader") {
                if (!value.is_array() || value.size() != 2)
                    throw Invalid("must be two bytes [b7, b8], such as [1, 3]");
                d.bootLoader = std::array<std::uint8_t, 2>{byteValue(value[0]), byteValue(value[1])};
            } else if (key == "battery") {
                d.battery = static_cast<std::uint16_t>(wholeNumber(value, 0, 65535));
            } else if (key == "serialNumber") {
                d.serialNumber = static_cast<std::int32_t>(
                    wholeNumber(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
            } else if (key == "clockRate") {
                if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 1000.0)
                    throw Invalid("must be a number from 0 to 1000 (device seconds per PC second)");
                d.clockRate = value.get<double>();
            } else if (key == "restartMs") {
                d.restartTime = Millis(wholeNumber(value, 0, 600000));
            } else if (key == "silent") {
                d.silent = boolean(value);
            } else if (key == "serialUnreadable") {
                d.serialUnreadable = boolean(value);
            } else if (key == "output") {
                d.output = byteValue(value);
            } else if (key == "ils") {
                d.ils = byteValue(value);
            } else if (key == "eeprom") {
                if (!value.is_object())
                    throw Invalid("must be an object of \"address\": byte");
                for (const auto& [address, byte] : value.items()) {
                    std::size_t used = 0;
                    unsigned long a = 0;
                    try {
                        a = std::stoul(address, &used, 10);
                    } catch (const std::exception&) {
                        used = 0;
                    }
                    if (used == 0 || used != address.size() || a > 32767)
                        throw Invalid("address \"" + address + "\" is not a decimal address from 0 to 32767");
                    try {
                        d.eepromBytes.emplace_back(static_cast<std::uint16_t>(a), byteValue(byte));
                    } catch (const Invalid& e) {
                        throw Invalid("address " + address + ": " + e.what());
                    }
                }
            } else if (key == "faults") {
                if (!value.is_array())
                    throw Invalid("must be a list of fault texts");
                for (const auto& item : value) {
                    if (!item.is_string())
                        throw Invalid("must be a list of fault texts");
                    std::string error;
                    auto spec = parseFaultSpec(item.get<std::string>(), error);
                    if (!spec)
                        throw Invalid(error);
                    if (spec->device)
                        throw Invalid("fault \"" + item.get<std::string>() + "\": no device= here, it is this device's");
                    d.faults.push_back(*spec);
                }
            } else if (key == "bootload") {
                std::string error;
                auto setup = parseBootLoaderSetup(value.dump(), error);
                if (!setup)
                    throw Invalid(error);
                d.bootload = std::move(*setup);
            } else if (key == "comment") {
                if (!value.is_string())
                    throw Invalid("must be a text");
            } else {
                throw Invalid("unknown key (uniqueId, productCode, firmware, bootLoader, battery, serialNumber, "
                              "clockRate, restartMs, silent, serialUnreadable, output, ils, eeprom, faults, bootload, comment)");
            }
        } catch (const Invalid& e) {
            const std::string what = e.what();
            if (what.rfind("key \"", 0) == 0)
                throw;
            throw Invalid("key \"" + key + "\": " + what);
        }
    }
    return d;
}

std::string lineAndColumn(std::string_view text, std::size_t byte)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

DevicesFileResult parseDevicesFile(std::string_view text, const std::string& source)
{
    DevicesFileResult result;
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        std::string message = e.what();
        const std::size_t colon = message.rfind(": ");
        result.error = source + ": " + lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                       ": not valid JSON (" + (colon == std::string::npos ? message : message.substr(colon + 2)) + ")";
        return result;
    } catch (const json::exception& e) {
        // A number too large for any type, and the like.
        std::string message = e.what();
        const std::size_t bracket = message.find("] ");
        result.error = source + ": not usable JSON (" +
                       (bracket == std::string::npos ? message : message.substr(bracket + 2)) + ")";
        return result;
    }
    if (!document.is_object()) {
        result.error = source + ": must be a JSON object with a \"devices\" list";
        return result;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "devices" && key != "comment") {
            result.error = source + ": unknown key \"" + key + "\" (devices, comment)";
            return result;
        }
    }
    const auto devices = document.find("devices");
    if (devices == document.end() || !devices->is_array() || devices->empty()) {
        result.error = source + ": key \"devices\": must be a non-empty list of devices";
        return result;
    }
    std::set<std::int32_t> ids;
    std::size_t index = 0;
    for (const auto& item : *devices) {
        ++index;
        std::string name = "device " + std::to_string(index);
        if (item.is_object()) {
            const auto id = item.find("uniqueId");
            if (id != item.end() && id->is_number_integer())
                name += " (uniqueId " + id->dump() + ")";
        }
        try {
            DeviceSetup d = deviceValue(item);
            if (!ids.insert(d.uniqueId).second)
                throw Invalid("key \"uniqueId\": " + std::to_string(d.uniqueId) + " is used by an earlier device");
            result.devices.push_back(std::move(d));
        } catch (const Invalid& e) {
            result.error = source + ": " + name + ": " + e.what();
            result.devices.clear();
            return result;
        }
    }
    return result;
}

DevicesFileResult loadDevicesFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        DevicesFileResult result;
        result.error = path.string() + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseDevicesFile(text.str(), path.string());
}

std::vector<DeviceSetup> defaultDevices()
{
    // Unique ID 1; product code 12 and firmware 2.71 are the identity's
    // defaults, left unset so that a saved state (a firmware update) wins.
    DeviceSetup d;
    d.uniqueId = 1;
    return {d};
}

} // namespace vantrel::sim
