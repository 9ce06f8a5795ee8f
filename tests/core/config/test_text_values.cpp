// Numbers and Booleans read from the texts of config.xml, and numbers
// written for it.

#include "core/config/TextValues.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using namespace vantrel::core::config;

namespace {

// Puts the C library's number formatting in a locale with a decimal comma,
// as QCoreApplication does on a French or German desktop (it applies the
// user's locale with setlocale), and back to "C" at the end. Locales
// generated for the tests (VANTREL_TEST_LOCALES) are tried after the
// system's.
class CommaDecimalCLocale {
public:
    CommaDecimalCLocale()
    {
        for (int round = 0; round < 2 && !active_; ++round) {
#ifdef VANTREL_TEST_LOCALES
            if (round == 1)
                setenv("LOCPATH", VANTREL_TEST_LOCALES, 1);
#else
            if (round == 1)
                break;
#endif
            for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR", "de_DE"}) {
                if (std::setlocale(LC_NUMERIC, name) != nullptr
                    && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                    active_ = true;
                    break;
                }
            }
        }
    }
    ~CommaDecimalCLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    CommaDecimalCLocale(const CommaDecimalCLocale&) = delete;
    CommaDecimalCLocale& operator=(const CommaDecimalCLocale&) = delete;

    [[nodiscard]] bool active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace

TEST(TextValues, LeadingNumberReadsTheNumberAtTheStart)
{
    const std::pair<const char*, double> cases[] = {
        {"12", 12},         {" 12abc", 12}, {"1 2 3", 123}, {"\t-4.5e1x", -45}, {"2.5", 2.5}, {"1,5", 1},
        {"abc", 0},         {"", 0},        {".5", 0.5},    {"-", 0},           {"&H1F", 31}, {"&hFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15},   {"&O9", 0},     {"3D2", 300},       {"1e", 1},    {"+7", 7},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(TextValues, LeadingNumberKeepsItsFullStopWhateverTheProcessLocale)
{
    const CommaDecimalCLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    const std::pair<const char*, double> cases[] = {
        {" 4.16", 4.16}, {"-0.001", -0.001}, {"2.5E-1", 0.25}, {"1,5", 1}, {"+7.5", 7.5}, {"1e999", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(TextValues, BooleansAreWordsOrNumbers)
{
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"true", true}, {"FALSE", false}, {" True ", true},      {"0", false},       {"1", true},
        {"-1", true},   {"0.0", false},   {"yes", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(booleanValue(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(TextValues, NumbersAreReadInTheCFormOnlyWhateverTheUsersLocale)
{
    const std::pair<const char16_t*, std::optional<double>> cases[] = {
        {u"1.5", 1.5},
        {u" 60 ", 60},
        {u"-2", -2},
        {u"+3", 3},
        {u"3e4", 30000},
        {u"2.5E-1", 0.25},
        {u"0", 0},
        {u"1500", 1500},
        {u"1,500", std::nullopt}, // a group separator: not 1500
        {u"1,5", std::nullopt},   // a decimal comma: not 1.5
        {u"1 500", std::nullopt},
        {u"1.500,5", std::nullopt},
        {u"summer", std::nullopt},
        {u"", std::nullopt},
        {u"  ", std::nullopt},
        {u"1.5x", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
        {u"1e999", std::nullopt},
    };
    const QLocale saved;
    // The user's locale changes nothing, be it one with a decimal comma or
    // one whose group separator is the comma.
    for (const QLocale& user :
         {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(user);
        for (const auto& [text, expected] : cases) {
            const QString shown = QString::fromUtf16(text);
            EXPECT_EQ(numberValue(shown), expected) << shown.toStdString() << " in " << user.name().toStdString();
        }
    }
    QLocale::setDefault(saved);
}

// What the reading form of config.xml and program files names: an
// upper-case E, and texts that read back to the value written.
TEST(TextValues, NumbersAreWrittenWithAnUpperCaseExponentAndReadBack)
{
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        double value;
        const char* text;
        double readBack;
    };
    const Case cases[] = {
        {4, "4", 4},
        {4.16, "4.16", 4.16},
        {-0.5, "-0.5", -0.5},
        {0, "0", 0},
        {1e20, "1E+20", 1e20},
        {1e-20, "1E-20", 1e-20},
        {-2.5e-7, "-2.5E-07", -2.5e-7},
        {6.02214076e23, "6.02214076E+23", 6.02214076e23},
        {123456789012345, "123456789012345", 123456789012345},
        {1e15, "1E+15", 1e15},
        {1.0 / 3.0, "0.333333333333333", 0.333333333333333}, // 15 significant digits
        {1e-300, "1E-300", 1e-300},
        {5e-324, "4.94065645841247E-324", 5e-324}, // the smallest double
        {-1e308, "-1E+308", -1e308},
        {1.79769313486231e308, "1.79769313486231E+308", 1.79769313486231e308},
        // Its 15 digits would round to 1.79769313486232E+308, beyond every
        // double: the largest 15-digit number below it is written instead.
        {largest, "1.79769313486231E+308", 1.79769313486231e308},
        {-largest, "-1.79769313486231E+308", -1.79769313486231e308},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // the user's locale changes nothing
    for (const Case& c : cases) {
        const QString text = numberToText(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.value;
        EXPECT_EQ(leadingNumber(text), c.readBack) << c.text;
        EXPECT_EQ(numberValue(text), c.readBack) << c.text;
    }
    QLocale::setDefault(saved);
    EXPECT_EQ(numberToText(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(numberToText(-0.0), "0");
}

TEST(TextValues, RoundingGoesToTheEvenNeighbour)
{
    EXPECT_EQ(roundToInt32(0.5), 0);
    EXPECT_EQ(roundToInt32(1.5), 2);
    EXPECT_EQ(roundToInt32(2.5), 2);
    EXPECT_EQ(roundToInt32(-2.5), -2);
    EXPECT_EQ(roundToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(roundToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(roundToInt32(std::nan("")), std::nullopt);
}
