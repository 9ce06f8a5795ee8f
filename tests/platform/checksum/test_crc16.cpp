/*
 * Checks crc16Modbus against known values and against the rule that a message followed by its own
 * CRC gives zero.
 */
#include "platform/checksum/Crc16.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using vantrel::platform::crc16Modbus;

TEST(Crc16Modbus, PublishedCheckValue)
{
    const std::array<std::uint8_t, 9> digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc16Modbus(digits), 0x4B37);
    EXPECT_EQ(crc16Modbus({}), 0xFFFF);
}

TEST(Crc16Modbus, MessageFollowedByItsCrcGivesZeroEvenWithTrailingZeros)
{
    std::vector<std::uint8_t> frame{0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::uint16_t crc = crc16Modbus(frame);
    EXPECT_EQ(crc, 0xF15B); // the version request goes out as ... 5B F1
    // The low byte goes first; the other order would not bring the CRC to zero.
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    EXPECT_EQ(crc16Modbus(frame), 0);
    // Zero bytes leave a CRC of zero unchanged.
    frame.push_back(0);
    frame.push_back(0);
    EXPECT_EQ(crc16Modbus(frame), 0);
}
