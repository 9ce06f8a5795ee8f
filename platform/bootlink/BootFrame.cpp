#include "platform/bootlink/BootFrame.h"

#include "platform/checksum/Crc16.h"

namespace vantrel::platform {
namespace {

std::uint8_t lo(std::size_t v)
{
    return static_cast<std::uint8_t>(v & 0xFFU);
}

std::uint8_t hi(std::size_t v)
{
    return static_cast<std::uint8_t>((v >> 8U) & 0xFFU);
}

void appendCrc(std::vector<std::uint8_t>& frame)
{
    const std::uint16_t crc = platform::crc16Modbus(frame);
    frame.push_back(lo(crc));
    frame.push_back(hi(crc));
}

DecodedBootFrame decode(std::span<const std::uint8_t> bytes, std::uint8_t start, std::size_t header)
{
    DecodedBootFrame f;
    if (bytes.empty())
        return f;
    if (bytes[0] != start) {
        f.error = BootFrameError::BadStart;
        return f;
    }
    if (bytes.size() < header)
        return f;
    const std::size_t length = bytes[header - 2] | (std::size_t{bytes[header - 1]} << 8U);
    if (length > kBootMaxPayload) {
        f.error = BootFrameError::TooLong;
        return f;
    }
    const std::size_t size = header + length + kBootCrcSize;
    if (bytes.size() < size)
        return f;
    if (platform::crc16Modbus(bytes.first(size)) != 0) {
        f.error = BootFrameError::BadCrc;
        return f;
    }
    f.error = BootFrameError::None;
    f.size = size;
    f.sequence = bytes[1];
    f.command = bytes[2];
    f.status = header == kBootReplyHeader ? bytes[3] : 0;
    f.payload = bytes.subspan(header, length);
    return f;
}

} // namespace

BootRecordBytes encodeBootRecord(const BootRecord& r)
{
    return {r.command,
            r.dataLength,
            0,
            0,
            static_cast<std::uint8_t>(r.address & 0xFFU),
            static_cast<std::uint8_t>((r.address >> 8U) & 0xFFU),
            static_cast<std::uint8_t>((r.address >> 16U) & 0xFFU),
            static_cast<std::uint8_t>((r.address >> 24U) & 0xFFU),
            r.blockSize,
            r.bytesPerAddress,
            0,
            0};
}

BootRecord decodeBootRecord(std::span<const std::uint8_t, kBootRecordSize> b)
{
    BootRecord r;
    r.command = b[0];
    r.dataLength = b[1];
    r.address = std::uint32_t{b[4]} | (std::uint32_t{b[5]} << 8U) | (std::uint32_t{b[6]} << 16U) |
                (std::uint32_t{b[7]} << 24U);
    r.blockSize = b[8];
    r.bytesPerAddress = b[9];
    return r;
}

std::vector<std::uint8_t> encodeBootRequest(std::uint8_t sequence, BootFrameCommand command,
                                            std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> f;
    f.reserve(kBootRequestHeader + payload.size() + kBootCrcSize);
    f.insert(f.end(), {kBootRequestStart, sequence, static_cast<std::uint8_t>(command), lo(payload.size()),
                       hi(payload.size())});
    f.insert(f.end(), payload.begin(), payload.end());
    appendCrc(f);
    return f;
}

std::vector<std::uint8_t> encodeBootReply(std::uint8_t sequence, std::uint8_t command, BootReplyStatus status,
                                          std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> f;
    f.reserve(kBootReplyHeader + payload.size() + kBootCrcSize);
    f.insert(f.end(), {kBootReplyStart, sequence, command, static_cast<std::uint8_t>(status), lo(payload.size()),
                       hi(payload.size())});
    f.insert(f.end(), payload.begin(), payload.end());
    appendCrc(f);
    return f;
}

DecodedBootFrame decodeBootRequest(std::span<const std::uint8_t> bytes)
{
    return decode(bytes, kBootRequestStart, kBootRequestHeader);
}

DecodedBootFrame decodeBootReply(std::span<const std::uint8_t> bytes)
{
    return decode(bytes, kBootReplyStart, kBootReplyHeader);
}

} // namespace vantrel::platform
