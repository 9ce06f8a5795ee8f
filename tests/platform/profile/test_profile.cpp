// The profile-file reader: sections and keys without regard to case,
// values whole and trimmed, the first of duplicates, comments and stray
// lines passed over, a missing file giving the default.

#include "platform/profile/ProfileFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace vantrel::platform {
namespace {

using namespace std::string_literals;

const std::string kText = "\xEF\xBB\xBF"
                          "orphan=before any section\r\n"
                          "; a comment=not a key\r\n"
                          "[Device]\r\n"
                          "  Target =  PIC18F4550,PIC18F2550   \r\n"
                          "CMDLEN=9\r\n"
                          "path=C:\\fw\\a=b.hex\r\n"
                          "empty=\r\n"
                          "no equals sign here\r\n"
                          "target=second\r\n"
                          "[ WORKFILES ]\n"
                          "progmem=a-work-file-name-that-is-much-longer-than-forty-nine-characters.txt\n"
                          "[device]\n"
                          "extra=from the second section of that name\n"
                          "[open";

TEST(ProfileFile, FindsKeysWithoutRegardToCaseAndTrimsValues)
{
    const ProfileFile f = ProfileFile::parse(kText);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
        std::size_t line;
    };
    const Case cases[] = {
        {"DEVICE", "TARGET", "PIC18F4550,PIC18F2550", 4},
        {"device", "cmdlen", "9", 5},
        {"Device", "path", "C:\\fw\\a=b.hex", 6}, // everything after the first "="
        {"Device", "empty", "", 7},
        {"WorkFiles", "PROGMEM", "a-work-file-name-that-is-much-longer-than-forty-nine-characters.txt", 11},
        {"DEVICE", "extra", "from the second section of that name", 13},
        {"Device", "orphan", std::nullopt, 0}, // keys before the first section belong to none
        {"Device", "; a comment", std::nullopt, 0},
        {"Device", "no equals sign here", std::nullopt, 0},
        {"Other", "TARGET", std::nullopt, 0},
        {"DEVICE", "TARG", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const auto v = f.find(c.section, c.key);
        // Asserted so that a value found where none is due, or the reverse, ends the test before
        // either side is dereferenced.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_EQ(v->value, *c.value);
            EXPECT_EQ(v->line, c.line);
        }
    }
    EXPECT_TRUE(f.hasSection("workfiles"));
    EXPECT_FALSE(f.hasSection("OPEN")); // a line without "]" opens no section
}

// UTF-16 text with its byte-order mark, from ASCII and Latin-1 text.
std::string utf16(std::string_view text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Each character becomes one unit of two bytes with a zero high byte, which covers code
        // points up to 0xFF. The braces build a string of exactly two characters, zero included.
        // In little-endian order 0xE9 becomes E9 00, and the reader is expected to give it back in
        // UTF-8 as C3 A9.
        out += bigEndian ? std::string{'\0', static_cast<char>(u)} : std::string{static_cast<char>(u), '\0'};
    }
    return out;
}

TEST(ProfileFile, ReadsFilesAsTheProfileServiceDoes)
{
    struct Case {
        const char* name;
        std::string text;
        const char* key;
        std::optional<std::string> value;
        std::size_t line = 0;
        const char* section = "S";
    };
    // One matching outer pair of quotes is taken off, and only then is the value cut at its first
    // NUL: "ab, NUL, cd" in quotes gives ab, whereas cutting first would leave an opening quote
    // without its partner. Texts with a NUL need the s suffix, since a plain literal would end
    // there, and are split after \0 where a digit follows, so that \0 and 1 are not read as one
    // octal escape.
    const Case cases[] = {
        {"double quotes", "[S]\r\nCMDLEN=\"9\"\r\n", "CMDLEN", "9", 2},
        {"single quotes", "[S]\r\nCMDLEN='9'\r\n", "CMDLEN", "9", 2},
        {"quotes keep what they enclose", "[S]\r\nCONFIG =  \"  a b  \"  \r\n", "CONFIG", "  a b  ", 2},
        {"only the outer pair", "[S]\r\nV=\"a\"b\"\r\n", "V", "a\"b", 2},
        {"an empty pair", "[S]\r\nV=\"\"\r\n", "V", "", 2},
        {"quotes that do not match", "[S]\r\nV=\"9'\r\n", "V", "\"9'", 2},
        {"a lone quote", "[S]\r\nV=\"\r\n", "V", "\"", 2},
        {"a quote inside", "[S]\r\nV=C:\\fw\\\"a\".hex\r\n", "V", "C:\\fw\\\"a\".hex", 2},
        {"lines ended by a lone CR", "[S]\rA=1\rB=2\r", "B", "2", 3},
        {"line ends of every kind", "[S]\r\nA=1\rB=2\nC=3", "C", "3", 4},
        {"UTF-16, little-endian", utf16("[S]\r\nPATH=caf\xE9\r\n", false), "PATH", "caf\xC3\xA9", 2},
        {"UTF-16, big-endian", utf16("[S]\rB=2\r", true), "B", "2", 2},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\nA=1\n", "A", "1", 2},
        {"a Ctrl-Z after the last value", "[S]\r\nCMDVAL=23\x1A", "CMDVAL", "23", 2},
        {"a Ctrl-Z after the last line", "[S]\r\nCMDVAL=23\r\n\x1A", "CMDVAL", "23", 2},
        {"nothing after a Ctrl-Z", "[S]\r\nA=1\r\n\x1A\r\nB=2\r\n", "B", std::nullopt},
        {"a section name runs to the last ]", "[U]]\r\nA=1\r\n", "A", "1", 2, "U]"},
        {"not to the first one", "[U]]\r\nA=1\r\n", "A", std::nullopt, 0, "U"},
        {"text after the last ]", "[S] ; the device\r\nA=1\r\n", "A", "1", 2},
        {"a [ without ] opens no section", "[S]\r\nA=1\r\n[T\r\nB=2\r\n", "B", "2", 4},
        {"nor one of that name", "[S]\r\n[T\r\nB=2\r\n", "B", std::nullopt, 0, "T"},
        {"a value ends at its first NUL", "[S]\r\nTARGET=PIC18F4550\0junk\r\nB=2\r\n"s, "TARGET", "PIC18F4550", 2},
        {"and the key after it is read", "[S]\r\nA=1\0\r\nB=2\r\n"s, "B", "2", 3},
        {"a NUL inside quotes", "[S]\r\nV=\"ab\0cd\"\r\n"s, "V", "ab", 2},
        {"a NUL first",
         "[S]\r\nV=\0"
         "9\r\n"s,
         "V", "", 2},
        {"a NUL in UTF-16",
         utf16("[S]\r\nV=9\0"
               "1\r\n"s,
               false),
         "V", "9", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed from memory, so these cases need no file on disk.
        const auto v = ProfileFile::parse(c.text).find(c.section, c.key);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_EQ(v->value, *c.value);
            EXPECT_EQ(v->line, c.line);
        }
    }
}

TEST(ProfileFile, AFolderOrADeviceIsNamedNotReadAsAnEmptyFile)
{
    vantrel::test::TempDir dir;
    std::filesystem::create_directory(dir / "Flashwright.INI");
    // Reading /dev/zero would never reach an end, so the kind of the path has to be found out
    // before its content is read.
    for (const auto& [path, why] :
         {std::pair{dir / "Flashwright.INI", std::string(": is a folder, not a file")},
          std::pair{std::filesystem::path("/dev/zero"), std::string(": is a device, not a file")}}) {
        SCOPED_TRACE(path.string());
        const ProfileLoad load = loadProfileFile(path);
        EXPECT_FALSE(load.file);
        EXPECT_EQ(load.error, path.string() + why);
    }
}

TEST(ProfileFile, ReadsTheFileAnewAndGivesTheDefaultWhenItCannotBeRead)
{
    vantrel::test::TempDir dir;
    const auto path = dir / "p.ini";
    // The file does not exist yet: readProfileString gives the caller's default without a word,
    // while loadProfileFile returns no file and an error that names it.
    EXPECT_EQ(readProfileString(path, "A", "k", "none"), "none");
    EXPECT_FALSE(loadProfileFile(path).file);
    EXPECT_NE(loadProfileFile(path).error.find("p.ini"), std::string::npos);
    vantrel::test::writeAll(path, "[A]\nk=1\n");
    EXPECT_EQ(readProfileString(path, "a", "K", "none"), "1");
    // Written again under the same name, so that a value kept from the read before would show as
    // 1.
    vantrel::test::writeAll(path, "[A]\nk=2\n");
    EXPECT_EQ(readProfileString(path, "A", "k"), "2");
    // The default also stands in for a key that is missing from a file that can be read.
    EXPECT_EQ(readProfileString(path, "A", "missing", "d"), "d");
}

} // namespace
} // namespace vantrel::platform
