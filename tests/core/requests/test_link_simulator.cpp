// The link and the request procedures against the device simulator, in
// process: the frames as the device's trace shows them, the faults it
// injects, and the state it keeps.

#include "core/protocol/DeviceProtocol.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/DeviceRequests.h"
#include "core/requests/General.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "tests/support/Frames.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/VirtualClock.h"

#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class LinkSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::DeviceSetup device;
        device.uniqueId = 1;
        device.output = 7;
        device.ils = 42;
        device.restartTime = 3000ms;
        sim::Simulator::Options options;
        options.trace = [this](const std::string& line) { trace.push_back(line); };
        std::string error;
        simulator = sim::Simulator::create(simTime, {device}, options, error);
        ASSERT_TRUE(simulator) << error;
        usb = std::make_unique<sim::InProcessUsb>(*simulator);
        link = std::make_unique<core::MultiUsb>(*usb, state, clock, prompter);
        requests = std::make_unique<core::DeviceRequests>(*link,
                                                          services::Texts(translator,
                                                                          [] { return QStringLiteral("English"); }),
                                                          clock);
        // The program's waits let the device's time pass too.
        clock.setOnAdvance([this](std::chrono::milliseconds d) { simTime.advance(d); });
    }

    void fault(const std::string& spec)
    {
        const auto result = simulator->control("fault " + spec);
        ASSERT_TRUE(result.ok) << result.text;
    }

    std::vector<std::string> takeTrace() { return std::exchange(trace, {}); }

    sim::VirtualTimeSource simTime;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<sim::InProcessUsb> usb;
    std::vector<std::string> trace;
    core::ConnectionState state;
    VirtualClock clock;
    ScriptedPrompter prompter;
    PassThroughTranslator translator;
    std::unique_ptr<core::MultiUsb> link;
    std::unique_ptr<core::DeviceRequests> requests;
};

TEST_F(LinkSimulatorTest, FramesAsTheDeviceSeesThem)
{
    core::TrameReponse reply;
    core::TrameRequete version{};
    version[0] = protocol::CMD_VERSION;
    ASSERT_TRUE(requests->echange(version, reply));
    EXPECT_THAT(takeTrace(),
                ElementsAre("> 1 F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1",
                            "< 1 F0 02 0C 47 00 01 7C 01 03 " + hexText(Bytes(reply.end() - 2, reply.end()))));
    EXPECT_THAT(reply, ElementsAre(0xF0, 2, 12, 71, 0, 1, 124, 1, 3, reply[9], reply[10]));

    (void)requests->litEEprom(24);
    EXPECT_EQ(takeTrace().at(0), "> 1 FE 18 00 00 00 00 00 00 00 00 00 00 00 00 75 E7");
    (void)requests->litEEprom(256);
    EXPECT_EQ(takeTrace().at(0), "> 1 FE 00 01 00 00 00 00 00 00 00 00 00 00 00 A9 FC");
    ASSERT_TRUE(requests->ecritEEprom(255, 255));
    EXPECT_EQ(takeTrace().at(0), "> 1 FF FF FF 00 00 00 00 00 00 00 00 00 00 00 57 15");
    EXPECT_EQ(simulator->device(1)->eepromByte(255), 255);
    (void)requests->resetDevice();
    const auto reset = takeTrace();
    EXPECT_EQ(reset.at(0), "> 1 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AB 01");
    EXPECT_EQ(reset.size(), 2U); // answered, then restarting
}

TEST_F(LinkSimulatorTest, InjectedFaults)
{
    struct Case {
        const char* fault;
        bool result;
        bool timeOut;
        bool crcError;
        int requests; // frames the device received
        const char* message;
    };
    const Case cases[] = {
        {"no-reply,next=2", true, false, false, 3, nullptr},
        {"no-reply,next=3", false, true, false, 3, "Vantrel Absent (Time Out)"},
        {"bad-crc,next=3", false, false, true, 3, "Vantrel Absent (CRC error)"},
        {"short,next=3", false, false, true, 3, "Vantrel Absent (CRC error)"},
        {"short=9,next=1", true, false, false, 2, nullptr},
        {"fail-write,next=3", true, false, false, 1, nullptr}, // the first attempt's three writes fail
        {"fail-write,next=9", false, true, false, 0, "Vantrel Absent (Time Out)"},
        {"delay=5000,next=1", true, false, false, 2, nullptr}, // too late for the read: a time-out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        simulator->control("clear-faults");
        fault(c.fault);
        if (c.message != nullptr)
            prompter.expect(QString::fromLatin1(c.message));
        takeTrace();
        core::TrameRequete version{};
        version[0] = protocol::CMD_VERSION;
        core::TrameReponse reply;
        EXPECT_EQ(requests->echange(version, reply), c.result);
        EXPECT_EQ(state.timeOut, c.timeOut);
        EXPECT_EQ(state.crcError, c.crcError);
        const auto lines = takeTrace();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == '>'; }),
                  c.requests);
        EXPECT_EQ(reply[2], c.result ? 12 : 0);
    }
}

TEST_F(LinkSimulatorTest, SettingsOfTheDefaultImage)
{
    const auto serial = std::array{requests->litEEprom(16), requests->litEEprom(17), requests->litEEprom(18),
                                   requests->litEEprom(19)};
    const std::array<std::uint8_t, 4> bytes{serial[0].value, serial[1].value, serial[2].value, serial[3].value};
    EXPECT_EQ(core::octetsEnLong(bytes), 240001);
    EXPECT_EQ(requests->litEEprom(protocol::EE_PROGRAMME).value, protocol::FIN_PROGRAMME);

    ASSERT_TRUE(requests->ecritEEpromMot(protocol::EE_SEUIL_BATTERIE, 317));
    EXPECT_EQ(simulator->device(1)->eepromByte(45), 0x3D);
    EXPECT_EQ(simulator->device(1)->eepromByte(46), 0x01);
    const auto threshold = requests->litEEpromMot(protocol::EE_SEUIL_BATTERIE);
    EXPECT_TRUE(threshold.ok);
    EXPECT_EQ(threshold.value, 317);

    const auto etat = requests->litEtatSortie();
    EXPECT_EQ(etat.valeurSortieLogique, 1);
    EXPECT_EQ(etat.ils, 42);

    clock.setNow(QDateTime(QDate(2012, 12, 31), QTime(8, 0)));
    EXPECT_EQ(requests->ecritDateProgrammation(), core::EcritureDate::Ecrite);
    const auto date = requests->litDateProgrammation();
    ASSERT_TRUE(date.ok);
    EXPECT_EQ(core::secondesEnDate(core::octetsEnLong(date.value), QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("01/01/2013 08:00:00"));
}

TEST_F(LinkSimulatorTest, DeviceIsBackAfterTheWaitThatFollowsAReset)
{
    (void)requests->resetDevice();
    EXPECT_FALSE(state.timeOut);
    prompter.expect(QStringLiteral("(Time Out)"));
    EXPECT_FALSE(requests->litEEprom(24).ok); // restarting: silent
    clock.wait(5000ms);
    EXPECT_TRUE(requests->litEEprom(24).ok);
}

TEST_F(LinkSimulatorTest, VanishedDeviceTimesOutWithoutBeingWritten)
{
    ASSERT_TRUE(simulator->vanish(1));
    takeTrace();
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    EXPECT_FALSE(requests->litEEprom(24).ok);
    EXPECT_TRUE(state.timeOut);
    EXPECT_TRUE(takeTrace().empty());
}

} // namespace
} // namespace vantrel::test
