// Fault injection: each kind, each way of selecting the writes, the fault
// texts, and the in-process library's handling of time and handles.

#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "tests/simulator/SimTestSupport.h"

#include <gtest/gtest.h>

namespace vantrel::sim::test {
namespace {

using namespace std::chrono_literals;

// Sends requests to two simulated devices through the in-process USB library and checks what
// injected faults do to the replies. Faults are entered as control text, so the parser is
// exercised along with the injector. outcome() reduces one version request to a letter, and
// outcomes() strings several together so that a fault's rhythm can be compared as text. All
// waiting happens on the shared virtual clock, which lets tests measure time-outs exactly. The
// FaultSpecText tests need no device and check only the texts.
class FaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeviceSetup a;
        a.uniqueId = 1;
        DeviceSetup b;
        b.uniqueId = 7;
        b.productCode = 3;
        std::string error;
        // The USB object is made from the simulator, so a failed creation has to stop here. A
        // fatal failure in SetUp also keeps the test body from running.
        sim = Simulator::create(time, {a, b}, {}, error);
        ASSERT_TRUE(sim) << error;
        usb = std::make_unique<InProcessUsb>(*sim);
    }

    void fault(const std::string& text)
    {
        const auto result = sim->control("fault " + text);
        ASSERT_TRUE(result.ok) << result.text;
    }

    // One version request to device id: 'G' good, '-' no reply, 'C' bad CRC,
    // 'S' short, 'W' failed write.
    char outcome(std::int32_t id = 1)
    {
        bool written = false;
        // The flag tells a write that failed from one that was accepted but not answered; in both
        // cases the reply is empty.
        const Bytes reply = exchange(*usb, id, request({protocol::CMD_VERSION}), 11, 500ms, &written);
        if (!written)
            return 'W';
        if (reply.empty())
            return '-';
        // Checked before the CRC, because a cut-off frame would fail that test as well and be
        // reported as 'C'.
        if (reply.size() < 11)
            return 'S';
        // The CRC taken over a whole frame, its own two CRC bytes included, is 0 when the frame is
        // intact.
        return platform::crc16Modbus(reply) == 0 ? 'G' : 'C';
    }

    std::string outcomes(int n, std::int32_t id = 1)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += outcome(id);
        return s;
    }

    // Declared first and so destroyed last: sim uses the clock, and usb uses sim.
    VirtualTimeSource time;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<InProcessUsb> usb;
};

TEST_F(FaultTest, KindsAndTriggers)
{
    struct Case {
        const char* fault;
        const char* expected; // outcomes of 7 version requests
    };
    // next=3 hits the first three requests and is then used up. every=3 hits the third and the
    // sixth. Without a trigger the fault hits each request. A filter for another command or device
    // leaves all seven replies good.
    const Case cases[] = {
        {"no-reply,next=3", "---GGGG"},
        {"bad-crc,every=3", "GGCGGCG"},
        {"short,next=1", "SGGGGGG"},
        {"fail-write,next=2", "WWGGGGG"},
        {"no-reply", "-------"},
        {"bad-crc,cmd=0xFE", "GGGGGGG"},
        {"no-reply,cmd=0xF0,every=2", "G-G-G-G"},
        {"no-reply,device=7", "GGGGGGG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fault without next= does not run out, so it would carry over into the following case.
        sim->faults().clear();
        fault(c.fault);
        EXPECT_EQ(outcomes(7), c.expected);
    }
}

TEST_F(FaultTest, FaultsSelectADeviceOrAnEepromAddress)
{
    fault("no-reply,device=7");
    EXPECT_EQ(outcome(1), 'G');
    EXPECT_EQ(outcome(7), '-');

    sim->faults().clear();
    fault("no-reply,addr=16-19");
    // 15 and 20 lie just outside the range and 16 and 19 are its ends, which shows that both ends
    // belong to it.
    for (const std::uint8_t a : std::initializer_list<std::uint8_t>{15, 16, 19, 20}) {
        const bool answered = !exchange(*usb, 1, request({protocol::CMD_LIT_EEPROM, a}), 4).empty();
        EXPECT_EQ(answered, a < 16 || a > 19) << int(a);
    }
    // The same address through the write request.
    EXPECT_TRUE(exchange(*usb, 1, request({protocol::CMD_ECRIT_EEPROM, 17, 1}), 4).empty());
    EXPECT_EQ(sim->device(1)->eepromByte(17), 1) << "a lost reply does not undo the write";
}

TEST_F(FaultTest, ShortRepliesKeepTheirFirstBytes)
{
    fault("short=3,next=1");
    EXPECT_EQ(hexText(exchange(*usb, 1, request({protocol::CMD_VERSION}), 11)), "F0 02 0C");
    // Without a number, one byte is dropped, 10 of 11. The first fault had next=1 and is already
    // used up.
    fault("short");
    EXPECT_EQ(exchange(*usb, 1, request({protocol::CMD_VERSION}), 11).size(), 10U);
}

TEST_F(FaultTest, ADelayedReplyArrivesWithinTheTimeOutOrIsLost)
{
    // 200 ms lies within the 500 ms time-out of outcome(), so the reply arrives and the clock
    // moves by just that much. 800 ms lies beyond it, and the clock stops at 500.
    fault("delay=200,next=1");
    const Millis start = time.now();
    EXPECT_EQ(outcome(), 'G');
    EXPECT_EQ(time.now() - start, 200ms) << "the read waited for the reply";

    fault("delay=800,next=1");
    const Millis later = time.now();
    EXPECT_EQ(outcome(), '-');
    EXPECT_EQ(time.now() - later, 500ms) << "the read gave up after its time-out";
    // Moves past the moment when the late reply was due. If it were still queued, the EEPROM
    // request below would receive it instead of its own answer.
    time.advance(1s);
    EXPECT_EQ(hexText(exchange(*usb, 1, request({protocol::CMD_LIT_EEPROM, 16}), 11)), "FE 81 81 B0")
        << "the late version reply was dropped with the handles";
}

TEST_F(FaultTest, ASilentReadCostsOnlyVirtualTime)
{
    fault("no-reply");
    const Millis start = time.now();
    EXPECT_EQ(outcomes(3), "---");
    // Three time-outs of 500 ms each.
    EXPECT_EQ(time.now() - start, 1500ms);
}

TEST_F(FaultTest, AVanishedDeviceIsGoneUntilItComesBack)
{
    // Opened before the device vanishes, to show at the end that its return does not revive old
    // handles.
    const auto staleOut = usb->openDevice(7);
    fault("vanish=2000,device=7,cmd=0xF0,next=1");
    // '-' and not 'W': the request is still accepted, and the device disappears in answering it.
    EXPECT_EQ(outcome(7), '-');
    EXPECT_EQ(usb->deviceCount(), 1);
    EXPECT_EQ(usb->deviceUniqueId(0), 1);
    EXPECT_EQ(usb->openDevice(7), platform::kInvalidHandle);
    time.advance(2s);
    EXPECT_EQ(usb->deviceCount(), 2);
    EXPECT_EQ(outcome(7), 'G');
    EXPECT_FALSE(usb->write(staleOut, request({protocol::CMD_VERSION}))) << "handles of before stay dead";

    ASSERT_TRUE(sim->control("vanish 1").ok);
    // Without a duration the device stays away however much time passes, until the appear command.
    time.advance(1h);
    EXPECT_EQ(usb->deviceCount(), 1);
    ASSERT_TRUE(sim->control("appear 1").ok);
    EXPECT_EQ(outcome(1), 'G');
}

TEST_F(FaultTest, DevicesAreListedInOrderAndOpenedTwice)
{
    EXPECT_EQ(usb->deviceCount(), 2);
    EXPECT_EQ(usb->deviceUniqueId(0), 1);
    EXPECT_EQ(usb->deviceUniqueId(1), 7);
    // An index outside the list gives 0, which cannot be confused with a device, as the devices
    // file refuses uniqueId 0.
    EXPECT_EQ(usb->deviceUniqueId(2), 0);
    EXPECT_EQ(usb->deviceUniqueId(-1), 0);
    EXPECT_EQ(usb->openDevice(99), platform::kInvalidHandle);

    const auto a = usb->openDevice(1);
    const auto b = usb->openDevice(1);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    ASSERT_TRUE(usb->write(a, request({protocol::CMD_VERSION})));
    Bytes reply(11);
    EXPECT_EQ(usb->read(b, reply, 500ms), 11U) << "written on one handle, read on the other";
    usb->close(a);
    usb->close(b);
    // A second close of the same handle must do no harm.
    usb->close(b);
    EXPECT_FALSE(usb->write(a, request({protocol::CMD_VERSION})));
    EXPECT_EQ(usb->read(b, reply, 500ms), 0U);
    EXPECT_FALSE(usb->write(platform::kInvalidHandle, request({protocol::CMD_VERSION})));
}

TEST_F(FaultTest, RepliesGoToTheSessionThatAsked)
{
    InProcessUsb other(*sim);
    const auto mine = usb->openDevice(1);
    const auto theirs = other.openDevice(1);
    ASSERT_TRUE(usb->write(mine, request({protocol::CMD_VERSION})));
    Bytes reply(11);
    // The other session reads first and gets nothing. The next read shows that it did not use up
    // the reply either.
    EXPECT_EQ(other.read(theirs, reply, 500ms), 0U);
    EXPECT_EQ(usb->read(mine, reply, 500ms), 11U);
}

TEST_F(FaultTest, TraceShowsEveryFrameBothWays)
{
    std::vector<std::string> lines;
    sim->setTrace([&](const std::string& line) { lines.push_back(line); });
    fault("fail-write,next=1");
    EXPECT_EQ(outcome(), 'W');
    EXPECT_EQ(outcome(), 'G');
    fault("bad-crc,next=1");
    EXPECT_EQ(outcome(), 'C');
    // Two complete exchanges give two lines each; the request that failed to be written gives
    // none.
    ASSERT_EQ(lines.size(), 4U) << "a failed write never reached the device";
    EXPECT_EQ(lines[0], "> 1 F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1");
    EXPECT_EQ(lines[1], "< 1 F0 02 0C 47 00 01 7C 01 03 CD EF");
    // Only the last byte differs from the good frame, 10 in place of EF, which is enough to break
    // the CRC.
    EXPECT_EQ(lines[3], "< 1 F0 02 0C 47 00 01 7C 01 03 CD 10") << "the frame as sent, damaged";
}

TEST(FaultSpecText, ParsesAndFormatsEveryForm)
{
    for (const char* text : {"no-reply", "bad-crc,every=5", "short=3,next=1", "fail-write,device=-4", "delay=800,cmd=0xF0",
                             "vanish", "vanish=2000,cmd=0xFE,next=1", "no-reply,addr=16-19", "no-reply,addr=24"}) {
        std::string error;
        const auto spec = parseFaultSpec(text, error);
        ASSERT_TRUE(spec) << text << ": " << error;
        // The texts are already in the form the formatter writes, so they must come back
        // unchanged. addr=24 stays a single address and does not become 24-24, and a bare vanish
        // gains no value.
        EXPECT_EQ(formatFaultSpec(*spec), text);
    }
    std::string error;
    // Blanks around names, commas and equals signs are accepted.
    const auto spaced = parseFaultSpec(" no-reply , next = 2 ", error);
    ASSERT_TRUE(spaced) << error;
    EXPECT_EQ(spaced->trigger, FaultTrigger::Next);
    EXPECT_EQ(spaced->count, 2U);
}

TEST(FaultSpecText, RefusesWhatIsNoFault)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The table covers both sides of a rule where there are two: delay must have a value, no-reply
    // must not. 19-16 is refused because the range runs backwards, and next cannot stand beside
    // every.
    for (const Case& c : {Case{"", "unknown kind"}, Case{"silence", "unknown kind \"silence\""},
                          Case{"delay", "needs a value"}, Case{"delay=abc", "not a number"},
                          Case{"no-reply=3", "takes no value"}, Case{"no-reply,next=0", "at least 1"},
                          Case{"no-reply,next=1,every=2", "cannot be combined"}, Case{"no-reply,cmd=256", "0 to 255"},
                          Case{"no-reply,addr=19-16", "range"}, Case{"no-reply,device=0", "non-zero"},
                          Case{"no-reply,colour=red", "unknown key \"colour\""}, Case{"no-reply,next", "needs a value"}}) {
        std::string error;
        EXPECT_FALSE(parseFaultSpec(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(FaultTest, ControlCommandsAnswerAndRefuseClearly)
{
    EXPECT_NE(sim->control("list").text.find("7 product=3 firmware=2.71 mode=firmware present"), std::string::npos);
    EXPECT_FALSE(sim->control("power-cycle 99").ok);
    // The text itself is valid; it is refused because the simulator has no device 99.
    EXPECT_FALSE(sim->control("fault no-reply,device=99").ok);
    EXPECT_FALSE(sim->control("jump 1").ok);
    EXPECT_FALSE(sim->control("set 1 output 300").ok);
    EXPECT_TRUE(sim->control("set 1 ils 12").ok);
    EXPECT_EQ(sim->device(1)->ils(), 12);
    EXPECT_TRUE(sim->control("fault bad-crc,every=4").ok);
    // Only the accepted fault is listed, as number 1, so the one refused above was not stored.
    EXPECT_EQ(sim->control("faults").text, "1 bad-crc,every=4\n");
}

} // namespace
} // namespace vantrel::sim::test
