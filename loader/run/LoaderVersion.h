#pragma once

// The loader's own version. The device's firmware compares its code with
// the loader version that it requires before it enters its boot loader.

#include <cstdint>

namespace flashwright {

inline constexpr int kLoaderMajor = 2;
inline constexpr int kLoaderMinor = 4;
inline constexpr int kLoaderRevision = 2;

// ((major - 2) x 10 + minor) x 10 + revision: 42 for version 2.4, revision 2.
[[nodiscard]] constexpr std::uint8_t loaderVersionCode(int major, int minor, int revision)
{
    return static_cast<std::uint8_t>(((major - 2) * 10 + minor) * 10 + revision);
}

inline constexpr std::uint8_t kLoaderVersionCode = loaderVersionCode(kLoaderMajor, kLoaderMinor, kLoaderRevision);
static_assert(kLoaderVersionCode == 42);

} // namespace flashwright
