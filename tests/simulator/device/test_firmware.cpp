// The running firmware: every command of the request set answered byte for
// byte, requests it must ignore, the old firmware, restarts and counters.

#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "tests/simulator/SimTestSupport.h"

#include <gtest/gtest.h>

namespace vantrel::sim::test {
namespace {

using namespace std::chrono_literals;

// Sends requests to a simulated device over an in-process USB link and checks the bytes that come
// back. SetUp gives each test a fresh simulator with one default device, and a test that needs
// other devices calls make again with its own setups. Requests travel through ask or exchange,
// while values that the link does not carry are set or read directly on sim->device(id). Time is
// virtual, so the clock and restart tests can state to the second what a reply must hold.
class FirmwareTest : public ::testing::Test {
protected:
    // Replaces the simulator and its link. The old link goes first because it was built on the old
    // simulator. The virtual time is not set back: a second make in one test goes on from the time
    // already reached.
    void make(std::vector<DeviceSetup> setups = {DeviceSetup{}})
    {
        usb.reset();
        std::string error;
        sim = Simulator::create(time, setups, {}, error);
        ASSERT_TRUE(sim) << error;
        usb = std::make_unique<InProcessUsb>(*sim);
    }
    void SetUp() override { make(); }

    // Asks for up to 64 bytes, more than any reply expected here, so the size that comes back is
    // the reply's own length and the size checks mean something.
    Bytes ask(const Bytes& bytes, std::size_t length = 64, std::int32_t id = 1) { return exchange(*usb, id, bytes, length); }

    // Members are destroyed in reverse order, so the link goes before the simulator and the
    // simulator before the time source it was created with. Keep this order.
    VirtualTimeSource time;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<InProcessUsb> usb;
};

struct CommandCase {
    const char* name;
    const char* request; // the full 16 bytes
    const char* reply;
};

// The requests as the program sends them, and the replies checked against
// an independent CRC-16/MODBUS. The default device: unique ID 1, product
// 12, firmware 2.71, battery 380 (0x017C), boot loader 1.3, serial number
// 240001 (0x0003A981), on a clock that starts at 15/01/2024 09:00:00.
const CommandCase kCommands[] = {
    {"version", "F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1", "F0 02 0C 47 00 01 7C 01 03 CD EF"},
    {"date_time", "F1 00 00 00 00 00 00 00 00 00 00 00 00 00 5B 30", "F1 0F 01 18 09 00 00 10 52"},
    {"eeprom_read_16", "FE 10 00 00 00 00 00 00 00 00 00 00 00 00 6A AF", "FE 81 81 B0"},
    {"eeprom_write_255", "FF FF FF 00 00 00 00 00 00 00 00 00 00 00 57 15", "FF FF 00 00"}, // the CRC of FF FF is 0000
    {"reset", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 AB 01", "00 00 00 00 00 00 00 00 40 0B"},
    {"set_clock", "01 01 0A 1E 05 18 0C 0D 00 00 00 00 00 00 00 00", "01 00 00 00 00 00 00 00 81 C7"},
    {"fast_clock_write", "F3 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00", "F3 01 84 80"},
    {"counters_reread", "FB 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00", "FB 00 42 80"},
    {"live_value_unknown_index", "FC 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "FC 00 40 B0"},
};

// Each row gets a new device, so the reset, the clock setting and the EEPROM write in the table
// cannot affect the rows after them.
TEST_F(FirmwareTest, AnswersEveryCommandByteForByte)
{
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        make();
        Bytes req = hex(c.request);
        // Requests whose CRC the table leaves as 00 00 get theirs here.
        if (req[14] == 0 && req[15] == 0) {
            // The CRC covers the first 14 bytes and is stored low byte first. The version row
            // shows the layout: its 5B F1 is the value 0xF15B. Rows that state their CRC are sent
            // as they stand.
            const std::uint16_t crc = platform::crc16Modbus(std::span(req).first(14));
            req[14] = static_cast<std::uint8_t>(crc & 0xFFU);
            req[15] = static_cast<std::uint8_t>(crc >> 8U);
        }
        const Bytes expected = hex(c.reply);
        const Bytes reply = ask(req);
        EXPECT_EQ(hexText(reply), hexText(expected));
        // A CRC-16/MODBUS taken over data followed by its own CRC, low byte first, comes to 0, so
        // the whole reply can be checked in one call.
        EXPECT_EQ(platform::crc16Modbus(reply), 0);
        // The payload length leaves out the two CRC bytes. For the version command that is 9 + 2 =
        // 11.
        EXPECT_EQ(reply.size(), protocol::replyPayloadLength(req[0]).value() + 2);
    }
}

TEST_F(FirmwareTest, ProgramTransferCommandsAreAcknowledgedWithEightBytes)
{
    for (std::uint8_t command : {protocol::CMD_DEBUT_PROGRAMME, protocol::CMD_CONDITION, protocol::CMD_HORAIRE,
                                 protocol::CMD_ACTION_MANUELLE}) {
        const Bytes reply = ask(request({command, 3, 1}));
        ASSERT_EQ(reply.size(), 10U);
        EXPECT_EQ(reply[0], command);
        EXPECT_EQ(platform::crc16Modbus(reply), 0);
    }
    // With no program handler supplied, the requests are acknowledged but nothing is stored: the
    // first program byte is still the end mark.
    EXPECT_EQ(sim->device(1)->eepromByte(protocol::EE_PROGRAMME), protocol::FIN_PROGRAMME);
}

TEST_F(FirmwareTest, IgnoresBadCrcUnknownCommandsAndTheOldRequest)
{
    Bytes bad = request({protocol::CMD_VERSION});
    // One flipped bit in the CRC is enough to make the request invalid. The 0x55 request below has
    // a good CRC, so its silence comes from the command alone.
    bad[15] ^= 0x01;
    EXPECT_TRUE(ask(bad).empty());
    EXPECT_TRUE(ask(request({0x55})).empty());
    Bytes old(12, 0);
    old[0] = protocol::CMD_VERSION;
    EXPECT_TRUE(ask(old).empty());
    // A request with a wrong CRC counts as a CRC error in the device.
    EXPECT_EQ(sim->device(1)->eepromByte(protocol::EE_COMPTEURS + 1), 1);
}

TEST_F(FirmwareTest, EepromReadTakesASixteenBitAddressAndWriteOneByte)
{
    sim->device(1)->writeEeprom(0x0100, Bytes{0x5A});
    sim->device(1)->writeEeprom(0x7FFF, Bytes{0xA5});
    EXPECT_EQ(ask(request({protocol::CMD_LIT_EEPROM, 0x00, 0x01})).at(1), 0x5A);
    // The address is sent low byte first: FF 7F is 0x7FFF, the last cell, and 00 80 below is
    // 0x8000, one past it, which gets no reply at all.
    EXPECT_EQ(ask(request({protocol::CMD_LIT_EEPROM, 0xFF, 0x7F})).at(1), 0xA5);
    EXPECT_TRUE(ask(request({protocol::CMD_LIT_EEPROM, 0x00, 0x80})).empty()) << "no cell above 32767";

    // The write carries one address byte: byte 3 is not part of it.
    EXPECT_EQ(ask(request({protocol::CMD_ECRIT_EEPROM, 45, 0x3E, 0x01})).size(), 4U);
    EXPECT_EQ(sim->device(1)->eepromByte(45), 0x3E);
    // Had byte 3 been taken as a high address byte, 0x3E would have landed in cell 0x0100 + 45 =
    // 301.
    EXPECT_EQ(sim->device(1)->eepromByte(0x0100 + 45), 0xFF);
}

TEST_F(FirmwareTest, DefaultEepromImageHoldsRealisticSettings)
{
    const auto e = sim->device(1)->eeprom();
    ASSERT_EQ(e.size(), protocol::kEepromSize);
    EXPECT_EQ(e[9] | (e[10] << 8), 30);
    // Numbers are stored low byte first: 240001 is 0x0003A981, so cells 16 to 19 hold 81 A9 03 00.
    EXPECT_EQ(e[16] | (e[17] << 8) | (e[18] << 16) | (e[19] << 24), 240001);
    EXPECT_EQ(e[45] | (e[46] << 8), 317);
    EXPECT_EQ(e[protocol::EE_PROGRAMME], 0xFF);
    EXPECT_LT(e[protocol::EE_REGLE_ETE], 255);
}

TEST_F(FirmwareTest, ClockIsSetByMahAndKeepsRunningAtItsRate)
{
    // Tuesday 24/12/13 10:30:05, as the clock request carries it.
    EXPECT_EQ(ask(request({protocol::CMD_MAH, 2, 10, 30, 5, 24, 12, 13, 0})).size(), 10U);
    time.advance(61s);
    // Seven bytes as spaced hex take 7 * 3 - 1 = 20 characters, which leaves the CRC out of the
    // comparison. 10:30:05 plus 61 s is 10:31:06, or 0A 1F 06.
    EXPECT_EQ(hexText(ask(request({protocol::CMD_DATE_HEURE}))).substr(0, 20), "F1 18 0C 0D 0A 1F 06");

    // Fields that make no date leave the clock as it was.
    ask(request({protocol::CMD_MAH, 1, 25, 0, 0, 1, 1, 14, 0}));
    EXPECT_EQ(ask(request({protocol::CMD_DATE_HEURE})).at(4), 10);

    // A clock that gains: twice the PC's rate.
    sim->device(1)->setClockRate(2.0);
    time.advance(30s);
    const Bytes r = ask(request({protocol::CMD_DATE_HEURE}));
    EXPECT_EQ(r.at(5), 32); // 10:31:06 + 60 s
    EXPECT_EQ(r.at(6), 6);
}

TEST_F(FirmwareTest, FastClockFlagIsReadAndWritten)
{
    EXPECT_EQ(ask(request({protocol::CMD_HORLOGE_RAPIDE})).at(1), 0);
    // Byte 1 set to 1 makes the request a write and byte 2 is the new flag, so writing 0 differs
    // from a plain read. The reply to a write already shows the new value.
    EXPECT_EQ(ask(request({protocol::CMD_HORLOGE_RAPIDE, 1, 1})).at(1), 1);
    EXPECT_EQ(ask(request({protocol::CMD_HORLOGE_RAPIDE})).at(1), 1);
    EXPECT_EQ(ask(request({protocol::CMD_HORLOGE_RAPIDE, 1, 0})).at(1), 0);
}

TEST_F(FirmwareTest, LiveValuesAreReadByIndex)
{
    // Two different values show that the index picks the value.
    sim->device(1)->setOutput(7);
    sim->device(1)->setIls(42);
    EXPECT_EQ(ask(request({protocol::CMD_LIT_VALEUR, protocol::VALEUR_ETAT_SORTIE})).at(1), 7);
    EXPECT_EQ(ask(request({protocol::CMD_LIT_VALEUR, protocol::VALEUR_ILS})).at(1), 42);
}

TEST_F(FirmwareTest, ResetAnswersThenStaysSilentForTheRestartTime)
{
    sim->device(1)->setRestartTime(3000ms);
    // The full reply arrives although the device is restarting right after it: the answer goes out
    // before the silence begins.
    EXPECT_EQ(ask(request({protocol::CMD_RESET})).size(), 10U);
    EXPECT_EQ(sim->device(1)->mode(), DeviceMode::Restarting);
    time.advance(1000ms);
    EXPECT_TRUE(ask(request({protocol::CMD_VERSION})).empty()); // this read let 500 ms pass
    time.advance(1400ms);
    // 1000 + 500 + 1400 = 2900 ms since the reset, still short of the 3000 ms restart time.
    EXPECT_TRUE(ask(request({protocol::CMD_VERSION})).empty());
    time.advance(100ms);
    EXPECT_EQ(ask(request({protocol::CMD_VERSION})).size(), 11U);
    EXPECT_EQ(sim->device(1)->eepromByte(protocol::EE_COMPTEURS + 4), 3) << "a soft reset is counted";
}

TEST_F(FirmwareTest, CountersAreReReadFromTheEepromOnlyWhenAsked)
{
    // Zero the counters in the EEPROM; without the re-read, the firmware
    // keeps counting from its old RAM copy.
    for (std::uint8_t a = 40; a <= 44; ++a)
        ask(request({protocol::CMD_ECRIT_EEPROM, a, 0}));
    ask(request({protocol::CMD_RESET}));
    time.advance(5s);
    // No exchange follows the advance, so tick has the simulator act on the elapsed time before
    // the EEPROM is read directly.
    sim->tick();
    EXPECT_EQ(sim->device(1)->eepromByte(44), 1) << "a start reloads the counters from the EEPROM";

    for (std::uint8_t a = 40; a <= 44; ++a)
        ask(request({protocol::CMD_ECRIT_EEPROM, a, 0}));
    Bytes bad = request({protocol::CMD_VERSION});
    bad[14] ^= 0xFF;
    ask(bad);
    EXPECT_EQ(sim->device(1)->eepromByte(41), 1) << "old RAM copy was 0 + 1 CRC error";
    ask(request({protocol::CMD_ECRIT_EEPROM, 41, 0}));
    // Copies the zeroed cells back to RAM. Without it the RAM copy would still be 1 and the next
    // bad request would write 2 to cell 41.
    ask(request({protocol::CMD_RELECTURE_COMPTEURS, 0, 0, 0, 1}));
    ask(bad);
    EXPECT_EQ(sim->device(1)->eepromByte(41), 1);
}

TEST_F(FirmwareTest, FirmwareBefore270AnswersOnlyTheOldVersionRequest)
{
    DeviceSetup old;
    old.uniqueId = 5;
    old.firmware = FirmwareVersion::fromText("2.05");
    old.battery = 317;
    make({old});
    Bytes oldRequest(12, 0);
    oldRequest[0] = protocol::CMD_VERSION;
    // The old reply is 7 bytes with no CRC. The battery comes high byte first: 317 is 0x013D, sent
    // as 01 3D.
    EXPECT_EQ(hexText(exchange(*usb, 5, oldRequest, 7)), "F0 02 0C 05 00 01 3D");
    EXPECT_TRUE(exchange(*usb, 5, request({protocol::CMD_VERSION}), 11).empty());
    EXPECT_TRUE(exchange(*usb, 5, request({protocol::CMD_LIT_EEPROM, 16}), 4).empty());
}

TEST_F(FirmwareTest, FirmwareVersionTextsMapToTheReplyBytes)
{
    struct Case {
        const char* text;
        // The numbers in these names are positions in the version reply: 2.71 gives 02 at 1, 47
        // (71) at 3 and 00 at 4.
        std::uint8_t b1, b3, b4;
        bool old;
    };
    // 2.69 and 2.70 sit on either side of the change of request format.
    for (const Case& c : {Case{"2.71", 2, 71, 0, false}, Case{"2.70", 2, 70, 0, false}, Case{"2.69", 2, 69, 0, true},
                          Case{"2.05", 2, 5, 0, true}, Case{"3.00", 3, 0, 0, false}}) {
        SCOPED_TRACE(c.text);
        const auto v = FirmwareVersion::fromText(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->major, c.b1);
        EXPECT_EQ(v->minor, c.b3);
        EXPECT_EQ(v->digit, c.b4);
        EXPECT_EQ(v->answersOldRequestOnly(), c.old);
        EXPECT_EQ(v->text(), c.text);
    }
    // Two digits must follow the point, so "2.7" is refused and not read as 2.07 or 2.70.
    for (const char* bad : {"2.7", "2", "x.71", "2.710", ".71", "2.7a"})
        EXPECT_FALSE(FirmwareVersion::fromText(bad)) << bad;
}

TEST_F(FirmwareTest, SilentDevicesAndUnreadableSerialNumbers)
{
    DeviceSetup silent;
    silent.uniqueId = 2;
    silent.silent = true;
    DeviceSetup noSerial;
    noSerial.uniqueId = 3;
    noSerial.serialUnreadable = true;
    make({silent, noSerial});
    EXPECT_TRUE(exchange(*usb, 2, request({protocol::CMD_VERSION}), 11).empty());
    EXPECT_EQ(exchange(*usb, 3, request({protocol::CMD_VERSION}), 11).size(), 11U);
    EXPECT_EQ(exchange(*usb, 3, request({protocol::CMD_LIT_EEPROM, 15}), 4).size(), 4U);
    // Only the four serial number cells stay silent; their neighbours 15 and 20 answer.
    for (std::uint8_t a = 16; a <= 19; ++a)
        EXPECT_TRUE(exchange(*usb, 3, request({protocol::CMD_LIT_EEPROM, a}), 4).empty()) << int(a);
    EXPECT_EQ(exchange(*usb, 3, request({protocol::CMD_LIT_EEPROM, 20}), 4).size(), 4U);
}

} // namespace
} // namespace vantrel::sim::test
