#pragma once

// Frames of the boot-loader link protocol (PROTOCOL.md beside this file):
// the one codec for both ends, the loader's link and the simulated boot
// loader.
//
//   request: B7 seq cmd lenLo lenHi payload... crcLo crcHi
//   reply:   7B seq cmd status lenLo lenHi payload... crcLo crcHi
//
// The CRC is the CRC-16/MODBUS of every byte before it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vantrel::platform {

inline constexpr std::uint8_t kBootRequestStart = 0xB7;
inline constexpr std::uint8_t kBootReplyStart = 0x7B;
inline constexpr std::size_t kBootRequestHeader = 5;
inline constexpr std::size_t kBootReplyHeader = 6;
inline constexpr std::size_t kBootCrcSize = 2;
inline constexpr std::size_t kBootMaxPayload = 512;
inline constexpr std::size_t kBootMaxFrame = kBootReplyHeader + kBootMaxPayload + kBootCrcSize;

// The frame's command: which of the link's exchanges it carries.
enum class BootFrameCommand : std::uint8_t {
    Packet = 0x50,  // a boot-loader packet (SendGetPacket); the reply is the reply packet
    Read = 0x52,    // a BootRecord (ReadPIC); the reply is the data read
    Write = 0x57,   // a BootRecord and its data (WritePIC); the reply is empty
};

// The boot loader's verdict in a reply.
enum class BootReplyStatus : std::uint8_t {
    Ok = 0,
    UnknownCommand = 1,  // frame command or boot-loader command not known
    BadArgument = 2,     // length, address or bytes per address the part does not have
    Protected = 3,       // the address lies in the protected boot block
    WriteFailed = 4,     // the written bytes do not read back (bits can only be cleared)
    EraseFailed = 5,
    ConfigFailed = 6,
};

// A BootRecord: the 12-byte header of a block read or write.
struct BootRecord {
    std::uint8_t command = 0;
    std::uint8_t dataLength = 0;
    std::uint32_t address = 0;
    std::uint8_t blockSize = 0;
    std::uint8_t bytesPerAddress = 0;
};
inline constexpr std::size_t kBootRecordSize = 12;
using BootRecordBytes = std::array<std::uint8_t, kBootRecordSize>;

// Bytes 0 command, 1 data length, 2-3 zero, 4-7 address (least significant
// first), 8 block size, 9 bytes per address, 10-11 retry count (zero).
[[nodiscard]] BootRecordBytes encodeBootRecord(const BootRecord& record);
[[nodiscard]] BootRecord decodeBootRecord(std::span<const std::uint8_t, kBootRecordSize> bytes);

// A BootPacket: 11 bytes, command, count, address (three bytes, least
// significant first), then a value.
inline constexpr std::size_t kBootPacketSize = 11;
using BootPacket = std::array<std::uint8_t, kBootPacketSize>;

[[nodiscard]] std::vector<std::uint8_t> encodeBootRequest(std::uint8_t sequence, BootFrameCommand command,
                                                          std::span<const std::uint8_t> payload);
[[nodiscard]] std::vector<std::uint8_t> encodeBootReply(std::uint8_t sequence, std::uint8_t command,
                                                        BootReplyStatus status, std::span<const std::uint8_t> payload);

enum class BootFrameError {
    None,
    Incomplete,  // more bytes are needed
    BadStart,    // the first byte is not the expected start byte
    TooLong,     // the declared payload exceeds kBootMaxPayload
    BadCrc,
};

struct DecodedBootFrame {
    BootFrameError error = BootFrameError::Incomplete;
    std::size_t size = 0;  // bytes of the whole frame, when error is None
    std::uint8_t sequence = 0;
    std::uint8_t command = 0;
    std::uint8_t status = 0;  // replies only
    std::span<const std::uint8_t> payload;
};

// Decodes the frame at the start of bytes; extra bytes after it are left.
[[nodiscard]] DecodedBootFrame decodeBootRequest(std::span<const std::uint8_t> bytes);
[[nodiscard]] DecodedBootFrame decodeBootReply(std::span<const std::uint8_t> bytes);

} // namespace vantrel::platform
