#include "loader/bootops/BootOperations.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace flashwright {

using vantrel::platform::BootPacket;
using vantrel::platform::BootRecord;

namespace {

constexpr std::int32_t kOpenTimeoutMs = 150;

BootPacket packetFor(std::uint8_t command, std::uint32_t address)
{
    return BootPacket{command, 1, static_cast<std::uint8_t>(address & 0xFFU),
                      static_cast<std::uint8_t>((address >> 8U) & 0xFFU),
                      static_cast<std::uint8_t>((address >> 16U) & 0xFFU)};
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The hexadecimal number of the count digits at p, or nothing.
std::optional<std::uint32_t> hexField(std::string_view line, std::size_t at, std::size_t count)
{
    if (at + count > line.size())
        return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int d = digitValue(line[at + i]);
        if (d < 0)
            return std::nullopt;
        v = (v << 4U) | static_cast<std::uint32_t>(d);
    }
    return v;
}

int clampToInt(std::int64_t v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace

BootOperations::BootOperations(vantrel::platform::BootLink& link, vantrel::services::Clock& clock,
                               ProgressDisplay& progress, std::filesystem::path programFolder)
    : link_(link), clock_(clock), progress_(progress), programFolder_(std::move(programFolder))
{
}

void BootOperations::showProgress(std::int64_t value)
{
    progress_.setProgressValue(clampToInt(value));
    clock_.processEvents();
}

std::int32_t BootOperations::openBootConnection()
{
    bootHandle_ = link_.openPIC(mode_.usbId, 0, kOpenTimeoutMs);
    return bootHandle_;
}

void BootOperations::closeConnection()
{
    if (bootHandle_ > 0)
        link_.closePIC(bootHandle_);
    bootHandle_ = 0;
}

std::int32_t BootOperations::readDeviceId()
{
    std::array<std::uint8_t, 2> id{};
    const BootRecord record{BOOT_CMD_READ, 2, static_cast<std::uint32_t>(kDeviceIdAddress), 1, 1};
    if (link_.readPIC(bootHandle_, record, id) < 2)
        return -1;
    return id[1] * 256 + id[0];
}

std::int16_t BootOperations::eraseFlash(std::int32_t low, std::int32_t high)
{
    if (layout_.eraseBlock == 0 || high < low || low < 0)
        return kInvalidLayout;
    progress_.setProgressRange(0, clampToInt(std::int64_t{high} - low));
    for (std::int64_t address = low; address <= high; address += layout_.eraseBlock) {
        showProgress(address - low);
        BootPacket packet = packetFor(BOOT_CMD_ERASE, static_cast<std::uint32_t>(address));
        const std::int16_t r = link_.sendGetPacket(bootHandle_, packet, 5, 255, 5);
        if (r < 0)
            return r;
    }
    return 1;
}

std::int16_t BootOperations::writeProgramMemory(std::uint8_t blockSize, std::uint8_t bytesPerAddress,
                                                std::uint8_t command, const std::string& workFileName,
                                                std::int32_t rowCount, std::span<const ProgramRow> checkedRows)
{
    if (bytesPerAddress == 0)
        return kInvalidLayout;
    if (!checkedRows.empty() && checkedRows.size() != static_cast<std::size_t>(std::max(rowCount, 0)))
        return kWorkFileChanged;
    const std::filesystem::path name(workFileName);
    std::ifstream in(name.is_absolute() ? name : programFolder_ / name, std::ios::binary);
    if (!in)
        return kWorkFileUnreadable;
    progress_.setProgressRange(0, rowCount);
    std::string line;
    std::int64_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        showProgress(number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Address in characters 1-6, byte i in characters 8 + 3i and 9 + 3i.
        const auto rowAddress = hexField(line, 0, 6);
        if (!rowAddress)
            return kWorkFileMalformed;
        std::array<std::uint8_t, 16> data{};
        for (std::size_t i = 0; i < data.size(); ++i) {
            const auto b = hexField(line, 7 + 3 * i, 2);
            if (!b)
                return kWorkFileMalformed;
            data[i] = static_cast<std::uint8_t>(*b);
        }
        // The work file lies in a folder that another loader may share:
        // only the rows that were converted and checked reach the device.
        if (number > rowCount)
            return kWorkFileChanged;
        if (!checkedRows.empty()) {
            const ProgramRow& checked = checkedRows[static_cast<std::size_t>(number - 1)];
            if (checked.address != *rowAddress || checked.bytes != data)
                return kWorkFileChanged;
        }
        const BootRecord record{command, 16, *rowAddress / bytesPerAddress, blockSize, bytesPerAddress};
        const std::int16_t r = link_.writePIC(bootHandle_, record, data);
        if (r < 0)
            return r;
        clock_.processEvents();
    }
    if (in.bad())
        return kWorkFileUnreadable;
    if (number != rowCount)
        return kWorkFileChanged;
    return 1;
}

VerifyOutcome BootOperations::verifyProgramMemory(std::uint8_t bytesPerAddress, std::span<const ProgramRow> rows)
{
    VerifyOutcome out;
    if (bytesPerAddress == 0) {
        out.code = kInvalidLayout;
        return out;
    }
    // Each row line was written into erased flash, and a write only clears
    // bits: a row holds the AND of every line written at its address.
    std::map<std::uint32_t, std::array<std::uint8_t, 16>> expected;
    for (const ProgramRow& row : rows) {
        auto [it, added] = expected.try_emplace(row.address, row.bytes);
        if (!added)
            for (std::size_t i = 0; i < 16; ++i)
                it->second[i] = static_cast<std::uint8_t>(it->second[i] & row.bytes[i]);
    }
    std::array<std::uint8_t, kVerifyChunk> read{};
    for (auto it = expected.begin(); it != expected.end();) {
        // A run of adjacent rows, up to one chunk.
        const std::uint32_t first = it->first;
        auto end = it;
        std::size_t length = 0;
        while (end != expected.end() && end->first == first + length && length < kVerifyChunk) {
            length += 16;
            ++end;
        }
        const BootRecord record{BOOT_CMD_READ, static_cast<std::uint8_t>(length), first / bytesPerAddress, 1,
                                bytesPerAddress};
        const std::int16_t r = link_.readPIC(bootHandle_, record, std::span(read).first(length));
        if (r < 0 || static_cast<std::size_t>(r) != length) {
            out.code = r < 0 ? r : vantrel::platform::kBootBadReply;
            out.address = first;
            return out;
        }
        for (std::size_t offset = 0; it != end; ++it, offset += 16) {
            for (std::size_t i = 0; i < 16; ++i) {
                if (read[offset + i] != it->second[i]) {
                    out.code = kVerifyMismatch;
                    out.address = it->first + static_cast<std::uint32_t>(i);
                    out.expected = it->second[i];
                    out.found = read[offset + i];
                    return out;
                }
            }
        }
        clock_.processEvents();
    }
    return out;
}

std::int16_t BootOperations::writeConfigByte(std::int32_t address, std::uint8_t value)
{
    for (int retriesLeft = kConfigRetries;; --retriesLeft) {
        BootPacket packet = packetFor(BOOT_CMD_WRITE_CONFIG, static_cast<std::uint32_t>(address));
        packet[5] = value;
        const std::int16_t r = link_.sendGetPacket(bootHandle_, packet, 6, 255, 1);
        if (r >= 0)
            return 1;
        if (retriesLeft == 0)
            return r;
        link_.closePIC(bootHandle_);
        clock_.wait(kConfigRetryWait);
        // Whatever OpenPIC gives is kept; a failed open fails the next attempt.
        bootHandle_ = link_.openPIC(mode_.usbId, 0, kOpenTimeoutMs);
    }
}

std::int16_t BootOperations::readConfigByte(std::int32_t address)
{
    BootPacket packet = packetFor(BOOT_CMD_READ_CONFIG, static_cast<std::uint32_t>(address));
    const std::int16_t r = link_.sendGetPacket(bootHandle_, packet, 5, 255, 1);
    if (r < 0)
        return r;
    if (r < 6) // the reply does not reach the byte read
        return vantrel::platform::kBootBadReply;
    return packet[5];
}

std::int16_t BootOperations::writeRunMarker(std::uint8_t blockSize, std::uint8_t bytesPerAddress, std::uint8_t command)
{
    if (bytesPerAddress == 0)
        return kInvalidLayout;
    std::array<std::uint8_t, 16> marker{};
    marker.fill(kRunMarkerByte);
    const BootRecord record{command, 16, runMarkerRow(layout_) / bytesPerAddress, blockSize, bytesPerAddress};
    return link_.writePIC(bootHandle_, record, marker);
}

std::int16_t BootOperations::readRunMarker(std::uint8_t bytesPerAddress)
{
    if (bytesPerAddress == 0)
        return kInvalidLayout;
    std::array<std::uint8_t, 16> row{};
    const BootRecord record{BOOT_CMD_READ, 16, runMarkerRow(layout_) / bytesPerAddress, 1, bytesPerAddress};
    const std::int16_t r = link_.readPIC(bootHandle_, record, row);
    if (r < 0)
        return r;
    if (r != 16)
        return vantrel::platform::kBootBadReply;
    return std::all_of(row.begin(), row.end(), [](std::uint8_t b) { return b == kRunMarkerByte; }) ? 1 : 0;
}

std::int16_t BootOperations::writeRunModeByte(std::uint8_t value)
{
    const std::array<std::uint8_t, 1> data{value};
    auto write = [&](std::uint16_t address) {
        return link_.writePIC(bootHandle_, BootRecord{BOOT_CMD_WRITE_EEPROM, 1, address, 1, 1}, data);
    };
    const std::int16_t first = write(mode_.oldMode ? kRunModeAddressOld : kRunModeAddress);
    if (!mode_.tryBoth)
        return first;
    const std::int16_t second = write(mode_.oldMode ? kRunModeAddress : kRunModeAddressOld);
    return first < 0 ? first : second;
}

} // namespace flashwright
