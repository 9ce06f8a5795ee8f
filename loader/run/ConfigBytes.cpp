#include "loader/run/ConfigBytes.h"

namespace flashwright {

std::vector<ConfigByte> configBytesFor(std::string_view deviceName, std::string_view partName)
{
    constexpr std::int32_t k2 = 0x300002, k3 = 0x300003, k5 = 0x300005;
    if (deviceName == "PELLAMPILE")
        return {{k2, 0x0D}, {k3, 0x0F}};
    if (deviceName == "PELLAM5-12")
        return {{k2, 0x01}, {k3, 0x0F}};
    if (deviceName == "PELLAM")
        return {{k2, 0x03}, {k3, 0x0F}};
    if (deviceName == "PELLAM12-24")
        return {{k2, 0x07}, {k3, partName == "PIC18F67K22" ? std::uint8_t{0x1F} : std::uint8_t{0x0F}}};
    if (deviceName == "FENNIC")
        return {{k2, 0x1F}, {k3, 0x0F}, {k5, 0x83}};
    if (deviceName == "OSTRELMETER")
        return {{k2, 0x19}, {k3, 0x0F}};
    if (deviceName == "DUVREL")
        return {{k2, 0x1F}, {k3, 0x0F}};
    if (deviceName == "DUVRELON")
        return {{k2, 0x1F}, {k3, 0x1F}};
    return {};
}

bool reportsFailedWrite(std::string_view deviceName)
{
    return deviceName == "DUVREL";
}

} // namespace flashwright
