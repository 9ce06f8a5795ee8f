// The simulated firmware's program area: the transfer requests turned into
// the stored program at 48 and the default state at 24, byte for byte per
// day mode; the order it accepts; the room below the run-mode byte; what a
// transfer that stops half-way leaves.

#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "simulator/program/SimulatedProgram.h"
#include "simulator/standard/StandardBehaviours.h"
#include "tests/simulator/SimTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace vantrel::sim::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr std::uint8_t kMah = protocol::CMD_MAH;
constexpr std::uint8_t kStart = protocol::CMD_DEBUT_PROGRAMME;
constexpr std::uint8_t kCondition = protocol::CMD_CONDITION;
constexpr std::uint8_t kHoraire = protocol::CMD_HORAIRE;

class SimProgramTest : public ::testing::Test {
protected:
    void SetUp() override { make(); }

    // A fresh device with no state: an empty program.
    void make()
    {
        usb.reset();
        warnings.clear();
        Simulator::Options options;
        options.behaviours = standardBehaviours();
        options.warn = [this](const std::string& line) { warnings.push_back(line); };
        DeviceSetup setup;
        setup.restartTime = 0ms;
        std::string error;
        sim = Simulator::create(time, {setup}, std::move(options), error);
        ASSERT_TRUE(sim) << error;
        usb = std::make_unique<InProcessUsb>(*sim);
        const auto eeprom = sim->device(1)->eeprom();
        beyond.assign(eeprom.begin() + protocol::EE_MODE_MARCHE, eeprom.end());
    }

    // True while the EEPROM from the run-mode byte on is as it was.
    bool untouchedBeyondTheArea() const
    {
        const auto eeprom = sim->device(1)->eeprom();
        return std::equal(beyond.begin(), beyond.end(), eeprom.begin() + protocol::EE_MODE_MARCHE);
    }

    // True when the device answered the request made of leading, zeros and
    // its CRC.
    bool send(const std::vector<std::uint8_t>& leading)
    {
        Bytes frame(leading.begin(), leading.end());
        frame.resize(16, 0);
        const std::uint16_t crc = platform::crc16Modbus(std::span(frame).first(14));
        frame[14] = static_cast<std::uint8_t>(crc & 0xFFU);
        frame[15] = static_cast<std::uint8_t>(crc >> 8U);
        return exchange(*usb, 1, frame, 10).size() == 10;
    }

    void open() { ASSERT_TRUE(send({kMah, 1, 9, 0, 0, 15, 1, 24, 255})); }

    // The EEPROM from 48 on, as far as count bytes.
    std::string stored(std::size_t count) const
    {
        const auto eeprom = sim->device(1)->eeprom();
        return hexText(eeprom.subspan(protocol::EE_PROGRAMME, count));
    }

    VirtualTimeSource time;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<InProcessUsb> usb;
    std::vector<std::string> warnings;
    Bytes beyond; // the EEPROM from 255 on, as it started
};

TEST_F(SimProgramTest, EveryDayModeIsStoredInTheLayoutTheReaderReads)
{
    open();
    ASSERT_TRUE(send({kStart, 0, 1}));
    EXPECT_EQ(sim->device(1)->eepromByte(protocol::EE_ETAT_DEFAUT_SORTIE), 1);
    EXPECT_EQ(stored(1), "FF");

    // No time part: output 3, state 1, delay 300 (sent high byte first).
    ASSERT_TRUE(send({kCondition, 3, 0, 1, 0, 0, 0, 0, 0x01, 0x2C, 0}));
    // A day (Friday): its start time.
    ASSERT_TRUE(send({kCondition, 3, 1, 0, 0, 0, 0, 0, 0x7D, 0x00, 5}));
    ASSERT_TRUE(send({kHoraire, 9, 5, 7, 45, 10}));
    // A time window: start and end.
    ASSERT_TRUE(send({kCondition, 3, 2, 1, 0, 0, 0, 0, 0xFF, 0xFF, 11}));
    ASSERT_TRUE(send({kHoraire, 9, 11, 8, 0, 0}));
    ASSERT_TRUE(send({kHoraire, 10, 0, 12, 30, 5}));
    // A period: start day 15, start month 3, 08:30, every 7 days.
    ASSERT_TRUE(send({kCondition, 4, 3, 0, 0, 0, 0, 0, 0, 60, 12}));
    ASSERT_TRUE(send({kHoraire, 11, 15, 3, 8, 30, 7}));

    EXPECT_EQ(stored(13 + 23 + 31 + 23 + 1),
              "03 00 00 01 00 00 00 00 00 00 00 2C 01 "
              "03 01 00 00 00 00 00 00 00 00 00 00 7D 09 00 05 07 2D 0A 00 00 00 00 "
              "03 00 01 01 00 00 00 00 00 00 00 FF FF 09 01 08 00 00 00 00 00 00 09 00 0C 1E 05 00 00 00 00 "
              "04 01 00 00 00 00 00 00 00 00 00 3C 00 0B 00 0F 03 08 1E 07 00 00 00 "
              "FF");
    EXPECT_EQ(protocol::longueurProgramme(std::array{0, 5, 11, 12}), 13U + 23 + 31 + 23 + 1)
        << "the EEPROM map sizes the records as the device lays them";
    EXPECT_TRUE(untouchedBeyondTheArea());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SimProgramTest, AConditionIsStoredOnceItsTimeHasArrived)
{
    open();
    ASSERT_TRUE(send({kStart}));
    ASSERT_TRUE(send({kCondition, 3, 0, 1}));
    ASSERT_TRUE(send({kCondition, 3, 1, 1, 0, 0, 0, 0, 0, 0, 11}));
    ASSERT_TRUE(send({kHoraire, 9, 11, 8, 0, 0}));
    // The transfer stops here: the window lacks its end.
    EXPECT_EQ(stored(14), "03 00 00 01 00 00 00 00 00 00 00 00 00 FF");

    // A retry of the same condition replaces it, and drops what followed.
    ASSERT_TRUE(send({kCondition, 3, 0, 0}));
    EXPECT_EQ(stored(14), "03 00 00 00 00 00 00 00 00 00 00 00 00 FF");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SimProgramTest, RequestsOutOfOrderGetNoReply)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> before;
        std::vector<std::uint8_t> refused;
        const char* warning;
    };
    const std::vector<std::uint8_t> mah255{kMah, 1, 9, 0, 0, 15, 1, 24, 255};
    const std::vector<std::uint8_t> mah0{kMah, 1, 9, 0, 0, 15, 1, 24, 0};
    const Case cases[] = {
        {"start without the clock request", {}, {kStart}, "without the clock request with flag 255"},
        {"start after a plain clock setting", {mah255, mah0}, {kStart}, "without the clock request"},
        {"condition before the start", {mah255}, {kCondition, 3, 0}, "outside a transfer"},
        {"a condition skipped", {mah255, {kStart}}, {kCondition, 3, 1}, "out of order"},
        {"the time of the last condition missing",
         {mah255, {kStart}, {kCondition, 3, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
         {kCondition, 3, 1},
         "before the time of condition 0"},
        {"a time request without a condition", {mah255, {kStart}}, {kHoraire, 9}, "without a condition"},
        {"a window end for a day", {mah255, {kStart}, {kCondition, 3, 0, 0, 0, 0, 0, 0, 0, 0, 5}}, {kHoraire, 10},
         "not one that this day code takes"},
        {"a start time for no time part", {mah255, {kStart}, {kCondition, 3, 0}}, {kHoraire, 9}, "day code 0"},
        {"a period for a window", {mah255, {kStart}, {kCondition, 3, 0, 0, 0, 0, 0, 0, 0, 0, 11}}, {kHoraire, 11},
         "not one that this day code takes"},
        {"output 255", {mah255, {kStart}}, {kCondition, 255, 0}, "end of the program or a comment mark"},
        {"output 253", {mah255, {kStart}}, {kCondition, 253, 0}, "end of the program or a comment mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        for (const auto& r : c.before)
            ASSERT_TRUE(send(r));
        EXPECT_FALSE(send(c.refused));
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_THAT(warnings[0], HasSubstr(c.warning));
        EXPECT_THAT(warnings[0], HasSubstr("device 1: program transfer"));
    }
}

TEST_F(SimProgramTest, TheProgramEndsBelowTheRunModeByte)
{
    open();
    ASSERT_TRUE(send({kStart}));
    // Five days (23 bytes each) and seven conditions without a time part
    // (13 each) take 206 bytes: the closing 0xFF lands at 254.
    std::uint8_t index = 0;
    for (; index < 5; ++index) {
        ASSERT_TRUE(send({kCondition, 3, index, 1, 0, 0, 0, 0, 0, 0, 8}));
        ASSERT_TRUE(send({kHoraire, 9, 8, 6, 0, 0}));
    }
    for (; index < 12; ++index)
        ASSERT_TRUE(send({kCondition, 3, index, 0}));
    EXPECT_EQ(sim->device(1)->eepromByte(254), protocol::FIN_PROGRAMME);
    EXPECT_EQ(sim->device(1)->eepromByte(253), 0);
    EXPECT_TRUE(warnings.empty());

    EXPECT_FALSE(send({kCondition, 3, index, 0}));
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_THAT(warnings[0], HasSubstr("condition 12 does not fit"));
    EXPECT_THAT(warnings[0], HasSubstr("255"));
    EXPECT_TRUE(untouchedBeyondTheArea());
    EXPECT_EQ(sim->device(1)->eepromByte(254), protocol::FIN_PROGRAMME) << "the stored program stays whole";

    // Six windows, the most the editor makes, fit.
    open();
    ASSERT_TRUE(send({kStart}));
    for (std::uint8_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(send({kCondition, 3, i, 1, 0, 0, 0, 0, 0, 0, 11}));
        ASSERT_TRUE(send({kHoraire, 9, 11, 8, 0, 0}));
        ASSERT_TRUE(send({kHoraire, 10, 0, 9, 0, 0}));
    }
    EXPECT_EQ(sim->device(1)->eepromByte(protocol::EE_PROGRAMME + 6 * 31), protocol::FIN_PROGRAMME);
}

TEST_F(SimProgramTest, ARestartEndsTheTransferAndKeepsTheStoredProgram)
{
    open();
    ASSERT_TRUE(send({kStart}));
    ASSERT_TRUE(send({kCondition, 3, 0, 1}));
    ASSERT_TRUE(send({protocol::CMD_RESET}));
    EXPECT_FALSE(send({kCondition, 3, 1, 1}));
    EXPECT_EQ(stored(14), "03 00 00 01 00 00 00 00 00 00 00 00 00 FF");
    EXPECT_EQ(warnings.size(), 1U);
}

TEST_F(SimProgramTest, TheManualActionSetsTheOutput)
{
    ASSERT_TRUE(send({protocol::CMD_ACTION_MANUELLE, 3, 1, 0}));
    EXPECT_EQ(sim->device(1)->output(), 1);
    ASSERT_TRUE(send({protocol::CMD_ACTION_MANUELLE, 255, 255, 1}));
    EXPECT_EQ(sim->device(1)->output(), 1) << "the program stop leaves the output";
    ASSERT_TRUE(send({protocol::CMD_ACTION_MANUELLE, 3, 0, 0}));
    EXPECT_EQ(sim->device(1)->output(), 0);
}

} // namespace
} // namespace vantrel::sim::test
