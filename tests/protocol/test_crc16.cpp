#include "core/protocol/Crc16.h"
#include "core/protocol/DeviceProtocol.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using vantrel::protocol::crc16Modbus;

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
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    EXPECT_EQ(crc16Modbus(frame), 0);
    frame.push_back(0);
    frame.push_back(0);
    EXPECT_EQ(crc16Modbus(frame), 0);
}

TEST(DeviceProtocol, ReplyLengths)
{
    using namespace vantrel::protocol;
    EXPECT_EQ(replyPayloadLength(CMD_VERSION), 9U);
    EXPECT_EQ(replyPayloadLength(CMD_DATE_HEURE), 7U);
    EXPECT_EQ(replyPayloadLength(CMD_RESET), 8U);
    EXPECT_EQ(replyPayloadLength(CMD_LIT_EEPROM), 2U);
    EXPECT_FALSE(replyPayloadLength(0x55).has_value());
}
