// The simulated boot loader's flash model and fault texts.

#include "platform/bootlink/UsbBootLink.h"
#include "simulator/bootloader/BootLoaderCore.h"
#include "tests/loader/SimulatedDevice.h"

#include <gtest/gtest.h>

namespace vantrel::sim {
namespace {

using namespace vantrel::platform;

class SimBootLoaderTest : public ::testing::Test {
protected:
    flashwright::test::SimulatedDevice sim;
    UsbBootLink link{*sim.usb};
    std::int32_t h = (sim.enterBootLoader(), link.openPIC(1, 0, 150));

    std::int16_t erase(std::uint32_t address)
    {
        BootPacket p{3, 1, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8U),
                     static_cast<std::uint8_t>(address >> 16U)};
        return link.sendGetPacket(h, p, 5, 255, 5);
    }
    std::int16_t write(std::uint32_t address, std::vector<std::uint8_t> data)
    {
        return link.writePIC(h, BootRecord{2, static_cast<std::uint8_t>(data.size()), address, 32, 1}, data);
    }
};

TEST_F(SimBootLoaderTest, EraseSetsTheWholeBlockThatHoldsTheAddress)
{
    EXPECT_EQ(erase(0x0230), 5);  // inside the block 0x0200-0x023F
    const auto& f = sim.core().flash();
    EXPECT_TRUE(std::all_of(f.begin() + 0x200, f.begin() + 0x240, [](auto b) { return b == 0xFF; }));
    EXPECT_NE(f[0x240], 0xFF);
    EXPECT_FALSE(sim.core().applicationPresent());
    EXPECT_EQ(erase(0x8000), bootRefusal(BootReplyStatus::BadArgument));  // beyond the flash
}

TEST_F(SimBootLoaderTest, WriteCanOnlyClearBits)
{
    ASSERT_EQ(erase(0x1000), 5);
    EXPECT_EQ(write(0x1000, {0x0F, 0xFF}), 2);
    EXPECT_EQ(write(0x1000, {0xF0, 0xFF}), bootRefusal(BootReplyStatus::WriteFailed));
    EXPECT_EQ(sim.core().flash()[0x1000], 0x00);  // what the cell really holds now
    // Rows padded with 0xFF that share bytes leave each other's data alone.
    EXPECT_EQ(write(0x1010, {0x12, 0xFF}), 2);
    EXPECT_EQ(write(0x1010, {0xFF, 0x34}), 2);
    EXPECT_EQ(sim.core().flash()[0x1010], 0x12);
    EXPECT_EQ(sim.core().flash()[0x1011], 0x34);
}

TEST_F(SimBootLoaderTest, WriteStaysInTheFlashAndOutOfTheBootBlock)
{
    ASSERT_EQ(erase(0x7FC0), 5);
    EXPECT_EQ(write(0x7FF0, std::vector<std::uint8_t>(32, 0)), bootRefusal(BootReplyStatus::BadArgument));
    EXPECT_EQ(sim.core().flash()[0x7FF0], 0xFF) << "nothing of a refused write is programmed";
    EXPECT_EQ(write(0x0100, std::vector<std::uint8_t>(16, 0)), bootRefusal(BootReplyStatus::Protected));
    EXPECT_EQ(sim.core().protectedAttempts().size(), 1U);
    EXPECT_EQ(link.writePIC(h, BootRecord{2, 1, 0x1000, 32, 0}, std::vector<std::uint8_t>{0}),
              bootRefusal(BootReplyStatus::BadArgument));  // no bytes per address
    EXPECT_EQ(link.writePIC(h, BootRecord{9, 1, 0x1000, 32, 1}, std::vector<std::uint8_t>{0}),
              bootRefusal(BootReplyStatus::UnknownCommand));
}

TEST_F(SimBootLoaderTest, DamagedRequestsAreIgnored)
{
    auto frame = encodeBootRequest(0, BootFrameCommand::Packet, std::vector<std::uint8_t>{6, 1, 0, 0, 0x30});
    frame.back() ^= 1;
    EXPECT_FALSE(sim.core().handle(frame).reply);
    EXPECT_FALSE(sim.core().handle(std::vector<std::uint8_t>(16, 0)).reply);  // a device request
}

TEST(BootFaultText, ParsesAndFormats)
{
    std::string error;
    const auto f = parseBootFault("write,at=5,times=2,addr=0x7FF0,effect=bad-crc", error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(*f, (BootFault{BootOperation::Write, 5, 2, 0x7FF0, BootFaultEffect::BadCrc}));
    EXPECT_EQ(parseBootFault(formatBootFault(*f), error), f);
    EXPECT_EQ(parseBootFault("config", error), (BootFault{BootOperation::ConfigWrite, 1, 1, std::nullopt,
                                                          BootFaultEffect::Refuse}));
    for (const char* bad : {"", "flash", "erase,at=0", "erase,at=x", "erase,when=1", "erase,effect=boom"}) {
        error.clear();
        EXPECT_FALSE(parseBootFault(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace
} // namespace vantrel::sim
