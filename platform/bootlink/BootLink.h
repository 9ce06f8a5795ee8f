#pragma once

// The boot-loader link: the firmware loader's road to a device, both to its
// running firmware (raw data, for the bootload command) and to its boot
// loader (framed, CRC-checked exchanges; PROTOCOL.md). Handles are never 0
// and failures are negative codes, so callers can keep 0 for "closed".

#include "platform/bootlink/BootFrame.h"

#include <cstdint>
#include <span>
#include <string>

namespace vantrel::platform {

// Failure codes of the link. Refusals by the boot loader are
// kBootRefused - status (BootReplyStatus).
inline constexpr std::int16_t kBootNoDevice = -1;       // the device cannot be opened
inline constexpr std::int16_t kBootBadHandle = -2;      // not a handle of an open connection
inline constexpr std::int16_t kBootBadArgument = -3;    // a length that the buffers do not hold
inline constexpr std::int16_t kBootWriteFailed = -4;    // the USB write failed
inline constexpr std::int16_t kBootNoReply = -5;        // no reply, or a reply cut short
inline constexpr std::int16_t kBootBadCrc = -6;         // the reply failed its CRC
inline constexpr std::int16_t kBootStaleSequence = -7;  // the reply answers another request
inline constexpr std::int16_t kBootBadReply = -8;       // not a reply frame, or one of the wrong shape
inline constexpr std::int16_t kBootRefused = -16;

[[nodiscard]] constexpr std::int16_t bootRefusal(BootReplyStatus status)
{
    return static_cast<std::int16_t>(kBootRefused - static_cast<std::int16_t>(status));
}

// What a code means, for messages and logs.
[[nodiscard]] std::string bootLinkErrorText(int code);

class BootLink {
public:
    virtual ~BootLink() = default;

    // Opens a connection to the device with this USB unique ID. flags is
    // reserved (0); timeoutMs is how long a read on the connection waits
    // for a reply (150 for the boot loader, 250 for the bootload command).
    // Returns a handle above 0, or kBootNoDevice.
    [[nodiscard]] virtual std::int32_t openPIC(std::int32_t uniqueId, std::int32_t flags, std::int32_t timeoutMs) = 0;

    // Closes a connection; an unknown handle is ignored.
    virtual void closePIC(std::int32_t handle) = 0;

    // Sends the first length bytes of data to the device as they are
    // (no frame). Returns length, or a negative code.
    [[nodiscard]] virtual std::int16_t sendRawData(std::int32_t handle, std::span<const std::uint8_t> data,
                                                   std::uint8_t length) = 0;

    // Reads raw bytes into buffer: at most length of them, or as many as
    // the buffer holds (up to 255) when length is 0, waiting at most the
    // connection's timeout. length is set to the count received. Returns
    // that count (0 when nothing came), or a negative code.
    [[nodiscard]] virtual std::int16_t readRawData(std::int32_t handle, std::span<std::uint8_t> buffer,
                                                   std::uint8_t& length) = 0;

    // Sends the first sendLength bytes of packet as a boot-loader packet and
    // puts the reply packet into packet, at most maxReply bytes (and no more
    // than packet holds). waitFactor multiplies the connection's timeout
    // for the reply (an erase takes longer). Returns the number of reply
    // bytes stored (0 or more), or a negative code.
    [[nodiscard]] virtual std::int16_t sendGetPacket(std::int32_t handle, std::span<std::uint8_t> packet,
                                                     std::uint8_t sendLength, std::uint8_t maxReply,
                                                     std::uint8_t waitFactor) = 0;

    // Block read: the record's data-length bytes from its address into
    // data. Returns the number of bytes read, or a negative code.
    [[nodiscard]] virtual std::int16_t readPIC(std::int32_t handle, const BootRecord& record,
                                               std::span<std::uint8_t> data) = 0;

    // Block write of the record's data-length bytes of data. Returns the
    // number of bytes written, or a negative code.
    [[nodiscard]] virtual std::int16_t writePIC(std::int32_t handle, const BootRecord& record,
                                                std::span<const std::uint8_t> data) = 0;
};

} // namespace vantrel::platform
