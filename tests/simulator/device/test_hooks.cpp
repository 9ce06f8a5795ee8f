// The hooks that other areas fill: the program-transfer handler and the
// boot-loader behaviour, and the power cycle that brings a device back.

#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "tests/simulator/SimTestSupport.h"

#include <gtest/gtest.h>

namespace vantrel::sim::test {
namespace {

using namespace std::chrono_literals;

// Plugs a recording program handler and a recording boot loader into a simulated device and checks
// which of them gets each write. Both note what they receive in one Seen record owned by the
// fixture, so a test can read it although the simulator owns the recorders. Running firmware
// passes valid program-transfer requests to the handler and other writes to the boot loader's raw
// hook; in boot-loader mode, writes go to onWrite instead. A restart asks startMode which mode
// comes next, and the answer depends on an EEPROM cell. The last test runs with no hooks supplied.
struct Seen {
    std::vector<Bytes> program;
    std::vector<Bytes> raw;
    std::vector<Bytes> inBootLoader;
    int starts = 0;
};

class RecordingProgram final : public ProgramHandler {
public:
    explicit RecordingProgram(Seen& seen) : seen_(seen) {}
    std::optional<std::vector<std::uint8_t>> handle(Device& device, std::span<const std::uint8_t, 16> request) override
    {
        // The span only refers to the request, so the bytes are copied to be readable after the
        // call.
        seen_.program.emplace_back(request.begin(), request.end());
        if (request[0] == protocol::CMD_ACTION_MANUELLE)
            device.setOutput(request[2]);
        // Only the 8 payload bytes are given here; the firmware adds the CRC, which makes the
        // 10-byte reply the test expects.
        return std::vector<std::uint8_t>{request[0], 1, 2, 3, 4, 5, 6, 7};
    }

private:
    Seen& seen_;
};

// Enters its boot loader on a raw write that starts with 23, answers "OK"
// in it, and starts in the boot loader while EEPROM 255 holds 0xFF.
class RecordingBootLoader final : public BootLoader {
public:
    explicit RecordingBootLoader(Seen& seen) : seen_(seen) {}
    DeviceMode startMode(Device& device) override
    {
        ++seen_.starts;
        return device.eepromByte(protocol::EE_MODE_MARCHE) == 0xFF ? DeviceMode::BootLoader : DeviceMode::Firmware;
    }
    void onFirmwareRawWrite(Device& device, std::span<const std::uint8_t> bytes) override
    {
        seen_.raw.emplace_back(bytes.begin(), bytes.end());
        // The empty check must come first, as bytes[0] may not be read on an empty span.
        if (!bytes.empty() && bytes[0] == 23) {
            const std::uint8_t mark = 0xFF;
            // The mark has to be in the EEPROM before restart, since startMode reads this cell to
            // choose the mode.
            device.writeEeprom(protocol::EE_MODE_MARCHE, std::span(&mark, 1));
            device.restart();
        }
    }
    void onWrite(Device& device, std::span<const std::uint8_t> bytes) override
    {
        seen_.inBootLoader.emplace_back(bytes.begin(), bytes.end());
        // Sent as it is, with no CRC added: the test reads back exactly 4F 4B.
        device.reply(Bytes{'O', 'K'});
    }

private:
    Seen& seen_;
};

class HookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Simulator::Options options;
        // The factories capture the fixture, and the recorders they make keep a reference to seen.
        // seen is declared before sim, so it outlives them.
        options.behaviours.programHandler = [this] { return std::make_unique<RecordingProgram>(seen); };
        options.behaviours.bootLoader = [this] { return std::make_unique<RecordingBootLoader>(seen); };
        DeviceSetup setup;
        setup.restartTime = 1000ms;
        std::string error;
        sim = Simulator::create(time, {setup}, std::move(options), error);
        ASSERT_TRUE(sim) << error;
        usb = std::make_unique<InProcessUsb>(*sim);
    }

    Seen seen;
    VirtualTimeSource time;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<InProcessUsb> usb;
};

TEST_F(HookTest, ProgramTransferRequestsGoToTheProgramHandler)
{
    const Bytes reply = exchange(*usb, 1, request({protocol::CMD_ACTION_MANUELLE, 3, 1, 0}), 10);
    ASSERT_EQ(reply.size(), 10U);
    EXPECT_EQ(hexText(Bytes(reply.begin(), reply.begin() + 8)), "04 01 02 03 04 05 06 07");
    EXPECT_EQ(platform::crc16Modbus(reply), 0);
    // The output took byte 2 of the request, which shows that the handler got the live device and
    // not only the bytes.
    EXPECT_EQ(sim->device(1)->output(), 1);
    exchange(*usb, 1, request({protocol::CMD_DEBUT_PROGRAMME, 0, 1}), 10);
    exchange(*usb, 1, request({protocol::CMD_CONDITION, 3}), 10);
    exchange(*usb, 1, request({protocol::CMD_HORAIRE, 9}), 10);
    ASSERT_EQ(seen.program.size(), 4U);
    EXPECT_EQ(seen.program[3][1], protocol::HORAIRE_DEBUT);

    // A request with a bad CRC never reaches it.
    Bytes bad = request({protocol::CMD_CONDITION});
    bad[14] ^= 1;
    exchange(*usb, 1, bad, 10);
    EXPECT_EQ(seen.program.size(), 4U);
}

TEST_F(HookTest, OtherWritesAreTheBootloadCommandAndReachTheBootLoader)
{
    // Nine bytes cannot be a 16-byte request, so the firmware hands them over raw. The leading 23
    // is what makes the recorder restart the device.
    const Bytes command{23, 0xA5, 0x5A, 0xC3, 2, 71, 12, 42, 0};
    EXPECT_TRUE(exchange(*usb, 1, command, 8).empty());
    ASSERT_EQ(seen.raw.size(), 1U);
    EXPECT_EQ(seen.raw[0], command);
    EXPECT_EQ(sim->device(1)->mode(), DeviceMode::Restarting);
    time.advance(1000ms);
    EXPECT_EQ(sim->device(1)->mode(), DeviceMode::BootLoader);
    EXPECT_EQ(hexText(exchange(*usb, 1, request({protocol::CMD_VERSION}), 11)), "4F 4B")
        << "in its boot loader, every write goes to the boot loader";

    // The boot loader marks the application valid; a power cycle starts it.
    sim->device(1)->writeEeprom(protocol::EE_MODE_MARCHE, Bytes{0x00});
    ASSERT_TRUE(sim->control("power-cycle 1").ok);
    EXPECT_TRUE(exchange(*usb, 1, request({protocol::CMD_VERSION}), 11).empty()) << "restarting";
    time.advance(1000ms);
    EXPECT_EQ(exchange(*usb, 1, request({protocol::CMD_VERSION}), 11).size(), 11U);
    // The two starts are the restart into the boot loader and the power cycle. Creating the
    // simulator does not call startMode.
    EXPECT_EQ(seen.starts, 2);
}

TEST(DefaultHooks, TheDefaultBootLoaderAnswersNothingAndStartsTheFirmware)
{
    VirtualTimeSource time;
    std::string error;
    DeviceSetup setup;
    setup.restartTime = 0ms;
    auto sim = Simulator::create(time, {setup}, {}, error);
    ASSERT_TRUE(sim) << error;
    InProcessUsb usb(*sim);
    // The same leading 23 that restarts the recording boot loader has no effect on the default
    // one.
    EXPECT_TRUE(exchange(usb, 1, Bytes{23, 1, 2, 3, 2, 71, 12, 42, 0}, 8).empty());
    EXPECT_EQ(sim->device(1)->mode(), DeviceMode::Firmware);
    // No virtual time passes between this call and the mode check.
    sim->powerCycle(1);
    EXPECT_EQ(sim->device(1)->mode(), DeviceMode::Firmware) << "a restart time of 0 starts at once";
}

} // namespace
} // namespace vantrel::sim::test
