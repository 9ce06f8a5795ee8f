#pragma once

// Helpers for the simulator tests: frames written as hexadecimal text, and
// one exchange (open twice, write, read, close) as the program makes it.

#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "platform/checksum/Crc16.h"
#include "platform/usb/UsbDeviceLibrary.h"
#include "tests/support/Frames.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::sim::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes hex(const std::string& text) { return vantrel::test::hexBytes(text); }

using vantrel::test::hexText;

// A 16-byte request: the given leading bytes, zeros, then the CRC.
inline Bytes request(std::initializer_list<std::uint8_t> leading)
{
    Bytes r(leading);
    r.resize(16, 0);
    const std::uint16_t crc = platform::crc16Modbus(std::span(r).first(14));
    r[14] = static_cast<std::uint8_t>(crc & 0xFFU);
    r[15] = static_cast<std::uint8_t>(crc >> 8U);
    return r;
}

// Writes bytes to the device and reads up to replyLength bytes of its reply;
// the reply as read (empty when none came).
inline Bytes exchange(platform::UsbDeviceLibrary& usb, std::int32_t id, const Bytes& bytes, std::size_t replyLength,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(500), bool* written = nullptr)
{
    const auto out = usb.openDevice(id);
    const auto in = usb.openDevice(id);
    const bool ok = usb.write(out, bytes);
    if (written != nullptr)
        *written = ok;
    Bytes reply(replyLength);
    const std::size_t n = usb.read(in, reply, timeout);
    reply.resize(n);
    usb.cancel(in);
    usb.close(in);
    usb.close(out);
    return reply;
}

} // namespace vantrel::sim::test
