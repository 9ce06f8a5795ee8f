// The simulated device's bootload path: the firmware's answer to the
// bootload command, the start rule after a power cycle, the version the
// new firmware reports, the state files and the devices file's settings.

#include "loader/bootops/BootOperations.h"
#include "loader/hex/HexFile.h"
#include "platform/bootlink/BootloadCommand.h"
#include "platform/bootlink/UsbBootLink.h"
#include "simulator/device/DevicesFile.h"
#include "tests/loader/hex/HexRecords.h"
#include "tests/simulator/bootloader/SimulatedDevice.h"
#include "tests/simulator/SimTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

namespace flashwright {
namespace {

using namespace std::chrono_literals;
using namespace vantrel::platform;
using vantrel::sim::DeviceMode;
using vantrel::sim::DeviceSetup;

// Drives a simulated device through the USB boot link and the update operations on top of it, then
// checks the mode, memory and replies that result. In the fixture, bootload() sends the raw
// command to the firmware, program() erases, writes and arms a small image through BootOperations,
// and powerCycle() makes the device choose again between firmware and boot loader. Restarts take
// virtual time, so a test has to advance sim.time before it looks at the next mode. The tests at
// the end build their own simulators, to share a state directory between two of them, to take a
// device off the bus or to parse settings.
struct NoProgress : ProgressDisplay {
    void setProgressRange(int, int) override { }
    void setProgressValue(int) override { }
};

// The guard starts at byte 1 and must end before byte 4, where the announced version begins. Bytes
// that are not set stay zero from the {} initialiser. bootloadCommand(2, 72) announces firmware
// 2.72.
std::array<std::uint8_t, kBootloadBufferSize> bootloadCommand(std::uint8_t high, std::uint8_t low,
                                                              std::uint8_t loaderVersion = 42)
{
    std::array<std::uint8_t, kBootloadBufferSize> c{};
    c[0] = kBootloadCommandValue;
    std::copy(kBootloadGuard.begin(), kBootloadGuard.end(), c.begin() + 1);
    c[4] = high;
    c[5] = low;
    c[7] = loaderVersion;
    return c;
}

// The firmware's version reply bytes b1 (major) and b3 (minor); empty when
// the device does not answer.
std::vector<std::uint8_t> versionOf(test::SimulatedDevice& sim)
{
    // A whole version reply has 11 bytes. One that begins F0 02 0C 47 gives {2, 71}, since 0x47 is
    // 71. A shorter one counts as no answer, which also keeps the reads of bytes 1 and 3 within
    // the vector.
    const auto reply = vantrel::sim::test::exchange(*sim.usb, 1, vantrel::sim::test::request({0xF0}), 11);
    if (reply.size() != 11)
        return {};
    return {reply[1], reply[3]};
}

class BootloadTest : public ::testing::Test {
protected:
    // powerCycle() advances by the same 1000 ms. With a longer restart time here, the device would
    // still be restarting when the tests read its mode.
    static DeviceSetup setup()
    {
        DeviceSetup s;
        s.restartTime = 1000ms;
        return s;
    }

    test::SimulatedDevice sim{setup()};
    // Members are built from top to bottom: link is made from sim, and ops from link, clock,
    // progress and the directory, so ops has to come after them all.
    UsbBootLink link{*sim.recording};
    vantrel::test::VirtualClock clock;
    NoProgress progress;
    vantrel::test::TempDir dir;
    BootOperations ops{link, clock, progress, dir.path()};

    // Sends the bootload command as the run does; the reply.
    std::vector<std::uint8_t> bootload(std::array<std::uint8_t, kBootloadBufferSize> command, std::uint8_t length = 9)
    {
        const auto h = link.openPIC(1, 0, 250);
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks can be used only in
        // functions that return void.
        EXPECT_GT(h, 0);
        EXPECT_EQ(link.sendRawData(h, command, length), length);
        std::array<std::uint8_t, 257> reply{};
        std::uint8_t n = 8;
        const auto got = link.readRawData(h, reply, n);
        link.closePIC(h);
        // A negative count is clamped to 0, so a failed read gives an empty vector and not an end
        // iterator that lies before the beginning.
        return {reply.begin(), reply.begin() + std::max<int>(got, 0)};
    }

    // When the ASSERT fails it leaves only this helper; the calling test goes on.
    void powerCycle()
    {
        ASSERT_TRUE(sim.simulator->powerCycle(1));
        sim.time.advance(1000ms);
    }

    // Erases and programs an application image at 0x0200, as the run does,
    // stopping at the first failure; the failure's code or 1.
    std::int16_t program(bool marker)
    {
        ops.setMode({1, false, true});
        ops.setPartLayout({0x000200, 0x007FFF, 1, 32, 64});
        EXPECT_GT(ops.openBootConnection(), 0);
        EXPECT_EQ(ops.readDeviceId(), 0x1207);
        std::string hex;
        // Builds sixteen records of 16 bytes. Each row is filled with its address shifted right by
        // four, 0x20 for 0x0200 up to 0x2F for 0x02F0, so no two rows have the same fill.
        for (std::uint16_t a = 0x0200; a < 0x0300; a = static_cast<std::uint16_t>(a + 16)) {
            std::vector<std::uint8_t> row(16, static_cast<std::uint8_t>(a >> 4U));
            if (a == 0x0200)
                row[1] = 0xEF;
            hex += test::hexRecord(a, 0, row) + "\r\n";
        }
        const auto converted
            = convertHexText(hex + test::kHexEnd + "\r\n", dir.path(), {"progmem.txt", "e.txt", "u.txt", "c.txt"});
        // Programming can only clear bits, so the range must be erased before it is written. It
        // starts at 0x0200, above the protected boot block.
        if (auto r = ops.eraseFlash(0x000200, 0x007FFF); r != 1)
            return r;
        if (auto r = ops.writeProgramMemory(32, 1, 2, "progmem.txt", converted.result); r != 1)
            return r;
        // Reads back the 0xEF put into byte 1 of the first row, which shows that the image begins
        // at 0x0200.
        EXPECT_EQ(ops.readConfigByte(0x000201), 0xEF);
        if (marker) {
            EXPECT_EQ(ops.writeRunMarker(32, 1, 2), 16);
        }
        // Has to stay the last write. Until then the 0xFF left by the bootload command keeps the
        // device in the boot loader, so a run that returned early above cannot start a
        // half-written image.
        EXPECT_EQ(ops.writeRunModeByte(0x00), 1);
        ops.closeConnection();
        return 1;
    }
};

// A one-byte reply that repeats the command value means accepted. The mode is read before and
// after the clock is moved, since the device passes through Restarting first.
TEST_F(BootloadTest, AcceptedCommandRestartsIntoTheBootLoaderUnderTheSameId)
{
    EXPECT_EQ(bootload(bootloadCommand(2, 72)), (std::vector<std::uint8_t>{kBootloadCommandValue}));
    EXPECT_EQ(sim.device().mode(), DeviceMode::Restarting);
    EXPECT_EQ(sim.device().eepromByte(255), 0xFF); // start in the boot loader
    sim.time.advance(vantrel::sim::SimulatedBootLoader::kBootloadRestart);
    EXPECT_EQ(sim.device().mode(), DeviceMode::BootLoader);
    EXPECT_EQ(sim.simulator->presentDevices(), std::vector<std::int32_t>{1});
    EXPECT_TRUE(versionOf(sim).empty()); // the firmware no longer answers
    ops.setMode({1, false, false});
    ASSERT_GT(ops.openBootConnection(), 0);
    EXPECT_EQ(ops.readDeviceId(), 0x1207); // a PIC18F4550, revision 7
}

// Byte 0 is 0 where an accepted command returns its own value, and the last two bytes are the
// required loader version, 2.5. The test builds its own device because these settings go in
// through the DeviceSetup at construction.
TEST_F(BootloadTest, RefusalCarriesTheVersionsThatTheLoaderShows)
{
    DeviceSetup s = setup();
    s.firmware = vantrel::sim::FirmwareVersion{2, 14, 0};
    s.bootload.requiredLoaderMajor = 2;
    s.bootload.requiredLoaderMinor = 5;
    test::SimulatedDevice refusing(s);
    UsbBootLink l(*refusing.usb);
    const auto h = l.openPIC(1, 0, 250);
    const auto command = bootloadCommand(2, 72);
    ASSERT_EQ(l.sendRawData(h, command, 9), 9);
    std::array<std::uint8_t, 257> reply{};
    std::uint8_t n = 8;
    ASSERT_EQ(l.readRawData(h, reply, n), 7);
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin(), reply.begin() + 7),
              (std::vector<std::uint8_t>{0, 2, 12, 4, 1, 2, 5}));
    EXPECT_EQ(refusing.device().mode(), DeviceMode::Firmware);
}

// Each command is wrong in one respect: a flipped bit in the guard, another first byte, or a
// length of 7, which ends the frame before byte 7. bootload() still expects the USB write to
// succeed, so the rejection shows in the empty reply and the unchanged mode.
TEST_F(BootloadTest, OtherRawWritesAreNotTheBootloadCommand)
{
    auto wrongGuard = bootloadCommand(2, 72);
    wrongGuard[2] ^= 1;
    auto wrongValue = bootloadCommand(2, 72);
    wrongValue[0] = 24;
    EXPECT_TRUE(bootload(wrongGuard).empty());
    EXPECT_TRUE(bootload(wrongValue).empty());
    EXPECT_TRUE(bootload(bootloadCommand(2, 72), 7).empty()); // too short to hold the fields
    EXPECT_EQ(sim.device().mode(), DeviceMode::Firmware);
}

TEST_F(BootloadTest, FinishedUpdateRunsAndReportsTheAnnouncedVersion)
{
    ASSERT_EQ(bootload(bootloadCommand(2, 72)).size(), 1U);
    // Must cover the restart into the boot loader, or program() would find no boot loader to
    // connect to.
    sim.time.advance(1500ms);
    ASSERT_EQ(program(true), 1);
    EXPECT_EQ(sim.device().mode(), DeviceMode::BootLoader); // until the power cycle
    powerCycle();
    EXPECT_EQ(sim.device().mode(), DeviceMode::Firmware);
    // The image from program() holds only fill bytes and no version; the device reports the pair
    // announced in bytes 4 and 5 of the command.
    EXPECT_EQ(versionOf(sim), (std::vector<std::uint8_t>{2, 72}));
}

TEST_F(BootloadTest, InterruptedUpdateStaysInTheBootLoader)
{
    ASSERT_EQ(bootload(bootloadCommand(2, 72)).size(), 1U);
    sim.time.advance(1500ms);
    // Refuses the fifth write, once. program() returns there, before the marker and the run-mode
    // byte, so the power cycle leads back to the boot loader. The fault is then used up and the
    // second run passes.
    sim.core().addFault(
        {vantrel::sim::BootOperation::Write, 5, 1, std::nullopt, vantrel::sim::BootFaultEffect::Refuse});
    EXPECT_EQ(program(true), bootRefusal(BootReplyStatus::WriteFailed));
    powerCycle();
    EXPECT_EQ(sim.device().mode(), DeviceMode::BootLoader);
    // A second run, whole this time, brings the new firmware up.
    ASSERT_EQ(program(true), 1);
    powerCycle();
    // No second bootload command was sent, so the announced version has outlived the power cycle
    // in between.
    EXPECT_EQ(versionOf(sim), (std::vector<std::uint8_t>{2, 72}));
}

TEST_F(BootloadTest, StartRuleNeedsRunModeApplicationAndMarker)
{
    struct Case {
        const char* name;
        std::uint16_t runModeAt;
        std::uint8_t at255, at7FFF;
        bool eraseApplication, eraseMarker;
        DeviceMode mode;
    };
    // With runModeAt 255, the firmware starts if EEPROM byte 255 is 0x00 or 0x55 and both
    // application and marker are present. With 32767, the byte at 0x7FFF decides and the marker is
    // not asked for. Several cases give the byte that does not count the contrary value: in the
    // first, 0x7FFF holds 0xFF and the firmware still starts, so reading the wrong address would
    // fail.
    const std::vector<Case> cases = {
        {"programmed", 255, 0x00, 0xFF, false, false, DeviceMode::Firmware},
        {"configuration only", 255, 0x55, 0xFF, false, false, DeviceMode::Firmware},
        {"run-mode byte 0xFF", 255, 0xFF, 0x00, false, false, DeviceMode::BootLoader},
        {"another run-mode value", 255, 0x12, 0x00, false, false, DeviceMode::BootLoader},
        {"no run marker", 255, 0x00, 0x00, false, true, DeviceMode::BootLoader},
        {"no application", 255, 0x00, 0x00, true, false, DeviceMode::BootLoader},
        {"old kind needs no marker", 32767, 0xFF, 0x00, false, true, DeviceMode::Firmware},
        {"old kind, 0xFF at 0x7FFF", 32767, 0x00, 0xFF, false, false, DeviceMode::BootLoader},
        {"old kind, no application", 32767, 0x00, 0x00, true, true, DeviceMode::BootLoader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSetup s = setup();
        s.bootload.runModeAt = c.runModeAt;
        test::SimulatedDevice d(s);
        d.enterBootLoader();
        UsbBootLink l(*d.usb);
        const auto h = l.openPIC(1, 0, 150);
        // One erased block is enough to break each condition: the application begins at 0x0200,
        // and the run marker lies in the block at 0x7FC0. The address goes out low byte first, so
        // 0x7FC0 becomes C0 7F 00.
        for (auto [erase, address] : {std::pair{c.eraseApplication, 0x0200U}, std::pair{c.eraseMarker, 0x7FC0U}}) {
            BootPacket p{3, 1, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8U), 0};
            if (erase) {
                ASSERT_EQ(l.sendGetPacket(h, p, 5, 255, 5), 5);
            }
        }
        // Set after the erases and directly before the power cycle, so that the start rule sees
        // the values of the case.
        d.device().writeEeprom(255, std::span(&c.at255, 1));
        d.device().writeEeprom(0x7FFF, std::span(&c.at7FFF, 1));
        ASSERT_TRUE(d.simulator->powerCycle(1));
        d.time.advance(1000ms);
        EXPECT_EQ(d.device().mode(), c.mode);
    }
}

TEST(BootloadState, FlashAndConfigurationSurviveARestartOfTheSimulator)
{
    vantrel::test::TempDir state;
    {
        // The inner scope ends the first simulator before the files are measured and loaded again.
        // Its link is declared later and so is destroyed first.
        test::SimulatedDevice sim({}, state.path());
        sim.enterBootLoader();
        UsbBootLink link(*sim.usb);
        const auto h = link.openPIC(1, 0, 150);
        BootPacket erase{3, 1, 0x00, 0x10, 0x00};
        ASSERT_EQ(link.sendGetPacket(h, erase, 5, 255, 5), 5);
        const std::array<std::uint8_t, 2> data{0x12, 0x34};
        ASSERT_EQ(link.writePIC(h, BootRecord{2, 2, 0x1000, 32, 1}, data), 2);
        // The address bytes 02 00 30 mean 0x300002, so configuration byte 2 becomes 0x0D.
        BootPacket config{7, 1, 0x02, 0x00, 0x30, 0x0D};
        ASSERT_EQ(link.sendGetPacket(h, config, 6, 255, 1), 6);
    }
    EXPECT_EQ(std::filesystem::file_size(state / "1/flash.bin"), 0x8000U);
    EXPECT_EQ(std::filesystem::file_size(state / "1/config.bin"), 14U);
    test::SimulatedDevice again({}, state.path());
    // enterBootLoader() is not called on this simulator; that it comes up in the boot loader
    // follows from the saved state.
    EXPECT_EQ(again.device().mode(), DeviceMode::BootLoader);
    EXPECT_EQ(again.core().flash()[0x1000], 0x12);
    EXPECT_EQ(again.core().flash()[0x1001], 0x34);
    EXPECT_EQ(again.core().config()[2], 0x0D);
    EXPECT_TRUE(again.warnings.empty());
}

TEST(BootloadState, DisconnectFaultTakesTheDeviceOffTheBus)
{
    test::SimulatedDevice sim;
    sim.enterBootLoader();
    // The 2 selects the second erase: the first returns its 5 bytes, the second takes the device
    // away. The link's repeat then fails while writing, hence kBootWriteFailed.
    sim.core().addFault(
        {vantrel::sim::BootOperation::Erase, 2, 1, std::nullopt, vantrel::sim::BootFaultEffect::Disconnect});
    UsbBootLink link(*sim.usb);
    const auto h = link.openPIC(1, 0, 150);
    BootPacket p{3, 1, 0x00, 0x10, 0x00};
    EXPECT_EQ(link.sendGetPacket(h, p, 5, 255, 5), 5);
    // No reply, and the request sent once more does not reach the device.
    EXPECT_EQ(link.sendGetPacket(h, p, 5, 255, 5), kBootWriteFailed);
    EXPECT_FALSE(sim.simulator->present(1));
    EXPECT_EQ(link.openPIC(1, 0, 150), kBootNoDevice);
}

TEST(BootloadState, DevicesFileReadsTheBootloadObject)
{
    const auto ok = vantrel::sim::parseDevicesFile(
        R"({"devices": [{"uniqueId": 5, "bootload": {"requiredLoader": [2, 5], "runModeAt": 32767,
            "revision": 3, "faults": ["write,at=7", "config,times=3"]}}]})",
        "devices.json");
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    const auto& b = ok.devices.at(0).bootload;
    EXPECT_EQ(b.requiredLoaderMinor, 5);
    EXPECT_EQ(b.runModeAt, 32767);
    EXPECT_EQ(b.revision, 3);
    ASSERT_EQ(b.faults.size(), 2U);
    EXPECT_EQ(b.faults[1].times, 3U);

    // The part, by its name or by its device ID; an ID over another part's memory.
    struct Chosen {
        const char* bootload;
        const char* part;
        std::uint16_t idWord;
    };
    // 3072 is 0x0C00 in decimal, so a number and a hex string both work. An ID alone selects the
    // part; beside a part name it replaces only the reported ID. An empty object gives the
    // PIC18F4550.
    for (const Chosen& c : {Chosen{R"({"part": "PIC18F67K22"})", "PIC18F67K22", 0x5180},
                            Chosen{R"({"deviceId": 3072})", "PIC18F4620", 0x0C00},
                            Chosen{R"({"deviceId": "0x5440"})", "PIC18F26K22", 0x5440},
                            Chosen{R"({"part": "PIC18F4550", "deviceId": "0x1E00"})", "PIC18F4550", 0x1E00},
                            Chosen{R"({})", "PIC18F4550", 0x1200}}) {
        SCOPED_TRACE(c.bootload);
        const auto r = vantrel::sim::parseDevicesFile(std::string(R"({"devices": [{"uniqueId": 5, "bootload": )")
                                                          + c.bootload + "}]}",
                                                      "devices.json");
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.devices.at(0).bootload.chip().name, c.part);
        EXPECT_EQ(r.devices.at(0).bootload.deviceIdWord(), c.idWord);
    }

    // 0x1E00 was accepted above beside a part name but is refused alone, where it would have to
    // select the part. 70000 does not fit into 16 bits. Only the prefix naming file, device and
    // key is compared, not the reason after it.
    for (const char* bad :
         {R"({"runModeAt": 100})", R"({"faults": ["flash"]})", R"({"speed": 1})", R"({"part": "PIC16F84"})",
          R"({"deviceId": "0x1207"})", R"({"deviceId": "0x1E00"})", R"({"deviceId": 70000})"}) {
        const auto r
            = vantrel::sim::parseDevicesFile(std::string(R"({"devices": [{"uniqueId": 5, "bootload": )") + bad + "}]}",
                                             "devices.json");
        EXPECT_NE(r.error.find("devices.json: device 1 (uniqueId 5): key \"bootload\": "), std::string::npos)
            << r.error;
    }
}

} // namespace
} // namespace flashwright
