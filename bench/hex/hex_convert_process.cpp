// The loader's HEX check and conversion as a process of its own, for the
// HEX benchmark to time as a whole process beside srec_cat:
//
//   bench-hex-convert FILE.hex FOLDER
//
// checks FILE.hex and writes its four work files into FOLDER; exits 0 when
// it converted at least one program row.

#include "loader/hex/HexFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-hex-convert FILE.hex FOLDER\n");
        return 2;
    }
    const flashwright::WorkFileNames names{"progmem.txt", "eedata.txt", "userid.txt", "config.txt"};
    const auto result = flashwright::convertHexFile(argv[1], argv[2], names);
    if (result.result <= 0) {
        std::fprintf(stderr, "bench-hex-convert: %s%s\n", result.check.description.c_str(), result.message.c_str());
        return 1;
    }
    return 0;
}
