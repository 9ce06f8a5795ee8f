#pragma once

// The frame trace: one line per frame, "> " for a frame to the device or
// "< " for one from it, the device's unique ID, then the bytes in
// upper-case hexadecimal separated by blanks:
//
//   > 1 F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1

#include "platform/text/TextHelpers.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vantrel::sim {

enum class Direction { ToDevice, FromDevice };

using TraceSink = std::function<void(const std::string& line)>;

[[nodiscard]] inline std::string traceLine(Direction direction, std::int32_t uniqueId,
                                           std::span<const std::uint8_t> bytes)
{
    std::string line = direction == Direction::ToDevice ? "> " : "< ";
    line += std::to_string(uniqueId);
    line.reserve(line.size() + bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        line += ' ';
        line += text::kUpperHexDigits[b >> 4U];
        line += text::kUpperHexDigits[b & 0x0FU];
    }
    return line;
}

} // namespace vantrel::sim
