#include "simulator/bootloader/BootLoaderCore.h"

#include "platform/bootlink/BootCommands.h"
#include "platform/text/TextHelpers.h"

#include <algorithm>
#include <utility>

namespace vantrel::sim {

using platform::BootFrameCommand;
using platform::BootRecord;
using platform::BootReplyStatus;

namespace {

constexpr std::size_t kMaxConfigRead = platform::kBootPacketSize - 5;

std::string hex6(std::uint32_t v) { return text::hexAddress(v); }

std::uint32_t packetAddress(std::span<const std::uint8_t> p)
{
    return std::uint32_t{p[2]} | (std::uint32_t{p[3]} << 8U) | (std::uint32_t{p[4]} << 16U);
}

BootReplyStatus refusalFor(BootOperation op)
{
    switch (op) {
    case BootOperation::Erase: return BootReplyStatus::EraseFailed;
    case BootOperation::ConfigWrite: return BootReplyStatus::ConfigFailed;
    case BootOperation::Write:
    case BootOperation::EepromWrite: return BootReplyStatus::WriteFailed;
    default: return BootReplyStatus::BadArgument;
    }
}

} // namespace

BootLoaderCore::BootLoaderCore(const Pic18Part& part, Environment environment, std::uint8_t revision,
                               std::optional<std::uint16_t> deviceId)
    : part_(part), env_(std::move(environment)), revision_(static_cast<std::uint8_t>(revision & 0x1FU)),
      flash_(part.flashSize, 0xFF), config_(part.configDefaults.begin(), part.configDefaults.end()),
      userId_(Pic18Part::kUserIdSize, 0xFF),
      deviceId_(static_cast<std::uint16_t>(deviceId.value_or(part.deviceId) & 0xFFE0U))
{
}

void BootLoaderCore::flush()
{
    if (flashDirty_ && env_.save) {
        env_.save(kFlashFile, flash_);
        ++saves_;
    }
    if (configDirty_ && env_.save) {
        env_.save(kConfigFile, config_);
        ++saves_;
    }
    flashDirty_ = configDirty_ = false;
}

bool BootLoaderCore::loadFlash(std::vector<std::uint8_t> flash)
{
    if (flash.size() != part_.flashSize)
        return false;
    flash_ = std::move(flash);
    return true;
}

bool BootLoaderCore::loadConfig(std::vector<std::uint8_t> config)
{
    if (config.size() != part_.configDefaults.size())
        return false;
    config_ = std::move(config);
    return true;
}

void BootLoaderCore::loadFactoryImage()
{
    std::fill(flash_.begin(), flash_.end(), std::uint8_t{0xFF});
    // Boot loader code: any pattern that is not erased flash.
    for (std::uint32_t a = 0; a < part_.bootBlockEnd(); ++a)
        flash_[a] = static_cast<std::uint8_t>((a * 7U + 0x12U) & 0xFFU);
    // Application: GOTO 0x000220 at its entry, then a little code.
    const std::uint8_t entry[] = {0x10, 0xEF, 0x00, 0xF0};
    std::copy(std::begin(entry), std::end(entry), flash_.begin() + part_.programLow());
    for (std::uint32_t a = part_.programLow() + 0x20; a < part_.programLow() + 0x200; ++a)
        flash_[a] = static_cast<std::uint8_t>(a & 0xFFU);
    std::fill_n(flash_.begin() + part_.runMarkerRow(), 16, std::uint8_t{0x55});
    config_.assign(part_.configDefaults.begin(), part_.configDefaults.end());
    flashDirty_ = configDirty_ = true;
    flush();
}

std::uint16_t BootLoaderCore::deviceIdWord() const { return static_cast<std::uint16_t>(deviceId_ | revision_); }

bool BootLoaderCore::applicationPresent() const { return flash_[part_.programLow() + 1] == 0xEF; }

bool BootLoaderCore::runMarkerPresent() const
{
    const auto row = flash_.begin() + part_.runMarkerRow();
    return std::all_of(row, row + 16, [](std::uint8_t b) { return b == 0x55; });
}

std::optional<std::uint8_t> BootLoaderCore::readByte(std::uint32_t a) const
{
    if (a < part_.flashSize)
        return flash_[a];
    if (a >= Pic18Part::kUserIdBase && a < Pic18Part::kUserIdBase + userId_.size())
        return userId_[a - Pic18Part::kUserIdBase];
    if (a >= Pic18Part::kConfigBase && a < Pic18Part::kConfigBase + config_.size())
        return config_[a - Pic18Part::kConfigBase];
    if (a == Pic18Part::kDeviceIdAddress)
        return static_cast<std::uint8_t>(deviceIdWord() & 0xFFU);
    if (a == Pic18Part::kDeviceIdAddress + 1)
        return static_cast<std::uint8_t>(deviceIdWord() >> 8U);
    return std::nullopt;
}

std::optional<BootFaultEffect> BootLoaderCore::faultFor(BootOperation op, std::uint32_t address)
{
    std::optional<BootFaultEffect> effect;
    for (auto it = faults_.begin(); it != faults_.end();) {
        const BootFault& f = it->fault;
        if ((f.operation == BootOperation::Any || f.operation == op) && (!f.address || *f.address == address)) {
            ++it->seen;
            if (it->seen >= f.at && !effect)
                effect = f.effect;
            if (it->seen >= f.at + f.times - 1) {
                it = faults_.erase(it);
                continue;
            }
        }
        ++it;
    }
    return effect;
}

bool BootLoaderCore::touchesBootBlock(std::uint32_t first, std::uint32_t count, const char* what)
{
    if (first >= part_.bootBlockEnd() || count == 0)
        return false;
    std::string line = std::string(what) + " of " + hex6(first) + " (" + std::to_string(count)
        + " bytes) refused: the boot block " + hex6(0) + "-" + hex6(part_.bootBlockEnd() - 1) + " is protected";
    protectedAttempts_.push_back(line);
    if (env_.log)
        env_.log(line);
    return true;
}

BootLoaderCore::Result BootLoaderCore::erase(std::span<const std::uint8_t> p)
{
    if (p.size() != 5 || p[1] == 0)
        return {BootReplyStatus::BadArgument, {}};
    const std::uint32_t start = packetAddress(p) & ~(part_.eraseBlock - 1);
    const std::uint32_t size = p[1] * part_.eraseBlock;
    if (start + size > part_.flashSize)
        return {BootReplyStatus::BadArgument, {}};
    if (touchesBootBlock(start, size, "erase"))
        return {BootReplyStatus::Protected, {}};
    std::fill_n(flash_.begin() + start, size, std::uint8_t{0xFF});
    ++erases_;
    flashDirty_ = true;
    return {BootReplyStatus::Ok, {p.begin(), p.end()}};
}

BootLoaderCore::Result BootLoaderCore::readConfig(std::span<const std::uint8_t> p)
{
    if (p.size() != 5 || p[1] == 0 || p[1] > kMaxConfigRead)
        return {BootReplyStatus::BadArgument, {}};
    Result r{BootReplyStatus::Ok, {p.begin(), p.end()}};
    for (std::uint32_t i = 0; i < p[1]; ++i) {
        const auto b = readByte(packetAddress(p) + i);
        if (!b)
            return {BootReplyStatus::BadArgument, {}};
        r.payload.push_back(*b);
    }
    return r;
}

BootLoaderCore::Result BootLoaderCore::writeConfig(std::span<const std::uint8_t> p)
{
    const std::uint32_t a = packetAddress(p);
    if (p.size() != 6 || p[1] != 1 || a < Pic18Part::kConfigBase || a >= Pic18Part::kConfigBase + config_.size())
        return {BootReplyStatus::BadArgument, {}};
    config_[a - Pic18Part::kConfigBase] = p[5];
    configDirty_ = true;
    return {BootReplyStatus::Ok, {p.begin(), p.end()}};
}

BootLoaderCore::Result BootLoaderCore::read(const BootRecord& record)
{
    if (record.bytesPerAddress == 0)
        return {BootReplyStatus::BadArgument, {}};
    const std::uint64_t first = std::uint64_t{record.address} * record.bytesPerAddress;
    Result r;
    for (std::uint32_t i = 0; i < record.dataLength; ++i) {
        const auto b = first + i <= 0xFFFFFFFFU ? readByte(static_cast<std::uint32_t>(first + i)) : std::nullopt;
        if (!b)
            return {BootReplyStatus::BadArgument, {}};
        r.payload.push_back(*b);
    }
    return r;
}

BootLoaderCore::Result BootLoaderCore::write(const BootRecord& record, std::span<const std::uint8_t> data)
{
    if (record.bytesPerAddress == 0)
        return {BootReplyStatus::BadArgument, {}};
    const std::uint64_t first = std::uint64_t{record.address} * record.bytesPerAddress;
    const std::uint32_t n = record.dataLength;
    if (n == 0)
        return {};
    if (first + n > part_.flashSize)
        return {BootReplyStatus::BadArgument, {}};
    const auto a = static_cast<std::uint32_t>(first);
    if (touchesBootBlock(a, n, "write"))
        return {BootReplyStatus::Protected, {}};
    // Programmed row by row of the part's write buffer, as many rows as the
    // bytes cover; bytes of a row that the write does not give stay 0xFF in
    // the buffer. Programming can only clear bits, so those are left alone.
    bool verified = true;
    for (std::uint32_t row = a / part_.writeRow; row <= (a + n - 1) / part_.writeRow; ++row) {
        const std::uint32_t from = std::max(a, row * part_.writeRow);
        const std::uint32_t to = std::min(a + n, (row + 1) * part_.writeRow);
        for (std::uint32_t i = from; i < to; ++i) {
            const std::uint8_t want = data[i - a];
            flash_[i] = static_cast<std::uint8_t>(flash_[i] & want);
            if (want != 0xFF && flash_[i] != want)
                verified = false;
        }
    }
    flashDirty_ = true;
    return {verified ? BootReplyStatus::Ok : BootReplyStatus::WriteFailed, {}};
}

BootLoaderCore::Result BootLoaderCore::writeEeprom(const BootRecord& record, std::span<const std::uint8_t> data)
{
    if (record.bytesPerAddress == 0)
        return {BootReplyStatus::BadArgument, {}};
    const std::uint64_t first = std::uint64_t{record.address} * record.bytesPerAddress;
    if (first + record.dataLength > env_.eepromSize)
        return {BootReplyStatus::BadArgument, {}};
    if (env_.writeEeprom)
        env_.writeEeprom(static_cast<std::size_t>(first), data.first(record.dataLength));
    return {};
}

BootLoaderOutcome BootLoaderCore::handle(std::span<const std::uint8_t> bytes)
{
    const auto frame = platform::decodeBootRequest(bytes);
    if (frame.error != platform::BootFrameError::None)
        return {}; // not a frame for the boot loader: ignored

    // What the request asks for, before any of it is done.
    BootOperation op = BootOperation::Any;
    std::uint32_t address = 0;
    BootRecord record;
    std::span<const std::uint8_t> data;
    const auto p = frame.payload;
    const bool hasRecord = p.size() >= platform::kBootRecordSize;
    if (hasRecord) {
        record = platform::decodeBootRecord(p.first<platform::kBootRecordSize>());
        data = p.subspan(platform::kBootRecordSize);
        address
            = static_cast<std::uint32_t>(std::uint64_t{record.address} * std::max<unsigned>(record.bytesPerAddress, 1));
    }
    switch (static_cast<BootFrameCommand>(frame.command)) {
    case BootFrameCommand::Packet:
        if (p.size() >= 5) {
            address = packetAddress(p);
            op = p[0] == platform::BOOT_CMD_ERASE         ? BootOperation::Erase
                : p[0] == platform::BOOT_CMD_READ_CONFIG  ? BootOperation::ConfigRead
                : p[0] == platform::BOOT_CMD_WRITE_CONFIG ? BootOperation::ConfigWrite
                                                          : BootOperation::Any;
        }
        break;
    case BootFrameCommand::Read:
        if (hasRecord && record.command == platform::BOOT_CMD_READ)
            op = BootOperation::Read;
        break;
    case BootFrameCommand::Write:
        if (hasRecord && record.command == platform::BOOT_CMD_WRITE)
            op = BootOperation::Write;
        else if (hasRecord && record.command == platform::BOOT_CMD_WRITE_EEPROM)
            op = BootOperation::EepromWrite;
        break;
    }

    // A request of another kind ends the operation before it (the erase of
    // the program range, the program write): its memory is saved now.
    if (op != lastOperation_)
        flush();
    lastOperation_ = op;

    Result result;
    std::optional<BootFaultEffect> fault;
    if (op != BootOperation::Any)
        fault = faultFor(op, address);
    auto is = [&fault](BootFaultEffect e) { return fault.has_value() && *fault == e; };
    if (is(BootFaultEffect::NoReply))
        return {};
    if (is(BootFaultEffect::Disconnect))
        return {std::nullopt, true};
    if (is(BootFaultEffect::Refuse)) {
        result.status = refusalFor(op);
    } else {
        switch (op) {
        case BootOperation::Erase: result = erase(p); break;
        case BootOperation::ConfigRead: result = readConfig(p); break;
        case BootOperation::ConfigWrite: result = writeConfig(p); break;
        case BootOperation::Read:
            result = p.size() == platform::kBootRecordSize ? read(record) : Result{BootReplyStatus::BadArgument, {}};
            break;
        case BootOperation::Write:
        case BootOperation::EepromWrite:
            if (data.size() != record.dataLength) {
                result.status = BootReplyStatus::BadArgument;
            } else if (op == BootOperation::Write && is(BootFaultEffect::Corrupt) && !data.empty()) {
                // Flash that does not hold what it was given: the first byte
                // lands with its lowest bit wrong, and the write says it is done.
                std::vector<std::uint8_t> wrong(data.begin(), data.end());
                wrong[0] ^= 0x01;
                result = write(record, wrong);
                result.status = BootReplyStatus::Ok;
            } else {
                result = op == BootOperation::Write ? write(record, data) : writeEeprom(record, data);
            }
            break;
        case BootOperation::Any: result.status = BootReplyStatus::UnknownCommand; break;
        }
    }
    const std::uint8_t sequence
        = is(BootFaultEffect::StaleSequence) ? static_cast<std::uint8_t>(frame.sequence - 1) : frame.sequence;
    auto reply = platform::encodeBootReply(sequence, frame.command, result.status, result.payload);
    if (is(BootFaultEffect::BadCrc))
        reply.back() ^= 0x5A;
    return {std::move(reply), false};
}

} // namespace vantrel::sim
