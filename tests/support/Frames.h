#pragma once

// Frames written as hexadecimal text in tests: "F0 00 ... 5B F1".

#include "platform/checksum/Crc16.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::test {

using Bytes = std::vector<std::uint8_t>;

// "F0 00 5B" -> {0xF0, 0x00, 0x5B}.
inline Bytes hexBytes(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    std::string item;
    while (in >> item)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(item, nullptr, 16)));
    return bytes;
}

// {0xF0, 0x00} -> "F0 00".
inline std::string hexText(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[b >> 4U];
        text += kDigits[b & 0x0FU];
    }
    return text;
}

// payload followed by its CRC-16/MODBUS, low byte first: a good reply.
inline Bytes withCrc(std::span<const std::uint8_t> payload)
{
    Bytes frame(payload.begin(), payload.end());
    const std::uint16_t crc = platform::crc16Modbus(payload);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFFU));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8U));
    return frame;
}

inline Bytes withCrc(std::initializer_list<std::uint8_t> payload) { return withCrc(Bytes(payload)); }

} // namespace vantrel::test
