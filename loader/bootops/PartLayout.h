#pragma once

// The memory layout of the identified part, as its section of the loader's
// parameter file gives it, and the checks made before anything is erased:
// a layout the operations can work with, and an image that fits it.

#include "loader/hex/IntelHex.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace flashwright {

struct PartLayout {
    std::int32_t pmRangeLow = 0;   // pmrangelow: first program-memory address
    std::int32_t pmRangeHigh = 0;  // pmrangehigh: last program-memory address
    std::uint8_t bytesPerAddr = 1; // bytesperaddr: HEX bytes per device address
    std::uint8_t writeBlock = 0;   // writeblock: block-size byte of program writes
    std::uint8_t eraseBlock = 0;   // eraseblock: bytes per erase packet
};

// The 16-byte row at the top of the program range that holds the run
// marker: pmrangehigh with its low 4 bits cleared, within 24 bits.
[[nodiscard]] std::uint32_t runMarkerRow(const PartLayout& layout);

// Why the operations cannot work with this layout, naming the parameter
// file's key: bytes per address or erase block of 0, a range that is
// negative, beyond the 24 bits of an erase packet, upside down, without
// its whole run-marker row, or not made of whole erase blocks. Nothing
// when it is sound.
[[nodiscard]] std::optional<std::string> partLayoutError(const PartLayout& layout);

// Why the program rows of an image must not be written into this part,
// naming the first offending address: image data outside pmrangelow to
// pmrangehigh, image data in the run-marker row, a row that reaches
// outside the range, or two different values for one address. Nothing
// when every row fits.
[[nodiscard]] std::optional<std::string> imageRangeError(const PartLayout& layout, std::span<const ProgramRow> rows);

// Why the image cannot be written into any flash: two different values for
// one address. Nothing when it gives one value for each.
[[nodiscard]] std::optional<std::string> imageConflictError(std::span<const ProgramRow> rows);

// Both checks, the layout first: what the run asks before the first erase.
[[nodiscard]] std::optional<std::string> checkBeforeErase(const PartLayout& layout, std::span<const ProgramRow> rows);

} // namespace flashwright
