// The HEX check, the row split and the work files, on small fixtures.

#include "loader/hex/HexFile.h"
#include "loader/hex/IntelHex.h"
#include "tests/loader/hex/HexRecords.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <vector>

namespace flashwright {
namespace {

using vantrel::test::readAll;
using vantrel::test::TempDir;
using vantrel::test::writeAll;

std::string rec(std::uint16_t address, std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    return test::hexRecord(address, type, data);
}

std::vector<std::uint8_t> bytes(std::uint8_t first, std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(first + i);
    return v;
}

std::string file(std::initializer_list<std::string> lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

const std::string kEnd = test::kHexEnd;

std::string dataPath(const std::string& name)
{
    const char* root = std::getenv("VANTREL_TEST_DATA");
    return std::string(root != nullptr ? root : "tests/data") + "/loader/hex/" + name;
}

TEST(HexPad, PadsToWidthInUpperCase)
{
    EXPECT_EQ(hexPad(0x2F0, 6), "0002F0");
    EXPECT_EQ(hexPad(10, 2), "0A");
    EXPECT_EQ(hexPad(0, 2), "00");
    EXPECT_EQ(hexPad(0xABCDEF, 6), "ABCDEF");
    EXPECT_EQ(hexPad(0x1234567, 2), "1234567");
}

TEST(HexRows, RowLineFormat)
{
    const auto rows = splitHexText(file({rec(0x0200, 0, {0x12, 0xEF}), kEnd}));
    EXPECT_EQ(rows.progmem, "000200 12 EF FF FF FF FF FF FF FF FF FF FF FF FF FF FF \r\n");
    EXPECT_EQ(rows.progmem.size(), 57U);
}

struct SplitCase {
    const char* name;
    std::string hex;
    std::vector<std::uint32_t> progmemRows;
    std::size_t configLines, useridLines, eedataLines;
};

TEST(HexRows, SplitsRecordsIntoRowsAndRoutesThemByAddress)
{
    const std::vector<SplitCase> cases = {
        {"16 bytes at 0x0008 touch two rows",
         file({rec(0x0008, 0, bytes(0, 16)), kEnd}),
         {0x000000, 0x000010},
         0,
         0,
         0},
        {"16 bytes at 0x0010 fill one row", file({rec(0x0010, 0, bytes(0, 16)), kEnd}), {0x000010}, 0, 0, 0},
        {"32 bytes at 0x0000 fill two rows", file({rec(0x0000, 0, bytes(0, 32)), kEnd}), {0x000000, 0x000010}, 0, 0, 0},
        {"255 bytes at 0x0001", file({rec(0x0001, 0, bytes(0, 255)), kEnd}),
         [] {
             std::vector<std::uint32_t> v;
             for (std::uint32_t a = 0; a < 0x100; a += 16)
                 v.push_back(a);
             return v;
         }(),
         0, 0, 0},
        {"extended 0x0001", file({rec(0, 4, {0, 1}), rec(0x0000, 0, {1}), kEnd}), {0x010000}, 0, 0, 0},
        {"extended 0x001F is still program memory",
         file({rec(0, 4, {0, 0x1F}), rec(0xFFF0, 0, {1}), kEnd}),
         {0x1FFFF0},
         0,
         0,
         0},
        {"extended 0x0030 is configuration", file({rec(0, 4, {0, 0x30}), rec(0x0001, 0, {1, 2}), kEnd}), {}, 1, 0, 0},
        {"extended 0x0020 is user ID", file({rec(0, 4, {0, 0x20}), rec(0x0000, 0, {1}), kEnd}), {}, 0, 1, 0},
        {"extended 0x00F0 is EEPROM", file({rec(0, 4, {0, 0xF0}), rec(0x0000, 0, {1}), kEnd}), {}, 0, 0, 1},
        {"extended 0x0040 is dropped", file({rec(0, 4, {0, 0x40}), rec(0x0000, 0, {1}), kEnd}), {}, 0, 0, 0},
        {"extended 0x0021 is dropped", file({rec(0, 4, {0, 0x21}), rec(0x0000, 0, {1}), kEnd}), {}, 0, 0, 0},
        {"segment 0x1000 is 0x010000", file({rec(0, 2, {0x10, 0x00}), rec(0x0010, 0, {1}), kEnd}), {0x010010}, 0, 0, 0},
        {"types 03 and 05 keep the address",
         file({rec(0, 4, {0, 1}), rec(0, 3, {0, 0, 2, 0}), rec(0, 5, {0, 0, 2, 0}), rec(0x0040, 0, {1}), kEnd}),
         {0x010040},
         0,
         0,
         0},
        {"records sharing a row are not merged",
         file({rec(0x0000, 0, {1}), rec(0x0001, 0, {2}), kEnd}),
         {0x000000, 0x000000},
         0,
         0,
         0},
        {"data after the end record is not read", file({kEnd, rec(0x0000, 0, {1})}), {}, 0, 0, 0},
    };
    auto lineCount
        = [](const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(checkHexText(c.hex).code, kHexValid) << checkHexText(c.hex).description;
        const auto rows = splitHexText(c.hex);
        std::vector<std::uint32_t> got;
        for (const auto& r : rows.programRows)
            got.push_back(r.address);
        EXPECT_EQ(got, c.progmemRows);
        EXPECT_EQ(lineCount(rows.progmem), c.progmemRows.size());
        EXPECT_EQ(lineCount(rows.config), c.configLines);
        EXPECT_EQ(lineCount(rows.userid), c.useridLines);
        EXPECT_EQ(lineCount(rows.eedata), c.eedataLines);
    }
}

TEST(HexRows, StraddlingRecordIsPaddedOnBothSides)
{
    const auto rows = splitHexText(file({rec(0x0008, 0, bytes(0x10, 16)), kEnd}));
    EXPECT_EQ(rows.progmem,
              "000000 FF FF FF FF FF FF FF FF 10 11 12 13 14 15 16 17 \r\n"
              "000010 18 19 1A 1B 1C 1D 1E 1F FF FF FF FF FF FF FF FF \r\n");
    ASSERT_EQ(rows.programRows.size(), 2U);
    EXPECT_EQ(rows.programRows[0].dataMask, 0xFF00);
    EXPECT_EQ(rows.programRows[1].dataMask, 0x00FF);
}

TEST(HexRows, RoutingFixtureGivesItsFourWorkFiles)
{
    TempDir dir;
    const WorkFileNames names{"progmem.txt", "eedata.txt", "userid.txt", "config.txt"};
    const auto result = convertHexFile(dataPath("routing.hex"), dir.path(), names);
    ASSERT_EQ(result.result, 6) << result.check.description << result.message;
    EXPECT_EQ(readAll(dir / "progmem.txt"), readAll(dataPath("routing.progmem.txt")));
    EXPECT_EQ(readAll(dir / "userid.txt"), readAll(dataPath("routing.userid.txt")));
    EXPECT_EQ(readAll(dir / "config.txt"), readAll(dataPath("routing.config.txt")));
    EXPECT_EQ(readAll(dir / "eedata.txt"), readAll(dataPath("routing.eedata.txt")));
}

struct CodeCase {
    const char* name;
    std::string text;
    std::int16_t code;
    std::size_t line;
    const char* inDescription;
};

TEST(HexCheck, ReturnCodes)
{
    std::string badSum = rec(0x0000, 0, {1, 2, 3});
    badSum[badSum.size() - 1] = badSum.back() == '0' ? '1' : '0';
    const std::string good = rec(0x0000, 0, bytes(0, 16));
    const std::vector<CodeCase> cases = {
        {"valid", file({good, kEnd}), kHexValid, 0, ""},
        {"valid without a final line end", good + "\r\n" + kEnd, kHexValid, 0, ""},
        {"lower-case digits", file({":10000000000102030405060708090a0b0c0d0e0f78", ":00000001ff"}), kHexValid, 0, ""},
        {"LF line ends", good + "\n" + kEnd + "\n", kHexValid, 0, ""},
        {"lone CR line ends", good + "\r" + good + "\r" + kEnd + "\r", kHexValid, 0, ""},
        {"CR LF, LF and lone CR mixed", good + "\r\n" + good + "\n" + good + "\r" + kEnd, kHexValid, 0, ""},
        {"lines counted across mixed line ends", good + "\r" + good + "\n\r\n# comment\r" + kEnd, kHexBadLine, 4,
         "line 4"},
        {"blank and whitespace-only lines are skipped", file({"", good, " \t ", "", kEnd}), kHexValid, 0, ""},
        {"an indented record is read", file({"  \t" + good, " " + kEnd + " "}), kHexValid, 0, ""},
        {"lines after the end record are not read", file({kEnd, "# not hex", ":zz"}), kHexValid, 0, ""},
        {"a Ctrl-Z right after the end record", good + "\r\n" + kEnd + "\x1A", kHexValid, 0, ""},
        {"a Ctrl-Z on a line after it", file({good, kEnd}) + "\x1A", kHexValid, 0, ""},
        {"blanks after the end record", file({good, kEnd + " \t "}), kHexValid, 0, ""},
        {"a Ctrl-Z before the end record ends the file", file({good}) + "\x1A" + file({kEnd}), kHexNoEnd, 1,
         "end-of-file"},
        {"255 data bytes", file({rec(0x0000, 0, bytes(0, 255)), kEnd}), kHexValid, 0, ""},
        {"empty file", "", kHexEmpty, 0, "empty"},
        {"last line a data record", file({good}), kHexNoEnd, 1, "end-of-file"},
        {"only blank lines", "\r\n\r\n", kHexNoEnd, 2, "end-of-file"},
        {"a # line", file({good, "# comment", kEnd}), kHexBadLine, 2, "line 2"},
        {"an indented # line", file({good, "  # comment", kEnd}), kHexBadLine, 2, "line 2"},
        {"a changed checksum digit", file({badSum, kEnd}), kHexChecksum, 1, "checksum"},
        {"a truncated record", file({good.substr(0, good.size() - 4), kEnd}), kHexMalformed, 1, "byte count says 16"},
        {"a record longer than its count", file({good + "00", kEnd}), kHexMalformed, 1, "byte count says 16"},
        {"a record of 9 digits", file({":00000001F", kEnd}), kHexMalformed, 1, "too short"},
        {"a non-hex digit", file({":0000000G00", kEnd}), kHexMalformed, 1, "'G' at column 9"},
        {"type 04 with 3 bytes", file({rec(0, 4, {0, 1, 2}), kEnd}), kHexMalformed, 1, "must hold 2 data bytes"},
        {"type 02 with 1 byte", file({rec(0, 2, {1}), kEnd}), kHexMalformed, 1, "type 02"},
        {"type 06", file({rec(0, 6, {}), kEnd}), kHexMalformed, 1, "record type 06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = checkHexText(c.text);
        EXPECT_EQ(r.code, c.code) << r.description;
        EXPECT_EQ(r.line, c.line);
        EXPECT_NE(r.description.find(c.inDescription), std::string::npos) << r.description;
        if (c.code == kHexValid) {
            EXPECT_TRUE(r.description.empty());
        }
    }
}

TEST(HexFile, RelativePathIsTakenFromTheProgramFolderWithoutChangingTheWorkingFolder)
{
    TempDir dir;
    writeAll(dir / "fw.hex", file({rec(0x0200, 0, {0x12, 0xEF}), kEnd}));
    const auto before = std::filesystem::current_path();
    const WorkFileNames names{"p.txt", "e.txt", "u.txt", "c.txt"};
    const auto result = convertHexFile("fw.hex", dir.path(), names);
    EXPECT_EQ(result.result, 1) << result.check.description << result.message;
    EXPECT_EQ(std::filesystem::current_path(), before);
    for (const char* n : {"p.txt", "e.txt", "u.txt", "c.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;
    EXPECT_EQ(checkHexFile("fw.hex", dir.path()).code, kHexValid);
}

TEST(HexFile, OnlyARegularFileOfBoundedSizeIsRead)
{
    TempDir dir;
    writeAll(dir / "fw.hex", file({rec(0x0200, 0, {0x12, 0xEF}), kEnd}));
    std::filesystem::create_symlink(dir / "fw.hex", dir / "link.hex");
    ASSERT_EQ(::mkfifo((dir / "fifo.hex").c_str(), 0600), 0);
    {
        std::ofstream big(dir / "big.hex", std::ios::binary);
    }
    std::filesystem::resize_file(dir / "big.hex", kMaxHexFileSize + 1); // sparse: nothing is written
    struct Case {
        std::filesystem::path path;
        std::int16_t code;
        std::string inDescription;
    };
    const Case cases[] = {
        {dir / "link.hex", kHexValid, ""},
        {dir / "absent.hex", kHexUnreadable, (dir / "absent.hex").string() + ": No such file or directory"},
        {dir.path(), kHexUnreadable, dir.path().string() + ": is a folder, not a file"},
        {dir / "fifo.hex", kHexUnreadable, ": is a FIFO, not a file"},       // never waits for a writer
        {"/dev/zero", kHexUnreadable, "/dev/zero: is a device, not a file"}, // never read without end
        {dir / "big.hex", kHexUnreadable, std::to_string(kMaxHexFileSize + 1) + " bytes, more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto r = checkHexFile(c.path, {});
        EXPECT_EQ(r.code, c.code) << r.description;
        EXPECT_NE(r.description.find(c.inDescription), std::string::npos) << r.description;
    }
}

TEST(HexFile, RefusedFileTouchesNoWorkFile)
{
    TempDir dir;
    writeAll(dir / "p.txt", "previous");
    writeAll(dir / "bad.hex", file({rec(0x0000, 0, {1}).substr(0, 9), kEnd}));
    const auto result = convertHexFile(dir / "bad.hex", dir.path(), {"p.txt", "e.txt", "u.txt", "c.txt"});
    EXPECT_EQ(result.result, kHexMalformed);
    EXPECT_FALSE(result.runtimeFailure);
    EXPECT_EQ(readAll(dir / "p.txt"), "previous");
    EXPECT_FALSE(std::filesystem::exists(dir / "e.txt"));
}

TEST(HexFile, ProgramWorkFileOfManyRowsIsWrittenWholeAndInRecordOrder)
{
    // More rows than are written at once, records straddling rows, and a
    // row given twice: the file holds exactly the lines of the split.
    std::vector<std::string> lines;
    for (std::uint32_t i = 0; i < 1500; ++i)
        lines.push_back(rec(static_cast<std::uint16_t>(0x0208 + 16 * i), 0, bytes(static_cast<std::uint8_t>(i), 16)));
    lines.push_back(rec(0x0208, 0, {0x12}));
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    text += kEnd + "\r\n";
    TempDir dir;
    const auto result = convertHexText(text, dir.path(), {"p.txt", "e.txt", "u.txt", "c.txt"});
    ASSERT_EQ(result.result, 3001);
    const auto split = splitHexText(text);
    EXPECT_EQ(split.programRows.size(), 3001U);
    EXPECT_EQ(readAll(dir / "p.txt"), split.progmem);
    EXPECT_EQ(readAll(dir / "p.txt").substr(3000 * 57), "000200 FF FF FF FF FF FF FF FF 12 FF FF FF FF FF FF FF \r\n");
}

TEST(HexFile, OnlyConfigurationDataGivesNoProgramRow)
{
    TempDir dir;
    const auto result = convertHexText(file({rec(0, 4, {0, 0x30}), rec(0x0002, 0, {0x0D, 0x0F}), kEnd}), dir.path(),
                                       {"p.txt", "e.txt", "u.txt", "c.txt"});
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(readAll(dir / "p.txt"), "");
    EXPECT_EQ(readAll(dir / "c.txt"), "300000 FF FF 0D 0F FF FF FF FF FF FF FF FF FF FF FF FF \r\n");
}

TEST(HexFile, WorkFileThatCannotBeCreatedIsARuntimeFailureWithItsStep)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "u.txt"); // a folder where the user-ID file goes
    const auto result
        = convertHexText(file({rec(0x0200, 0, {1}), kEnd}), dir.path(), {"p.txt", "e.txt", "u.txt", "c.txt"});
    EXPECT_EQ(result.result, -1);
    EXPECT_TRUE(result.runtimeFailure);
    EXPECT_EQ(result.message, "ERR 21/5 (Is a directory)");
    EXPECT_TRUE(std::filesystem::exists(dir / "e.txt"));  // created before the failure
    EXPECT_FALSE(std::filesystem::exists(dir / "c.txt")); // never reached
}

} // namespace
} // namespace flashwright
