#include "loader/bootops/PartLayout.h"

#include <map>

namespace flashwright {
namespace {

std::string hex6(std::int64_t v) { return vantrel::text::hexAddress(static_cast<std::uint32_t>(v)); }

std::string range(const PartLayout& l) { return hex6(l.pmRangeLow) + " to " + hex6(l.pmRangeHigh); }

} // namespace

std::uint32_t runMarkerRow(const PartLayout& layout)
{
    return static_cast<std::uint32_t>(layout.pmRangeHigh) & 0xFFFFF0U;
}

std::optional<std::string> partLayoutError(const PartLayout& l)
{
    if (l.bytesPerAddr == 0)
        return "The part's bytesperaddr is 0: no address can be computed";
    if (l.eraseBlock == 0)
        return "The part's eraseblock is 0: the erase cannot advance";
    if (l.pmRangeLow < 0)
        return "The part's pmrangelow " + hex6(l.pmRangeLow) + " is not an address";
    if (l.pmRangeHigh > 0xFFFFFF)
        return "The part's pmrangehigh " + hex6(l.pmRangeHigh) + " is beyond the 24-bit addresses of the boot loader";
    if (l.pmRangeHigh < l.pmRangeLow)
        return "The part's pmrangehigh " + hex6(l.pmRangeHigh) + " is below its pmrangelow " + hex6(l.pmRangeLow);
    if (l.pmRangeLow % l.eraseBlock != 0)
        return "The part's pmrangelow " + hex6(l.pmRangeLow) + " does not start an erase block of "
            + std::to_string(l.eraseBlock) + " bytes (eraseblock)";
    if ((std::int64_t{l.pmRangeHigh} + 1 - l.pmRangeLow) % l.eraseBlock != 0)
        return "The part's pmrangehigh " + hex6(l.pmRangeHigh) + " does not end an erase block of "
            + std::to_string(l.eraseBlock) + " bytes (eraseblock)";
    if (const std::int64_t marker = runMarkerRow(l); marker < l.pmRangeLow || marker + 15 > l.pmRangeHigh)
        return "The part's run-marker row " + hex6(marker) + " to " + hex6(marker + 15)
            + " (the last 16-byte row of pmrangehigh) does not lie whole inside the program range " + range(l);
    return std::nullopt;
}

std::optional<std::string> imageRangeError(const PartLayout& l, std::span<const ProgramRow> rows)
{
    const std::int64_t low = l.pmRangeLow, high = l.pmRangeHigh;
    const std::int64_t marker = runMarkerRow(l);
    for (const ProgramRow& row : rows) {
        for (unsigned i = 0; i < 16; ++i) {
            if ((row.dataMask & (1U << i)) == 0)
                continue;
            const std::int64_t a = std::int64_t{row.address} + i;
            if (a < low || a > high)
                return "The image holds data at " + hex6(a) + ", outside the program range " + range(l)
                    + " (pmrangelow, pmrangehigh)";
            if (a >= marker && a < marker + 16)
                return "The image holds data at " + hex6(a) + ", in the run-marker row " + hex6(marker) + " to "
                    + hex6(marker + 15) + " at the top of the program range";
        }
        if (row.address < low || std::int64_t{row.address} + 15 > high)
            return "The image row at " + hex6(row.address) + " reaches outside the program range " + range(l)
                + " (pmrangelow, pmrangehigh)";
    }
    return imageConflictError(rows);
}

std::optional<std::string> imageConflictError(std::span<const ProgramRow> rows)
{
    // Rows that share an address are written one over the other, and a
    // write can only clear bits: two values for one byte cannot both land,
    // and the write would fail with the flash already erased.
    std::map<std::uint32_t, ProgramRow> given;
    for (const ProgramRow& row : rows) {
        const auto [it, first] = given.try_emplace(row.address, row);
        if (first)
            continue;
        ProgramRow& earlier = it->second;
        for (unsigned i = 0; i < 16; ++i) {
            const auto bit = static_cast<std::uint16_t>(1U << i);
            if ((row.dataMask & bit) == 0)
                continue;
            if ((earlier.dataMask & bit) != 0 && earlier.bytes[i] != row.bytes[i])
                return "The image gives two values for " + hex6(std::int64_t{row.address} + i) + " (0x"
                    + hexPad(earlier.bytes[i], 2) + " and 0x" + hexPad(row.bytes[i], 2) + ")";
            earlier.bytes[i] = row.bytes[i];
            earlier.dataMask = static_cast<std::uint16_t>(earlier.dataMask | bit);
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkBeforeErase(const PartLayout& layout, std::span<const ProgramRow> rows)
{
    if (auto e = partLayoutError(layout))
        return e;
    return imageRangeError(layout, rows);
}

} // namespace flashwright
