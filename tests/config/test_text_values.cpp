// Numbers and Booleans read from the texts of config.xml.

#include "core/config/TextValues.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

using namespace vantrel::core::config;

TEST(TextValues, LeadingNumberReadsTheNumberAtTheStart)
{
    const std::pair<const char*, double> cases[] = {
        {"12", 12},     {" 12abc", 12}, {"1 2 3", 123}, {"\t-4.5e1x", -45}, {"2.5", 2.5},   {"1,5", 1},
        {"abc", 0},     {"", 0},        {".5", 0.5},    {"-", 0},          {"&H1F", 31},   {"&hFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15}, {"&O9", 0},   {"3D2", 300},      {"1e", 1},      {"+7", 7},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(TextValues, BooleansAreWordsOrNumbers)
{
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"true", true}, {"FALSE", false}, {" True ", true}, {"0", false}, {"1", true},
        {"-1", true},   {"0.0", false},   {"yes", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(booleanValue(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(TextValues, NumbersAreReadInTheCLocaleOrTheUsersLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(numberValue(u"1,5"), 1.5);
    EXPECT_EQ(numberValue(u" 60 "), 60);
    EXPECT_EQ(numberValue(u"1.5"), 1.5);
    EXPECT_EQ(numberValue(u"summer"), std::nullopt);
    EXPECT_EQ(numberValue(u""), std::nullopt);
    QLocale::setDefault(saved);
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
