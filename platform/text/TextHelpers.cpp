#include "platform/text/TextHelpers.h"

namespace vantrel::text {

std::string hexPad(std::uint64_t value, int width)
{
    char digits[16];
    int n = 0;
    do {
        digits[n++] = kUpperHexDigits[value & 0xFU];
        value >>= 4U;
    } while (value != 0);
    std::string out;
    if (width > n)
        out.assign(static_cast<std::size_t>(width - n), '0');
    while (n > 0)
        out += digits[--n];
    return out;
}

std::string hexAddress(std::uint64_t address)
{
    std::string out = "0x";
    out += hexPad(address, 6);
    return out;
}

std::string hexByte(std::uint8_t value)
{
    std::string out = "0x";
    out += hexPad(value, 2);
    return out;
}

} // namespace vantrel::text
