// The HEX check and the row split on arbitrary text: no crash, no memory
// fault, and a split that agrees with its own rows.

#include "loader/hex/IntelHex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto check = flashwright::checkHexText(text);
    if (check.code != flashwright::kHexValid) {
        if (check.code > -1 || check.code < -5 || check.description.empty())
            std::abort();
        return 0;
    }
    const auto rows = flashwright::splitHexText(text);
    // Every program row is one line of 55 characters and CR LF.
    if (rows.progmem.size() != rows.programRows.size() * 57)
        std::abort();
    for (std::size_t i = 0; i < rows.programRows.size(); ++i) {
        const auto& r = rows.programRows[i];
        if ((r.address & 0xFU) != 0 || r.address >= 0x200000U || r.dataMask == 0)
            std::abort();
        std::string line;
        flashwright::appendRowLine(line, r.address, r.bytes);
        if (rows.progmem.compare(i * 57, 55, line) != 0)
            std::abort();
    }
    for (const std::string* s : {&rows.eedata, &rows.userid, &rows.config})
        if (s->size() % 57 != 0)
            std::abort();
    return 0;
}
