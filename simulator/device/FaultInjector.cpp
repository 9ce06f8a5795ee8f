#include "simulator/device/FaultInjector.h"

#include "core/protocol/DeviceProtocol.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextNumbers.h"

#include <algorithm>
#include <limits>

namespace vantrel::sim {

using text::hexByte;
using text::kWhiteSpace;
using text::parseSigned32;
using text::parseUnsigned;
using text::trim;

namespace {

struct KindName {
    FaultKind kind;
    std::string_view name;
};
constexpr KindName kKinds[] = {
    {FaultKind::NoReply, "no-reply"},   {FaultKind::BadCrc, "bad-crc"}, {FaultKind::ShortReply, "short"},
    {FaultKind::FailedWrite, "fail-write"}, {FaultKind::Delay, "delay"}, {FaultKind::Vanish, "vanish"},
};

std::string_view kindName(FaultKind kind)
{
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "?";
}

std::vector<std::string_view> splitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                             kWhiteSpace));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The EEPROM address a write selects, for CMD_LIT_EEPROM and CMD_ECRIT_EEPROM.
std::optional<std::uint16_t> eepromAddress(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != protocol::kRequestLength)
        return std::nullopt;
    if (bytes[0] == protocol::CMD_LIT_EEPROM)
        return static_cast<std::uint16_t>(bytes[1] | (bytes[2] << 8U));
    if (bytes[0] == protocol::CMD_ECRIT_EEPROM)
        return bytes[1];
    return std::nullopt;
}

bool selects(const FaultSpec& spec, std::int32_t device, std::span<const std::uint8_t> bytes)
{
    if (spec.device && *spec.device != device)
        return false;
    if (spec.command && (bytes.empty() || bytes[0] != *spec.command))
        return false;
    if (spec.addressFirst) {
        const auto address = eepromAddress(bytes);
        if (!address || *address < *spec.addressFirst || *address > spec.addressLast.value_or(*spec.addressFirst))
            return false;
    }
    return true;
}

} // namespace

std::optional<FaultSpec> parseFaultSpec(std::string_view text, std::string& error)
{
    const auto parts = splitOn(text, ',');
    FaultSpec spec;
    bool haveTrigger = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const std::size_t eq = part.find('=');
        const std::string_view key = trim(part.substr(0, eq), kWhiteSpace);
        const bool hasValue = eq != std::string_view::npos;
        const std::string_view value = hasValue ? trim(part.substr(eq + 1), kWhiteSpace) : std::string_view{};
        auto bad = [&](std::string_view why) {
            error = "fault \"" + std::string(text) + "\": " + std::string(why);
            return std::nullopt;
        };
        if (i == 0) {
            const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                             [&](const KindName& k) { return k.name == key; });
            if (found == std::end(kKinds))
                return bad("unknown kind \"" + std::string(key) +
                           "\" (no-reply, bad-crc, short, fail-write, delay, vanish)");
            spec.kind = found->kind;
            if (spec.kind == FaultKind::Delay || spec.kind == FaultKind::Vanish) {
                if (!hasValue && spec.kind == FaultKind::Delay)
                    return bad("delay needs a value in milliseconds (delay=MS)");
                if (hasValue) {
                    const auto ms = parseUnsigned(value, 3'600'000);
                    if (!ms)
                        return bad("\"" + std::string(value) + "\" is not a number of milliseconds up to 3600000");
                    spec.duration = Millis(static_cast<Millis::rep>(*ms));
                }
            } else if (spec.kind == FaultKind::ShortReply) {
                if (hasValue) {
                    const auto keep = parseUnsigned(value, 1024);
                    if (!keep)
                        return bad("\"" + std::string(value) + "\" is not a byte count up to 1024");
                    spec.keep = static_cast<std::size_t>(*keep);
                }
            } else if (hasValue) {
                return bad(std::string(key) + " takes no value");
            }
            continue;
        }
        if (!hasValue)
            return bad("\"" + std::string(key) + "\" needs a value (KEY=VALUE)");
        if (key == "device") {
            const auto id = parseSigned32(value);
            if (!id || *id == 0)
                return bad("device \"" + std::string(value) + "\" is not a non-zero 32-bit unique ID");
            spec.device = *id;
        } else if (key == "cmd") {
            const auto code = parseUnsigned(value, 255);
            if (!code)
                return bad("cmd \"" + std::string(value) + "\" is not a command code from 0 to 255");
            spec.command = static_cast<std::uint8_t>(*code);
        } else if (key == "addr") {
            const std::size_t dash = value.find('-');
            const auto first = parseUnsigned(trim(value.substr(0, dash), kWhiteSpace), 0xFFFF);
            const auto last = dash == std::string_view::npos
                ? first
                : parseUnsigned(trim(value.substr(dash + 1), kWhiteSpace), 0xFFFF);
            if (!first || !last || *last < *first)
                return bad("addr \"" + std::string(value) + "\" is not an address or a range A-B from 0 to 65535");
            spec.addressFirst = static_cast<std::uint16_t>(*first);
            spec.addressLast = static_cast<std::uint16_t>(*last);
        } else if (key == "next" || key == "every") {
            if (haveTrigger)
                return bad("next and every cannot be combined");
            const auto k = parseUnsigned(value, std::numeric_limits<unsigned>::max());
            if (!k || *k == 0)
                return bad(std::string(key) + " \"" + std::string(value) + "\" is not a count of at least 1");
            haveTrigger = true;
            spec.trigger = key == "next" ? FaultTrigger::Next : FaultTrigger::Every;
            spec.count = static_cast<unsigned>(*k);
        } else {
            return bad("unknown key \"" + std::string(key) + "\" (device, cmd, addr, next, every)");
        }
    }
    return spec;
}

std::string formatFaultSpec(const FaultSpec& spec)
{
    std::string text(kindName(spec.kind));
    if (spec.kind == FaultKind::Delay || (spec.kind == FaultKind::Vanish && spec.duration.count() > 0))
        text += "=" + std::to_string(spec.duration.count());
    if (spec.kind == FaultKind::ShortReply && spec.keep)
        text += "=" + std::to_string(*spec.keep);
    if (spec.device)
        text += ",device=" + std::to_string(*spec.device);
    if (spec.command)
        text += ",cmd=" + hexByte(*spec.command);
    if (spec.addressFirst) {
        text += ",addr=" + std::to_string(*spec.addressFirst);
        if (spec.addressLast && *spec.addressLast != *spec.addressFirst)
            text += "-" + std::to_string(*spec.addressLast);
    }
    if (spec.trigger == FaultTrigger::Next)
        text += ",next=" + std::to_string(spec.count);
    if (spec.trigger == FaultTrigger::Every)
        text += ",every=" + std::to_string(spec.count);
    return text;
}

int FaultInjector::add(const FaultSpec& spec)
{
    faults_.push_back(Active{nextNumber_, spec, 0});
    return nextNumber_++;
}

void FaultInjector::clear(std::optional<std::int32_t> device)
{
    if (!device) {
        faults_.clear();
        return;
    }
    std::erase_if(faults_, [&](const Active& a) { return a.spec.device == device; });
}

std::vector<std::string> FaultInjector::describe() const
{
    std::vector<std::string> lines;
    for (const auto& a : faults_)
        lines.push_back(std::to_string(a.number) + " " + formatFaultSpec(a.spec));
    return lines;
}

FaultDecision FaultInjector::onWrite(std::int32_t device, std::span<const std::uint8_t> bytes)
{
    FaultDecision decision;
    for (auto& a : faults_) {
        if (!selects(a.spec, device, bytes))
            continue;
        ++a.seen;
        bool fires = true;
        if (a.spec.trigger == FaultTrigger::Every)
            fires = a.seen % a.spec.count == 0;
        if (!fires)
            continue;
        switch (a.spec.kind) {
        case FaultKind::NoReply: decision.noReply = true; break;
        case FaultKind::BadCrc: decision.badCrc = true; break;
        case FaultKind::ShortReply:
            // The shortest of several short faults wins; SIZE_MAX stands for
            // "all but the last byte" until the reply's length is known.
            decision.keep = std::min(decision.keep.value_or(SIZE_MAX), a.spec.keep.value_or(SIZE_MAX));
            break;
        case FaultKind::FailedWrite: decision.failWrite = true; break;
        case FaultKind::Delay: decision.delay = std::max(decision.delay, a.spec.duration); break;
        case FaultKind::Vanish: decision.vanish = a.spec.duration; break;
        }
    }
    std::erase_if(faults_, [](const Active& a) { return a.spec.trigger == FaultTrigger::Next && a.seen >= a.spec.count; });
    return decision;
}

} // namespace vantrel::sim
