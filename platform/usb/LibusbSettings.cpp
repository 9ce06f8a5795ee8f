#include "platform/usb/LibusbSettings.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace vantrel::platform {

namespace {

std::string_view trim(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

std::optional<unsigned long> number(std::string_view text, unsigned long max, int base = 0)
{
    text = trim(text);
    if (base == 0) {
        base = 10;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            text.remove_prefix(2);
        }
    }
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

std::int32_t hash31(std::string_view text)
{
    std::uint32_t h = 2166136261U; // FNV-1a
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619U;
    }
    h &= 0x7FFFFFFFU;
    return h == 0 ? 1 : static_cast<std::int32_t>(h);
}

} // namespace

std::optional<std::vector<UsbId>> parseUsbIds(std::string_view text, std::string& error)
{
    std::vector<UsbId> ids;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        const std::size_t colon = item.find(':');
        const auto vendor = colon == std::string_view::npos ? std::nullopt : number(item.substr(0, colon), 0xFFFF, 16);
        const auto product = colon == std::string_view::npos ? std::nullopt : number(item.substr(colon + 1), 0xFFFF, 16);
        if (!vendor || !product || item.substr(0, colon).size() > 4 || trim(item.substr(colon + 1)).size() > 4) {
            error = "\"" + std::string(item) + "\" is not a vendor:product pair of hexadecimal IDs such as 1209:2a50";
            return std::nullopt;
        }
        ids.push_back(UsbId{static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)});
        if (comma == std::string_view::npos)
            return ids;
        start = comma + 1;
    }
}

bool applyLibusbSettingsFile(std::string_view text, const std::string& source, LibusbSettings& settings,
                             std::string& error)
{
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty())
            continue;
        const std::string where = source + ", line " + std::to_string(lineNumber);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = where + ": expected key = value";
            return false;
        }
        const std::string key(trim(line.substr(0, eq)));
        const std::string_view value = trim(line.substr(eq + 1));
        if (key == "ids") {
            std::string why;
            auto ids = parseUsbIds(value, why);
            if (!ids) {
                error = where + ": ids: " + why;
                return false;
            }
            settings.ids = std::move(*ids);
        } else if (key == "interface") {
            const auto n = number(value, 255);
            if (!n) {
                error = where + ": interface: must be an interface number from 0 to 255";
                return false;
            }
            settings.interfaceNumber = static_cast<int>(*n);
        } else if (key == "out_endpoint" || key == "in_endpoint") {
            const auto n = number(value, 0xFF);
            const bool in = key == "in_endpoint";
            if (!n || (*n & 0x70U) != 0 || ((*n & 0x80U) != 0) != in || (*n & 0x0FU) == 0) {
                error = where + ": " + key + ": must be an " + (in ? "IN endpoint address such as 0x81"
                                                                    : "OUT endpoint address such as 0x01");
                return false;
            }
            (in ? settings.inEndpoint : settings.outEndpoint) = static_cast<std::uint8_t>(*n);
        } else if (key == "write_timeout_ms") {
            const auto n = number(value, 60000);
            if (!n || *n == 0) {
                error = where + ": write_timeout_ms: must be a number of milliseconds from 1 to 60000";
                return false;
            }
            settings.writeTimeout = std::chrono::milliseconds(*n);
        } else {
            error = where + ": unknown key \"" + key + "\" (ids, interface, out_endpoint, in_endpoint, write_timeout_ms)";
            return false;
        }
    }
    return true;
}

std::optional<LibusbSettings> loadLibusbSettings(const EnvironmentLookup& environment, std::string& error)
{
    LibusbSettings settings;
    std::filesystem::path file;
    bool named = false;
    if (const char* explicitFile = environment("VANTREL_USB_SETTINGS"); explicitFile != nullptr && *explicitFile) {
        file = explicitFile;
        named = true;
    } else {
        const char* config = environment("XDG_CONFIG_HOME");
        const char* home = environment("HOME");
        std::filesystem::path user;
        if (config != nullptr && *config)
            user = std::filesystem::path(config) / "vantrel" / "usb.conf";
        else if (home != nullptr && *home)
            user = std::filesystem::path(home) / ".config" / "vantrel" / "usb.conf";
        std::error_code ec;
        if (!user.empty() && std::filesystem::exists(user, ec))
            file = user;
        else if (std::filesystem::exists("/etc/vantrel/usb.conf", ec))
            file = "/etc/vantrel/usb.conf";
    }
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = file.string() + ": cannot be read" + (named ? " (named by VANTREL_USB_SETTINGS)" : "");
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!applyLibusbSettingsFile(text.str(), file.string(), settings, error))
            return std::nullopt;
    }
    if (const char* ids = environment("VANTREL_USB_IDS"); ids != nullptr) {
        std::string why;
        auto parsed = parseUsbIds(ids, why);
        if (!parsed) {
            error = "VANTREL_USB_IDS: " + why + " (expected vvvv:pppp[,vvvv:pppp])";
            return std::nullopt;
        }
        settings.ids = std::move(*parsed);
    }
    return settings;
}

std::int32_t uniqueIdFromSerial(std::string_view serial)
{
    const auto value = number(serial, 0x7FFFFFFF, 10);
    if (value && *value != 0 && trim(serial).size() == serial.size())
        return static_cast<std::int32_t>(*value);
    return hash31(serial);
}

std::int32_t uniqueIdFromLocation(std::string_view location) { return hash31(location); }

} // namespace vantrel::platform
