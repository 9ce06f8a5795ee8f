// The profile-file reader: sections and keys without regard to case,
// values whole and trimmed, the first of duplicates, comments and stray
// lines passed over, a missing file giving the default.

#include "platform/profile/ProfileFile.h"
#include "tests/loader/TempDir.h"

#include <gtest/gtest.h>

namespace vantrel::platform {
namespace {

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
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_EQ(v->value, *c.value);
            EXPECT_EQ(v->line, c.line);
        }
    }
    EXPECT_TRUE(f.hasSection("workfiles"));
    EXPECT_TRUE(f.hasSection("OPEN")); // a section line without its "]"
}

TEST(ProfileFile, ReadsTheFileAnewAndGivesTheDefaultWhenItCannotBeRead)
{
    flashwright::test::TempDir dir;
    const auto path = dir / "p.ini";
    EXPECT_EQ(readProfileString(path, "A", "k", "none"), "none");
    EXPECT_FALSE(loadProfileFile(path).file);
    EXPECT_NE(loadProfileFile(path).error.find("p.ini"), std::string::npos);
    flashwright::test::writeAll(path, "[A]\nk=1\n");
    EXPECT_EQ(readProfileString(path, "a", "K", "none"), "1");
    flashwright::test::writeAll(path, "[A]\nk=2\n");
    EXPECT_EQ(readProfileString(path, "A", "k"), "2");
    EXPECT_EQ(readProfileString(path, "A", "missing", "d"), "d");
}

} // namespace
} // namespace vantrel::platform
