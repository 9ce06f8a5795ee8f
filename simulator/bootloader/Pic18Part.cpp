#include "simulator/bootloader/Pic18Part.h"

namespace vantrel::sim {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

const Pic18Part* findPic18Part(std::string_view name)
{
    for (const Pic18Part& p : kPic18Parts)
        if (sameIgnoringCase(p.name, name))
            return &p;
    return nullptr;
}

const Pic18Part* findPic18PartById(std::uint16_t deviceId)
{
    for (const Pic18Part& p : kPic18Parts)
        if (p.deviceId == (deviceId & 0xFFE0U))
            return &p;
    return nullptr;
}

} // namespace vantrel::sim
