// Control commands of the simulator: the same text from the command line,
// from a control message on the socket, or from a test.

#include "platform/text/TextHelpers.h"
#include "platform/text/TextNumbers.h"
#include "simulator/device/Simulator.h"

#include <sstream>

namespace vantrel::sim {

using text::kWhiteSpace;
using text::parseDouble;
using text::parseSigned32;
using text::parseUnsigned;
using text::trim;

namespace {

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> list;
    line = trim(line, kWhiteSpace);
    while (!line.empty()) {
        const std::size_t end = line.find_first_of(" \t");
        list.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            break;
        line = trim(line.substr(end), kWhiteSpace);
    }
    return list;
}

} // namespace

std::string Simulator::controlHelp()
{
    return "list                          the devices, attached or not\n"
           "fault SPEC                    adds a fault (see --help-faults)\n"
           "faults                        the active faults\n"
           "clear-faults [ID]             removes the faults (of one device)\n"
           "vanish ID [MS]                the device leaves the bus (for MS milliseconds)\n"
           "appear ID                     the device comes back\n"
           "power-cycle ID                power off and on: the device restarts\n"
           "set ID output|ils VALUE       a live value (0..255)\n"
           "set ID clock-rate RATE        device seconds per PC second\n"
           "set ID silent 0|1             the device answers nothing\n"
           "help                          this text\n";
}

Simulator::ControlResult Simulator::control(std::string_view line)
{
    const auto w = words(line);
    if (w.empty())
        return {false, "empty command; try help"};
    const std::string_view verb = w[0];
    auto deviceArg = [&](std::size_t index, Device*& device) -> std::optional<std::string> {
        if (w.size() <= index)
            return std::string(verb) + ": which device? (its unique ID)";
        const auto id = parseSigned32(w[index]);
        device = id ? this->device(*id) : nullptr;
        if (device == nullptr)
            return std::string(verb) + ": no device with unique ID " + std::string(w[index]);
        return std::nullopt;
    };

    if (verb == "help")
        return {true, controlHelp()};
    if (verb == "list") {
        std::ostringstream out;
        for (const auto& s : slots_) {
            Device& d = *s.device;
            out << d.uniqueId() << " product=" << int(d.identity().productCode)
                << " firmware=" << d.identity().firmware.text() << " mode=" << modeName(d.mode())
                << (s.present ? " present" : " absent") << (d.silent() ? " silent" : "") << '\n';
        }
        return {true, out.str()};
    }
    if (verb == "fault") {
        const std::size_t at = line.find("fault");
        std::string error;
        const auto spec = parseFaultSpec(trim(line.substr(at + 5), kWhiteSpace), error);
        if (!spec)
            return {false, error};
        if (spec->device && device(*spec->device) == nullptr)
            return {false, "fault: no device with unique ID " + std::to_string(*spec->device)};
        const int number = faults_.add(*spec);
        return {true, "fault " + std::to_string(number) + ": " + formatFaultSpec(*spec) + "\n"};
    }
    if (verb == "faults") {
        std::string text;
        for (const auto& l : faults_.describe())
            text += l + "\n";
        return {true, text};
    }
    if (verb == "clear-faults") {
        if (w.size() == 1) {
            faults_.clear();
            return {true, "all faults cleared\n"};
        }
        Device* d = nullptr;
        if (auto err = deviceArg(1, d))
            return {false, *err};
        faults_.clear(d->uniqueId());
        return {true, "faults of device " + std::to_string(d->uniqueId()) + " cleared\n"};
    }
    if (verb == "vanish" || verb == "appear" || verb == "power-cycle") {
        Device* d = nullptr;
        if (auto err = deviceArg(1, d))
            return {false, *err};
        if (verb == "vanish") {
            Millis away{0};
            if (w.size() > 2) {
                const auto ms = parseUnsigned(w[2], 3'600'000);
                if (!ms)
                    return {false, "vanish: \"" + std::string(w[2]) + "\" is not a number of milliseconds"};
                away = Millis(static_cast<Millis::rep>(*ms));
            }
            vanish(d->uniqueId(), away);
            return {true, "device " + std::to_string(d->uniqueId()) + " vanished\n"};
        }
        if (verb == "appear") {
            appear(d->uniqueId());
            return {true, "device " + std::to_string(d->uniqueId()) + " attached\n"};
        }
        powerCycle(d->uniqueId());
        return {true, "device " + std::to_string(d->uniqueId()) + " power-cycled\n"};
    }
    if (verb == "set") {
        Device* d = nullptr;
        if (auto err = deviceArg(1, d))
            return {false, *err};
        if (w.size() != 4)
            return {false, "set: expected set ID output|ils|clock-rate|silent VALUE"};
        const std::string_view key = w[2];
        const std::string value(w[3]);
        if (key == "output" || key == "ils") {
            const auto v = parseUnsigned(value, 255);
            if (!v)
                return {false, "set: " + std::string(key) + " must be 0..255"};
            key == "output" ? d->setOutput(static_cast<std::uint8_t>(*v)) : d->setIls(static_cast<std::uint8_t>(*v));
        } else if (key == "clock-rate") {
            const auto rate = parseDouble(value);
            if (!rate || !(*rate >= 0.0 && *rate <= 1000.0))
                return {false, "set: clock-rate must be a number from 0 to 1000"};
            d->setClockRate(*rate);
        } else if (key == "silent") {
            if (value != "0" && value != "1")
                return {false, "set: silent must be 0 or 1"};
            d->setSilent(value == "1");
        } else {
            return {false, "set: unknown value \"" + std::string(key) + "\" (output, ils, clock-rate, silent)"};
        }
        return {true, "device " + std::to_string(d->uniqueId()) + ": " + std::string(key) + " = " + value + "\n"};
    }
    return {false, "unknown command \"" + std::string(verb) + "\"; try help"};
}

} // namespace vantrel::sim
