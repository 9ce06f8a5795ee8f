// The simulated boot loader's flash model and fault texts.

#include "platform/bootlink/UsbBootLink.h"
#include "simulator/bootloader/BootLoaderCore.h"
#include "tests/simulator/bootloader/SimulatedDevice.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace vantrel::sim {
namespace {

using namespace vantrel::platform;

// Checks erase, write and protection rules of the simulated flash by sending boot requests over a
// USB link and then looking straight into the core's memory. The fixture brings a default device
// into its boot loader and keeps one open handle, which its erase() and write() helpers use. The
// tests for other parts build their own device, because row size, block size, flash size and
// device ID follow from the part chosen in the setup. The last tests count saves of the state
// files and take fault texts through parser and formatter.
class SimBootLoaderTest : public ::testing::Test {
protected:
    flashwright::test::SimulatedDevice sim;
    UsbBootLink link{*sim.usb};
    // The comma operator puts the device into its boot loader before the handle is opened. The
    // initialiser uses sim and link, so h must be declared after both.
    std::int32_t h = (sim.enterBootLoader(), link.openPIC(1, 0, 150));

    // Splits the address low byte first: 0x0230 becomes 30 02 00. Returns 5, the length of the
    // reply, or the refusal code.
    std::int16_t erase(std::uint32_t address)
    {
        BootPacket p{3, 1, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8U),
                     static_cast<std::uint8_t>(address >> 16U)};
        return link.sendGetPacket(h, p, 5, 255, 5);
    }
    // Returns the number of bytes written or the refusal code. The count travels in one byte, so
    // data must stay below 256 bytes.
    std::int16_t write(std::uint32_t address, std::vector<std::uint8_t> data)
    {
        return link.writePIC(h, BootRecord{2, static_cast<std::uint8_t>(data.size()), address, 32, 1}, data);
    }
};

TEST_F(SimBootLoaderTest, EraseSetsTheWholeBlockThatHoldsTheAddress)
{
    EXPECT_EQ(erase(0x0230), 5); // inside the block 0x0200-0x023F
    const auto& f = sim.core().flash();
    EXPECT_TRUE(std::all_of(f.begin() + 0x200, f.begin() + 0x240, [](auto b) { return b == 0xFF; }));
    // The next block still holds data, so the erase stopped after 64 bytes. The application counts
    // as absent although only its first block is gone.
    EXPECT_NE(f[0x240], 0xFF);
    EXPECT_FALSE(sim.core().applicationPresent());
    EXPECT_EQ(erase(0x8000), bootRefusal(BootReplyStatus::BadArgument)); // beyond the flash
}

TEST_F(SimBootLoaderTest, WriteCanOnlyClearBits)
{
    ASSERT_EQ(erase(0x1000), 5);
    EXPECT_EQ(write(0x1000, {0x0F, 0xFF}), 2);
    // The cell keeps the bits common to both writes: 0x0F and 0xF0 give 0x00. That is not the
    // requested 0xF0, so the write is reported as failed.
    EXPECT_EQ(write(0x1000, {0xF0, 0xFF}), bootRefusal(BootReplyStatus::WriteFailed));
    EXPECT_EQ(sim.core().flash()[0x1000], 0x00); // what the cell really holds now
    // Rows padded with 0xFF that share bytes leave each other's data alone.
    EXPECT_EQ(write(0x1010, {0x12, 0xFF}), 2);
    EXPECT_EQ(write(0x1010, {0xFF, 0x34}), 2);
    EXPECT_EQ(sim.core().flash()[0x1010], 0x12);
    EXPECT_EQ(sim.core().flash()[0x1011], 0x34);
}

TEST_F(SimBootLoaderTest, WriteStaysInTheFlashAndOutOfTheBootBlock)
{
    ASSERT_EQ(erase(0x7FC0), 5);
    // 0x7FF0 plus 32 bytes ends at 0x8010, past the flash end at 0x8000. The 16 bytes that would
    // fit are not programmed either.
    EXPECT_EQ(write(0x7FF0, std::vector<std::uint8_t>(32, 0)), bootRefusal(BootReplyStatus::BadArgument));
    EXPECT_EQ(sim.core().flash()[0x7FF0], 0xFF) << "nothing of a refused write is programmed";
    EXPECT_EQ(write(0x0100, std::vector<std::uint8_t>(16, 0)), bootRefusal(BootReplyStatus::Protected));
    // Only the write to 0x0100 counts as an attempt on the boot block; the one past the end was
    // refused for its range.
    EXPECT_EQ(sim.core().protectedAttempts().size(), 1U);
    EXPECT_EQ(link.writePIC(h, BootRecord{2, 1, 0x1000, 32, 0}, std::vector<std::uint8_t>{0}),
              bootRefusal(BootReplyStatus::BadArgument)); // no bytes per address
    EXPECT_EQ(link.writePIC(h, BootRecord{9, 1, 0x1000, 32, 1}, std::vector<std::uint8_t>{0}),
              bootRefusal(BootReplyStatus::UnknownCommand));
}

TEST_F(SimBootLoaderTest, DamagedRequestsAreIgnored)
{
    // The frame is well formed until one bit of its last byte is flipped. It goes to the core
    // directly, so no link can repeat the request.
    auto frame = encodeBootRequest(0, BootFrameCommand::Packet, std::vector<std::uint8_t>{6, 1, 0, 0, 0x30});
    frame.back() ^= 1;
    EXPECT_FALSE(sim.core().handle(frame).reply);
    EXPECT_FALSE(sim.core().handle(std::vector<std::uint8_t>(16, 0)).reply); // a device request
}

// Devices that carry other parts: their own rows, erase blocks, flash size
// and device ID; and the state files.

TEST(OtherPart, AWriteIsProgrammedInAsManyRowsOfThePartAsItCovers)
{
    // PIC18F452: 8-byte rows. A 16-byte write, two rows, lands whole.
    DeviceSetup s;
    s.bootload.part = "PIC18F452";
    flashwright::test::SimulatedDevice sim(s);
    sim.enterBootLoader();
    UsbBootLink link(*sim.usb);
    const auto h = link.openPIC(1, 0, 150);
    EXPECT_EQ(sim.core().part().writeRow, 8U);
    BootPacket erase{3, 1, 0x00, 0x10, 0x00};
    ASSERT_EQ(link.sendGetPacket(h, erase, 5, 255, 5), 5);
    std::vector<std::uint8_t> row(16);
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<std::uint8_t>(0xA0 + i);
    EXPECT_EQ(link.writePIC(h, BootRecord{2, 16, 0x1004, 8, 1}, row), 16); // three rows: 0x1000, 0x1008, 0x1010
    const auto& f = sim.core().flash();
    EXPECT_TRUE(std::equal(row.begin(), row.end(), f.begin() + 0x1004));
    // The data covers 0x1004 to 0x1013. The bytes on either side share rows with it and must stay
    // erased.
    EXPECT_EQ(f[0x1003], 0xFF);
    EXPECT_EQ(f[0x1014], 0xFF);
    std::array<std::uint8_t, 2> id{};
    ASSERT_EQ(link.readPIC(h, BootRecord{1, 2, 0x3FFFFE, 1, 1}, id), 2);
    // The ID is read low byte first: 0x27 and 0x04 give 0x0427.
    EXPECT_EQ(id[1] * 256 + id[0], 0x0427); // PIC18F452, revision 7
}

TEST(OtherPart, FlashAbove64KiBOnAPartThatHasIt)
{
    // PIC18F67K22: 128 KiB in 128-byte erase blocks and write rows.
    DeviceSetup s;
    s.bootload.part = "pic18f67k22"; // names are compared without regard to case
    vantrel::test::TempDir state;
    {
        flashwright::test::SimulatedDevice sim(s, state.path());
        sim.enterBootLoader();
        UsbBootLink link(*sim.usb);
        const auto h = link.openPIC(1, 0, 150);
        BootPacket erase{3, 1, 0x40, 0xFF, 0x01}; // 0x01FF40: the block 0x01FF00-0x01FF7F
        ASSERT_EQ(link.sendGetPacket(h, erase, 5, 255, 5), 5);
        const auto& f = sim.core().flash();
        EXPECT_TRUE(std::all_of(f.begin() + 0x1FF00, f.begin() + 0x1FF80, [](auto b) { return b == 0xFF; }));
        const std::vector<std::uint8_t> data{1, 2, 3, 4};
        // Two bytes go to 0x1FF7E and 0x1FF7F, the other two to the row at 0x1FF80.
        EXPECT_EQ(link.writePIC(h, BootRecord{2, 4, 0x1FF7E, 128, 1}, data), 4); // ends in the next, unerased row
        std::array<std::uint8_t, 4> back{};
        // Reading starts two bytes before the write, so back[2] is the byte at 0x1FF7E.
        ASSERT_EQ(link.readPIC(h, BootRecord{1, 4, 0x1FF7C, 1, 1}, back), 4);
        EXPECT_EQ(back[2], 1);
        EXPECT_EQ(back[3], 2);
        // 0x20000 is 128 KiB, the first address after the flash. If the address were cut to 16
        // bits it would become 0.
        EXPECT_EQ(link.writePIC(h, BootRecord{2, 4, 0x20000, 128, 1}, data),
                  bootRefusal(BootReplyStatus::BadArgument)); // beyond the flash
        std::array<std::uint8_t, 2> id{};
        ASSERT_EQ(link.readPIC(h, BootRecord{1, 2, 0x3FFFFE, 1, 1}, id), 2);
        EXPECT_EQ(id[1] * 256 + id[0], 0x5187);
    }
    EXPECT_EQ(std::filesystem::file_size(state / "1/flash.bin"), 0x20000U);
}

TEST(OtherPart, StateFilesAreSavedOncePerOperation)
{
    vantrel::test::TempDir state;
    flashwright::test::SimulatedDevice sim({}, state.path());
    sim.enterBootLoader();
    UsbBootLink link(*sim.usb);
    auto h = link.openPIC(1, 0, 150);
    // Saves are counted from here, so those made while entering the boot loader do not matter.
    const unsigned before = sim.core().saves();
    // 0x1000 bytes in steps of 64 make 64 erases; the low address byte is filled in separately
    // below.
    for (std::uint32_t a = 0x1000; a < 0x2000; a += 64) {
        BootPacket erase{3, 1, 0, static_cast<std::uint8_t>(a >> 8U), 0};
        erase[2] = static_cast<std::uint8_t>(a);
        ASSERT_EQ(link.sendGetPacket(h, erase, 5, 255, 5), 5);
    }
    const std::vector<std::uint8_t> row(16, 0x3C);
    for (std::uint32_t a = 0x1000; a < 0x1400; a += 16)
        ASSERT_EQ(link.writePIC(h, BootRecord{2, 16, a, 32, 1}, row), 16);
    // 64 erase packets and 64 rows: the flash was saved once, when the
    // writes began; the writes are saved when the connection closes.
    EXPECT_EQ(sim.core().saves() - before, 1U);
    // The file still shows the erased state, because the rows written since are held in memory
    // until the handle is closed.
    EXPECT_EQ(vantrel::test::readAll(state / "1/flash.bin")[0x1000], '\xFF');
    link.closePIC(h);
    EXPECT_EQ(sim.core().saves() - before, 2U);
    EXPECT_EQ(vantrel::test::readAll(state / "1/flash.bin")[0x13F0], '\x3C');
    // A configuration byte, then a read: one save of config.bin.
    h = link.openPIC(1, 0, 150);
    BootPacket config{7, 1, 0x02, 0x00, 0x30, 0x0D};
    ASSERT_EQ(link.sendGetPacket(h, config, 6, 255, 1), 6);
    std::array<std::uint8_t, 2> id{};
    ASSERT_EQ(link.readPIC(h, BootRecord{1, 2, 0x3FFFFE, 1, 1}, id), 2);
    // The read ends the run of configuration writes, which brings the third save without closing
    // the handle.
    EXPECT_EQ(sim.core().saves() - before, 3U);
    EXPECT_EQ(vantrel::test::readAll(state / "1/config.bin")[2], '\x0D');
}

TEST(BootFaultText, ParsesAndFormats)
{
    std::string error;
    const auto f = parseBootFault("write,at=5,times=2,addr=0x7FF0,effect=bad-crc", error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(*f, (BootFault{BootOperation::Write, 5, 2, 0x7FF0, BootFaultEffect::BadCrc}));
    // Formatting and parsing again must give an equal fault, so no field may be lost in the text.
    EXPECT_EQ(parseBootFault(formatBootFault(*f), error), f);
    // The defaults are the first matching operation, one time, at no particular address, with a
    // refusal.
    EXPECT_EQ(parseBootFault("config", error),
              (BootFault{BootOperation::ConfigWrite, 1, 1, std::nullopt, BootFaultEffect::Refuse}));
    for (const char* bad : {"", "flash", "erase,at=0", "erase,at=x", "erase,when=1", "erase,effect=boom"}) {
        // Emptied each time, so that a message left by the previous text cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(parseBootFault(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace
} // namespace vantrel::sim
