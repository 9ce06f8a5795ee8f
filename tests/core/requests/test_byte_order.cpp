// The byte-order helpers of the device's multi-byte values.

#include "core/requests/General.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace vantrel::core {
namespace {

using ::testing::ElementsAre;

TEST(ByteOrder, LongEnOctetsAndBack)
{
    struct Case {
        std::int32_t value;
        std::array<std::uint8_t, 4> bytes;
    };
    const Case cases[] = {
        {-1, {255, 255, 255, 255}},
        {258, {2, 1, 0, 0}},
        {0x01020304, {4, 3, 2, 1}},
        {std::numeric_limits<std::int32_t>::min(), {0, 0, 0, 0x80}},
        {std::numeric_limits<std::int32_t>::max(), {255, 255, 255, 0x7F}},
        {0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(longEnOctets(c.value), c.bytes) << c.value;
        EXPECT_EQ(octetsEnLong(c.bytes), c.value) << c.value;
    }
    const std::vector<std::uint8_t> three{1, 2, 3};
    const std::vector<std::uint8_t> five{1, 2, 3, 4, 5};
    EXPECT_EQ(octetsEnLong(three), 0);
    EXPECT_EQ(octetsEnLong(five), 0);
    EXPECT_EQ(octetsEnLong({}), 0);
}

TEST(ByteOrder, MotEnOctets)
{
    struct Case {
        double value;
        int low;
        int high;
    };
    const Case cases[] = {
        {65535, 255, 255}, {-1, 255, 255}, {65536, 0, 0}, {300, 44, 1},  {0, 0, 0},
        {2, 2, 0},         {65836, 44, 0}, {-32768, 0, 128},
        {255.5, 0, 1},     // rounded once: 256, not a low byte of 0 with a high byte of 0
        {300.5, 44, 1},    // halves to even
        {-70000, -112, -1}, // out of range: negative bytes that a write refuses
    };
    for (const auto& c : cases)
        EXPECT_THAT(motEnOctets(c.value), ElementsAre(c.low, c.high)) << c.value;
}

} // namespace
} // namespace vantrel::core
