// Numbers read from text: the loader's decimal and hexadecimal fields, and
// the simulator's whole and fractional numbers.

#include "platform/text/TextNumbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel::text {
namespace {

// The ends of the 64-bit range are what numericValue gives for numbers too long to fit: it clamps
// them instead of refusing them.
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();

TEST(TextNumbers, NumericValueRoundsHalvesToEvenAndAllowsBlanksAround)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.51 is past the tie
    // and gives 3. Digits may be absent on one side of the point but not on both. Spaces and tabs
    // around the number are skipped; a newline is not.
    const Case cases[] = {
        {"12", 12},
        {" \t12 ", 12},
        {"+7", 7},
        {"-3", -3},
        {"2.5", 2},
        {"3.5", 4},
        {"2.51", 3},
        {"2.50", 2},
        {"2.4", 2},
        {".5", 0},
        {"5.", 5},
        {"-0.4", 0},
        {"99999999999999999999", kMax},
        {"-99999999999999999999", kMin},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextNumbers, NumericInRangeRefusesValuesOutside)
{
    EXPECT_EQ(numericInRange("255", 0, 255), 255);
    // Rounding comes before the range check: 254.6 becomes 255, which is still inside.
    EXPECT_EQ(numericInRange("254.6", 0, 255), 255);
    EXPECT_EQ(numericInRange("256", 0, 255), std::nullopt);
    EXPECT_EQ(numericInRange("-1", 0, 255), std::nullopt);
    // The text clamps to kMax, so an upper bound of kMax - 1 is needed to see it refused.
    EXPECT_EQ(numericInRange("99999999999999999999", 0, kMax - 1), std::nullopt);
    EXPECT_EQ(numericInRange("x", 0, 255), std::nullopt);
}

TEST(TextNumbers, HexadecimalValueTakesOneToEightDigitsWithoutPrefix)
{
    EXPECT_EQ(hexadecimalValue("FF"), 255U);
    EXPECT_EQ(hexadecimalValue(" 1a\t"), 26U);
    EXPECT_EQ(hexadecimalValue("FFFFFFFF"), 0xFFFFFFFFU);
    // Nine digits, 2^32, one more than 32 bits can hold.
    EXPECT_EQ(hexadecimalValue("100000000"), std::nullopt);
    EXPECT_EQ(hexadecimalValue(""), std::nullopt);
    EXPECT_EQ(hexadecimalValue("0x10"), std::nullopt);
    EXPECT_EQ(hexadecimalValue("G"), std::nullopt);
}

TEST(TextNumbers, ParseUnsignedTakesDecimalOrHexadecimalUpToMax)
{
    EXPECT_EQ(parseUnsigned("255", 255), 255U);
    EXPECT_EQ(parseUnsigned("256", 255), std::nullopt);
    EXPECT_EQ(parseUnsigned("0x1F", 255), 31U);
    // Prefix and digits may be in either case: 1 * 16 + 15 = 31.
    EXPECT_EQ(parseUnsigned("0X1f", 255), 31U);
    EXPECT_EQ(parseUnsigned("0", 255), 0U);
    EXPECT_EQ(parseUnsigned("0x", 255), std::nullopt);
    EXPECT_EQ(parseUnsigned("", 255), std::nullopt);
    // Unlike numericValue, blanks are not skipped here.
    EXPECT_EQ(parseUnsigned(" 1", 255), std::nullopt);
    EXPECT_EQ(parseUnsigned("-1", 255), std::nullopt);
    EXPECT_EQ(parseUnsigned("12a", 255), std::nullopt);
}

TEST(TextNumbers, ParseSigned32TakesAWholeDecimalNumber)
{
    EXPECT_EQ(parseSigned32("-5"), -5);
    EXPECT_EQ(parseSigned32("2147483647"), std::numeric_limits<std::int32_t>::max());
    // One above the 32-bit maximum is refused, not clamped as numericValue would do.
    EXPECT_EQ(parseSigned32("2147483648"), std::nullopt);
    EXPECT_EQ(parseSigned32("+5"), std::nullopt);
    EXPECT_EQ(parseSigned32("1.5"), std::nullopt);
    EXPECT_EQ(parseSigned32(""), std::nullopt);
}

TEST(TextNumbers, ParseDoubleTakesAPointWhateverTheLocale)
{
    // 1.5 and -0.25 have exact binary forms, so comparing with EXPECT_EQ is sound.
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    EXPECT_EQ(parseDouble("-0.25"), -0.25);
    EXPECT_EQ(parseDouble("2"), 2.0);
    // The whole text must be used up; reading does not stop at the comma and return 1.
    EXPECT_EQ(parseDouble("1,5"), std::nullopt);
    EXPECT_EQ(parseDouble(""), std::nullopt);
    EXPECT_EQ(parseDouble("abc"), std::nullopt);
}

} // namespace
} // namespace vantrel::text
