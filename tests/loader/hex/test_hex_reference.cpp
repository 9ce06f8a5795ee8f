// The program-memory rows checked against references nobody here wrote:
// HEX files made by objcopy and srec_cat (binutils, srecord) from random
// images, and srec_cat's own conversion of the same file to a binary image
// of the program range. Replaying the rows onto an image filled with 0xFF
// (a row can only clear bits, as in flash) must give srec_cat's image.

#include "loader/hex/HexFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

namespace flashwright {
namespace {

using vantrel::test::readAll;
using vantrel::test::TempDir;
using vantrel::test::writeAll;

struct Region {
    const char* section;  // section name for the ELF that objcopy writes out
    std::uint32_t address;
    std::size_t size;
};

std::string randomBytes(std::size_t n, std::uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(gen() & 0xFFU);
    return s;
}

std::string hexAddress(std::uint32_t a)
{
    std::ostringstream s;
    s << "0x" << std::hex << a;
    return s.str();
}

void run(const std::string& command)
{
    SCOPED_TRACE(command);
    ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0);
}

// A HEX file made by srec_cat from the regions' binaries.
std::filesystem::path makeWithSrecCat(const TempDir& dir, const std::vector<Region>& regions, const std::string& options)
{
    std::string cmd = "srec_cat";
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto bin = dir / ("r" + std::to_string(i) + ".bin");
        writeAll(bin, randomBytes(regions[i].size, static_cast<std::uint32_t>(i * 7919 + regions[i].address)));
        cmd += " " + bin.string() + " -binary -offset " + hexAddress(regions[i].address);
    }
    const auto hex = dir / "srec.hex";
    cmd += " -o " + hex.string() + " -Intel " + options;
    run(cmd);
    return hex;
}

// A HEX file made by objcopy from an ELF that holds the regions as
// sections at their addresses (objcopy writes type 02 records below 1 MiB
// and type 04 records above).
std::filesystem::path makeWithObjcopy(const TempDir& dir, const std::vector<Region>& regions)
{
    const auto first = dir / "r0.bin";
    writeAll(first, randomBytes(regions[0].size, regions[0].address));
    const auto elf = dir / "image.elf";
    run("objcopy -I binary -O elf32-i386 -B i386 --change-section-address .data=" + hexAddress(regions[0].address) +
        " " + first.string() + " " + elf.string());
    std::string cmd = "objcopy";
    for (std::size_t i = 1; i < regions.size(); ++i) {
        const auto bin = dir / ("r" + std::to_string(i) + ".bin");
        writeAll(bin, randomBytes(regions[i].size, static_cast<std::uint32_t>(i * 104729 + regions[i].address)));
        const std::string s = regions[i].section;
        cmd += " --add-section " + s + "=" + bin.string() + " --set-section-flags " + s +
               "=alloc,load,contents --change-section-address " + s + "=" + hexAddress(regions[i].address);
    }
    run(cmd + " " + elf.string());
    const auto hex = dir / "objcopy.hex";
    run("objcopy -O ihex " + elf.string() + " " + hex.string());
    return hex;
}

std::string recordTypes(const std::string& hex)
{
    std::string types;
    std::istringstream in(hex);
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= 9 && line[0] == ':' && types.find(line.substr(7, 2)) == std::string::npos)
            types += line.substr(7, 2) + " ";
    return types;
}

// Replays the program-memory work file onto an image of low..high.
std::string replay(const std::filesystem::path& progmem, std::uint32_t low, std::uint32_t high)
{
    std::string image(high - low + 1, '\xFF');
    std::istringstream in(readAll(progmem));
    std::string line;
    while (std::getline(in, line)) {
        const auto row = static_cast<std::uint32_t>(std::stoul(line.substr(0, 6), nullptr, 16));
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::uint32_t a = row + i;
            if (a < low || a > high)
                continue;
            const auto b = static_cast<unsigned char>(std::stoul(line.substr(7 + 3 * i, 2), nullptr, 16));
            auto& cell = image[a - low];
            cell = static_cast<char>(static_cast<unsigned char>(cell) & b);
        }
    }
    return image;
}

std::string srecCatImage(const TempDir& dir, const std::filesystem::path& hex, std::uint32_t low, std::uint32_t high)
{
    const auto out = dir / "reference.bin";
    const std::string lo = hexAddress(low), end = hexAddress(high + 1);
    run("srec_cat " + hex.string() + " -Intel -crop " + lo + " " + end + " -fill 0xFF " + lo + " " + end +
        " -offset -" + lo + " -o " + out.string() + " -Binary");
    return readAll(out);
}

struct ReferenceCase {
    const char* name;
    bool objcopy;
    std::vector<Region> regions;
    std::string srecOptions;
    std::uint32_t low, high;
    const char* typesPresent;  // record types the file must hold for the case to mean something
};

TEST(HexReference, ProgramRowsReplayToTheImageThatSrecCatMakes)
{
    const std::vector<Region> mixed = {{".data", 0x000200, 5000},  {".above", 0x00FFF8, 300},
                                       {".uid", 0x200000, 8},      {".cfg", 0x300000, 14},
                                       {".ee", 0xF00000, 256}};
    const std::vector<ReferenceCase> cases = {
        {"objcopy, program memory only", true, {{".data", 0x000200, 31 * 1024}}, "", 0x000200, 0x007FFF, "00"},
        {"objcopy, above 64 KiB with configuration, user ID and EEPROM", true, mixed, "", 0x000200, 0x01FFFF,
         "02 04"},
        {"objcopy, program range cut inside the image", true, mixed, "", 0x000800, 0x00FFFF, "02"},
        {"srec_cat, 32-byte records", false, mixed, "", 0x000200, 0x01FFFF, "04"},
        {"srec_cat, 255-byte records", false, {{"", 0x000205, 9000}, {"", 0x012345, 777}, {"", 0x300000, 14}},
         "-obs=255", 0x000200, 0x01FFFF, "04"},
        {"srec_cat, 7-byte records", false, {{"", 0x000201, 3000}, {"", 0xF00010, 40}}, "-obs=7", 0x000200,
         0x007FFF, "04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto hex = c.objcopy ? makeWithObjcopy(dir, c.regions) : makeWithSrecCat(dir, c.regions, c.srecOptions);
        if (::testing::Test::HasFatalFailure())
            return;
        const std::string text = readAll(hex);
        const std::string_view wanted(c.typesPresent);
        for (std::size_t i = 0; i + 1 < wanted.size(); i += 3)
            ASSERT_NE(recordTypes(text).find(wanted.substr(i, 2)), std::string::npos) << recordTypes(text);

        const WorkFileNames names{"progmem.txt", "eedata.txt", "userid.txt", "config.txt"};
        const auto result = convertHexFile(hex, dir.path(), names);
        ASSERT_GT(result.result, 0) << result.check.description << result.message;

        const std::string reference = srecCatImage(dir, hex, c.low, c.high);
        ASSERT_EQ(reference.size(), c.high - c.low + 1);
        const std::string ours = replay(dir / "progmem.txt", c.low, c.high);
        if (ours != reference) {
            std::size_t i = 0;
            while (ours[i] == reference[i])
                ++i;
            FAIL() << "first difference at address " << hexAddress(c.low + static_cast<std::uint32_t>(i));
        }
    }
}

// The other memory spaces, against srec_cat's crop of the same file.
TEST(HexReference, ConfigurationUserIdAndEepromRowsMatchSrecCat)
{
    TempDir dir;
    const std::vector<Region> regions = {{".data", 0x000200, 64}, {".uid", 0x200000, 8}, {".cfg", 0x300000, 14},
                                         {".ee", 0xF00000, 1024}};
    for (bool objcopy : {true, false}) {
        SCOPED_TRACE(objcopy ? "objcopy" : "srec_cat");
        const auto hex = objcopy ? makeWithObjcopy(dir, regions) : makeWithSrecCat(dir, regions, "");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const auto result = convertHexFile(hex, dir.path(), {"progmem.txt", "eedata.txt", "userid.txt", "config.txt"});
        ASSERT_GT(result.result, 0) << result.check.description << result.message;
        struct Space {
            const char* file;
            std::uint32_t hexAddress, rowBase, size;
        };
        for (const Space& s : {Space{"userid.txt", 0x200000, 0x200000, 8}, Space{"config.txt", 0x300000, 0x300000, 14},
                               Space{"eedata.txt", 0xF00000, 0x000000, 1024}}) {
            SCOPED_TRACE(s.file);
            const std::string reference = srecCatImage(dir, hex, s.hexAddress, s.hexAddress + s.size - 1);
            EXPECT_EQ(replay(dir / s.file, s.rowBase, s.rowBase + s.size - 1), reference);
        }
    }
}

} // namespace
} // namespace flashwright
