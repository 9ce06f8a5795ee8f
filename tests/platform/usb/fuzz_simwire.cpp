// The simulator's message codec on arbitrary bytes: no crash, no memory
// fault, and every message it accepts encodes back to the same bytes.

#include "platform/usb/SimWire.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace wire = vantrel::platform::simwire;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = wire::decode(bytes);
    if (!decoded.message) {
        if (decoded.error.empty())
            std::abort();
        return 0;
    }
    const auto again = wire::encode(*decoded.message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        std::abort();
    return 0;
}
