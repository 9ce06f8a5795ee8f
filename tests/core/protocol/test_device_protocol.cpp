#include "core/protocol/DeviceProtocol.h"

#include <gtest/gtest.h>

TEST(DeviceProtocol, ReplyLengths)
{
    using namespace vantrel::protocol;
    EXPECT_EQ(replyPayloadLength(CMD_VERSION), 9U);
    EXPECT_EQ(replyPayloadLength(CMD_DATE_HEURE), 7U);
    EXPECT_EQ(replyPayloadLength(CMD_RESET), 8U);
    EXPECT_EQ(replyPayloadLength(CMD_LIT_EEPROM), 2U);
    EXPECT_FALSE(replyPayloadLength(0x55).has_value());
}
