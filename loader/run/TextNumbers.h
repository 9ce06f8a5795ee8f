#pragma once

// Numbers as the loader reads them from its command line and its parameter
// file: decimal digits with an optional sign and an optional fraction,
// blanks around them allowed, a fraction rounded to the nearest integer
// (halves to the even neighbour); and plain hexadecimal digits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace flashwright {

// The rounded value of a numeric text; nothing when the text is not a
// number. A value beyond the 64-bit range comes back as the nearest end of
// that range, so that every field's range check refuses it.
[[nodiscard]] std::optional<std::int64_t> numericValue(std::string_view text);

// The rounded value when it lies within lo..hi; nothing otherwise.
[[nodiscard]] std::optional<std::int64_t> numericInRange(std::string_view text, std::int64_t lo, std::int64_t hi);

// The value of 1 to 8 hexadecimal digits without prefix (blanks around
// them allowed); nothing otherwise.
[[nodiscard]] std::optional<std::uint32_t> hexadecimalValue(std::string_view text);

} // namespace flashwright
