#include "loader/run/LoadStep.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/TextNumbers.h"

#include <QStringList>

#include <array>
#include <limits>
#include <utility>

namespace flashwright {

using vantrel::services::MessageButtons;
using vantrel::services::MessageIcon;
using vantrel::services::Prompter;
using vantrel::text::numericInRange;

namespace {

// The option text's blanks are spaces only: a tab is part of a value.
std::string trimBlanks(std::string_view s) { return std::string(vantrel::text::trim(s, vantrel::text::kSpaces)); }

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void show(Prompter& prompter, const QString& text, MessageIcon icon)
{
    prompter.message(text, QString(), MessageButtons::Ok, icon);
}

void show(Prompter& prompter, const std::string& text, MessageIcon icon)
{
    show(prompter, QString::fromStdString(text), icon);
}

template <typename T>
std::optional<T> numberOf(std::string_view text)
{
    const auto v = numericInRange(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!v)
        return std::nullopt;
    return static_cast<T>(*v);
}

// One option of the command line, applied to the settings. A refused value
// shows the option's warning and leaves the settings as they were.
void applyOption(const std::string& name, const std::string& value, LoaderSettings& s, const ParameterFile& ini,
                 Prompter& prompter)
{
    if (name == "DEVICE") {
        s.deviceName = upper(value);
        s.targetParts = ini.getIniValue(s.deviceName == "PELLAMPILE" ? "PELLAM" : s.deviceName, "TARGET");
    } else if (name == "PRG") {
        s.hexFilePath = value;
    } else if (name == "FIRMWARE") {
        // The version as one number: 270 is 2.70; FirmwareHigh must fit a byte.
        if (const auto v = numericInRange(value, 0, 255 * 100 + 99)) {
            s.firmwareHigh = static_cast<std::uint8_t>(*v / 100);
            s.firmwareLow = static_cast<std::uint8_t>(*v % 100);
        } else {
            show(prompter, QString::fromUtf8("Firmware version n° must be numeric"), MessageIcon::Exclamation);
        }
    } else if (name == "PRODCODE") {
        const std::size_t colon = value.find(':');
        const std::string product = value.substr(0, colon);
        const std::string version = colon == std::string::npos ? std::string() : value.substr(colon + 1);
        const auto p = numberOf<std::uint8_t>(product);
        if (trimBlanks(product).empty() || !p) {
            show(prompter, QStringLiteral("Product code must be numeric"), MessageIcon::Exclamation);
            return;
        }
        const std::size_t point = version.find('.');
        const auto h = numberOf<std::uint8_t>(version.substr(0, point));
        const auto l = numberOf<std::uint8_t>(point == std::string::npos ? std::string() : version.substr(point + 1));
        if (!h || !l) {
            show(prompter, QString::fromUtf8("Version n° incorrect"), MessageIcon::Exclamation);
            return;
        }
        s.productCode = *p;
        s.firmwareHigh = *h;
        s.firmwareLow = *l;
    } else if (name == "NOPROG") {
        s.noProgram = true;
    } else if (name == "IDONLY") {
        s.identifyOnly = true;
        s.noProgram = true;
    } else if (name == "BOOT") {
        s.noProgram = true;
        s.bootLoop = true;
    } else if (name == "SPY") {
        s.spyMode = true;
    } else if (name == "USBID") {
        if (const auto v = numberOf<std::int32_t>(value)) {
            s.usbId = *v;
            s.usbIdGiven = true;
        } else {
            show(prompter, QStringLiteral("USB ID must be numeric"), MessageIcon::Exclamation);
        }
    } else if (name == "OLD_MODE") {
        s.oldMode = true;
    } else if (name == "TRY_BOTH") {
        s.tryBoth = true;
    } else if (name == "CMDLEN") {
        if (const auto v = numberOf<std::int16_t>(value))
            s.commandLengthOption = *v;
    }
    // Any other name (LANGUE among them) is not the loader's and is passed over.
}

// The bootload command's length and value from the device's section, or
// from the option cmdlen and the default value. False after a message.
bool readCommand(LoaderSettings& s, const ParameterFile& ini, Prompter& prompter)
{
    if (s.targetParts.empty()) {
        if (s.commandLengthOption < 0 || s.commandLengthOption > kMaxCommandLength) {
            show(prompter,
                 "Bootload command length " + std::to_string(s.commandLengthOption)
                     + " (option cmdlen) is not a number from 0 to " + std::to_string(kMaxCommandLength),
                 MessageIcon::Critical);
            return false;
        }
        s.commandLength = static_cast<std::uint8_t>(s.commandLengthOption);
        s.commandValue = 23;
        return true;
    }
    const auto length = ini.number(s.deviceName, "CMDLEN", ParameterFile::Base::Decimal, 0, kMaxCommandLength);
    if (const auto* e = std::get_if<std::string>(&length)) {
        show(prompter, *e, MessageIcon::Critical);
        return false;
    }
    const auto value = ini.number(s.deviceName, "CMDVAL", ParameterFile::Base::Decimal, 0, 255);
    if (const auto* e = std::get_if<std::string>(&value)) {
        show(prompter, *e, MessageIcon::Critical);
        return false;
    }
    s.commandLength = static_cast<std::uint8_t>(std::get<std::int64_t>(length));
    s.commandValue = static_cast<std::int16_t>(std::get<std::int64_t>(value));
    s.deviceConfigText = trimBlanks(ini.getIniValue(s.deviceName, "CONFIG"));
    return true;
}

// The work-file names. A run that converts an image needs all four, each
// a file of its own. False after a message.
bool readWorkFiles(LoaderSettings& s, const ParameterFile& ini, Prompter& prompter)
{
    const std::array<std::pair<const char*, std::string*>, 4> keys{{{"progmem", &s.workFiles.progmem},
                                                                    {"eedata", &s.workFiles.eedata},
                                                                    {"userid", &s.workFiles.userid},
                                                                    {"config", &s.workFiles.config}}};
    for (const auto& [key, name] : keys)
        *name = ini.getIniValue("WORKFILES", key);
    if (s.noProgram)
        return true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].second->empty()) {
            show(prompter, ini.path().string() + ": section [WORKFILES] has no value for key " + keys[i].first,
                 MessageIcon::Critical);
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (*keys[i].second == *keys[j].second) {
                show(prompter,
                     ini.path().string() + ": keys " + keys[j].first + " and " + keys[i].first
                         + " of section [WORKFILES] name the same work file \"" + *keys[i].second + "\"",
                     MessageIcon::Critical);
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::string getToken(std::string& str, std::string_view delim)
{
    str = trimBlanks(str);
    if (str.empty())
        return {};
    const std::size_t at = delim.empty() ? std::string::npos : str.find(delim);
    if (at == std::string::npos)
        return std::exchange(str, std::string());
    std::string token = str.substr(0, at);
    str.erase(0, at + delim.size());
    return token;
}

QString usageText()
{
    static const char* const lines[] = {
        "Command line parameters: <opt1>;<opt2>;<opt3> ...",
        "    device=<dev>",
        "    prg=<hex file>",
        "    usbid=<cxn>",
        "    cmdlen=<len>",
        "    firmware=<ver>",
        "    prodcode=<prd>",
        "    noprog\t\tDo not program (config bits only)",
        "    idonly\t\tRead and display device ID",
        "    boot\t\tLoop trying to force bootload",
        "    old_mode\tUse top-of-EEPROM as run-mode byte",
        "    try_both\tUse both 0xFF and top-of-EEPROM (old_style)",
        "\t\tas run-mode byte",
        "",
        "    <dev>\t\tpellam/pellampile/fennic/duvrel/duvrelon/",
        "\t\tostrelmeter/pellam5-12/pellam12-24",
        "    <hex file>\t.HEX file to program. If not specified, and neither",
        "\t\tthe NOPROG or IDONLY options are present, you",
        "\t\twill be asked to locate it.",
        "    <cxn>\t\tUSB connection to use (typically 1)",
        "    <ver>\t\tversion n\xC2\xB0 of the firmware to be loaded (Duvrel only)",
        "    <prd>\t\tproductID:versionH.versionL (ex 19:2.114 for an",
        "\t\tFennic V2.114)",
        "    <len>\t\tlength of BOOTLOAD command for use with the",
        "\t\tIDONLY option, default is 9 (must be 8 for Fennic)",
    };
    QStringList out;
    for (const char* line : lines)
        out << QString::fromUtf8(line);
    return out.join(QStringLiteral("\r\n"));
}

std::optional<LoaderSettings> loadStep(std::string_view arguments, const ParameterFile& ini, Prompter& prompter)
{
    LoaderSettings s;
    if (arguments.empty()) {
        show(prompter, usageText(), MessageIcon::None);
        return std::nullopt;
    }
    if (const auto why = ini.whyUnreadable()) {
        // A file that is there but cannot be read (a folder of that name, no
        // permission) is named with the reason, so that it is not taken
        // for an absent one; an absent one with every place looked in.
        std::string text = "Parameter file " + ini.baseName() + ".INI missing";
        if (!why->empty()) {
            text += "\r\n" + *why;
        } else {
            text += "\r\nLooked for:";
            for (const auto& place : ini.searched())
                text += "\r\n" + place.string();
        }
        show(prompter, text, MessageIcon::Critical);
        return std::nullopt;
    }

    std::string remaining(arguments);
    while (!remaining.empty()) {
        std::string option = getToken(remaining, ";");
        const std::string name = upper(trimBlanks(getToken(option, "=")));
        const std::string value = trimBlanks(option);
        applyOption(name, value, s, ini, prompter);
    }

    if (s.deviceName == "FENNIC") {
        s.oldMode = true;
        s.tryBoth = true;
    }
    if (!s.usbIdGiven) {
        show(prompter, QStringLiteral("USB device ID not supplied"), MessageIcon::Critical);
        return std::nullopt;
    }
    if (s.deviceName.empty() && !s.identifyOnly) {
        show(prompter, QStringLiteral("Device not specified"), MessageIcon::Critical);
        return std::nullopt;
    }
    if (!s.deviceName.empty() && s.targetParts.empty()) {
        show(prompter, "Device " + s.deviceName + " not found in FLASHWRIGHT.INI", MessageIcon::Critical);
        return std::nullopt;
    }
    if (!readCommand(s, ini, prompter) || !readWorkFiles(s, ini, prompter))
        return std::nullopt;
    return s;
}

} // namespace flashwright
