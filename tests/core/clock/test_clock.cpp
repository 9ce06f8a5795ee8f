// The device clock: the CMD_MAH frames, the clock reading and what it
// shows, the stored correction and the clock-rate figures.

#include "core/clock/DeviceClock.h"
#include "core/dates/GestionDate.h"
#include "core/protocol/DeviceProtocol.h"
#include "tests/core/SimulatedDevices.h"
#include "tests/support/Frames.h"
#include "tests/support/ScriptedUsb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

class DeviceClockTest : public SimulatedDevicesTest {
protected:
    void attachOne(sim::DeviceSetup setup = device(1))
    {
        attach({setup});
        deviceClock = std::make_unique<core::DeviceClock>(*requests, clock, region);
    }
    std::unique_ptr<core::DeviceClock> deviceClock;
};

TEST_F(DeviceClockTest, MahSendsOneReadingOfThePcClock)
{
    attachOne();
    struct Case {
        QDateTime pc;
        std::uint8_t flag;
        std::string frame;
    };
    const std::vector<Case> cases{
        // Tuesday; the flag of the user's clock setting.
        {at(2013, 12, 24, 10, 30, 5), 0, requestLine(1, {0x01, 2, 10, 30, 5, 24, 12, 13, 0})},
        // Sunday is 7, Monday 1.
        {at(2013, 12, 22, 8, 0, 0), 0, requestLine(1, {0x01, 7, 8, 0, 0, 22, 12, 13, 0})},
        {at(2013, 12, 23, 8, 0, 0), 0, requestLine(1, {0x01, 1, 8, 0, 0, 23, 12, 13, 0})},
        // The year 2000 is 0 within its century; a program transfer's flag.
        {at(2000, 1, 1, 0, 0, 0), 255, requestLine(1, {0x01, 6, 0, 0, 0, 1, 1, 0, 255})},
        // A tenth of a second before midnight: every field of the same second.
        {at(2023, 12, 31, 23, 59, 59, 900), 0, requestLine(1, {0x01, 7, 23, 59, 59, 31, 12, 23, 0})},
    };
    for (const Case& c : cases) {
        clock.setNow(c.pc);
        EXPECT_EQ(deviceClock->mah(c.flag), c.pc);
        EXPECT_FALSE(state.timeOut);
        EXPECT_THAT(bus->takeRequests(), ElementsAre(c.frame)) << c.pc.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST_F(DeviceClockTest, ReadsTheClockAsDayMonthYearWhateverTheLocale)
{
    attachOne();
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        region.setLocale(locale);
        clock.setNow(at(2013, 12, 24, 10, 30, 5));
        (void)deviceClock->mah(0);
        EXPECT_EQ(deviceClock->litDateEtHeure(), QStringLiteral("24/12/13 - 10:30:05")) << locale.name().toStdString();
        EXPECT_EQ(deviceClock->secondesAppareil(), core::dateEnSecondes(at(2013, 12, 24, 10, 30, 5)).seconds);
    }
    // Years of two digits from 30 on are of the last century.
    clock.setNow(at(1999, 3, 1, 0, 0, 0));
    (void)deviceClock->mah(0);
    EXPECT_EQ(deviceClock->litDateEtHeure(), QStringLiteral("01/03/99 - 00:00:00"));
    EXPECT_EQ(deviceClock->secondesAppareil(), core::dateEnSecondes(at(1999, 3, 1, 0, 0, 0)).seconds);
}

TEST_F(DeviceClockTest, FailedReadingKeepsWhatWasShown)
{
    attachOne();
    clock.setNow(at(2013, 12, 24, 10, 30, 5));
    (void)deviceClock->mah(0);
    ASSERT_TRUE(deviceClock->litDateEtHeure());
    const double lu = deviceClock->secondesAppareil();

    bus->fault("no-reply,next=3");
    prompter.expect("Vantrel Absent (Time Out)");
    EXPECT_EQ(deviceClock->litDateEtHeure(), std::nullopt);
    EXPECT_TRUE(state.timeOut);

    bus->fault("bad-crc,next=3");
    prompter.expect("Vantrel Absent (CRC error)");
    EXPECT_EQ(deviceClock->litDateEtHeure(), std::nullopt);
    EXPECT_TRUE(state.crcError);
    EXPECT_EQ(deviceClock->secondesAppareil(), lu);
}

TEST(DeviceClockReply, FieldsThatMakeNoDateAreShownButNotTaken)
{
    ScriptedUsb usb;
    core::ConnectionState state;
    VirtualClock clock;
    ScriptedPrompter prompter;
    PassThroughTranslator translator;
    core::MultiUsb link(usb, state, clock, prompter);
    core::DeviceRequests requests(link, services::Texts(translator, [] { return QStringLiteral("English"); }), clock);
    core::DeviceClock deviceClock(requests, clock);

    usb.queueReply({0xF1, 24, 12, 13, 10, 30, 5});
    ASSERT_TRUE(deviceClock.litDateEtHeure());
    const double lu = deviceClock.secondesAppareil();
    usb.queueReply({0xF1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(deviceClock.litDateEtHeure(), QStringLiteral("00/00/00 - 00:00:00"));
    usb.queueReply({0xF1, 31, 2, 13, 25, 0, 0});
    EXPECT_EQ(deviceClock.litDateEtHeure(), QStringLiteral("31/02/13 - 25:00:00"));
    EXPECT_EQ(deviceClock.secondesAppareil(), lu);
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(DeviceClockTest, StoredCorrectionIsASignedValueLowByteFirst)
{
    sim::DeviceSetup setup = device(1);
    setup.eepromBytes = {{33, 0x18}, {34, 0xFC}, {35, 0xFF}, {36, 0xFF}};
    attachOne(setup);
    EXPECT_EQ(deviceClock->litValeurTimer(), QStringLiteral("-1000"));
    EXPECT_THAT(bus->takeRequests(),
                ElementsAre(requestLine(1, {0xFE, 33}), requestLine(1, {0xFE, 34}), requestLine(1, {0xFE, 35}),
                            requestLine(1, {0xFE, 36})));

    // A failed byte gives no value, and the others are still read.
    bus->fault("no-reply,addr=34");
    prompter.expect("Vantrel Absent (Time Out)");
    EXPECT_EQ(deviceClock->litValeurTimer(), std::nullopt);
    EXPECT_EQ(bus->takeRequests().size(), 4U + 2U); // 34 asked three times
}

TEST(DeviceClockFigures, CorrectionFigureOfTheStoredCorrection)
{
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const std::vector<std::pair<double, const char*>> cases{
        {0, "32.0000"}, {1, ".0000"},    {2, "16.0000"},     {1000, "31.9680"},
        {-1, ".0000"},  {-2, "64.0000"}, {-1000, "32.0320"}, {0.5, "-32.0000"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(core::DeviceClock::texteCorrection(core::DeviceClock::figureCorrection(n), uk), text) << n;
    const QLocale france(QLocale::French, QLocale::France);
    EXPECT_EQ(core::DeviceClock::texteCorrection(core::DeviceClock::figureCorrection(1000), france), "31,9680");
    EXPECT_EQ(core::DeviceClock::texteCorrection(core::DeviceClock::figureCorrection(1), france), ",0000");
}

TEST_F(DeviceClockTest, ClockRateFiguresOfADeviceThatGainsOrLoses)
{
    // 100 s behind or ahead after 100000 s: one second per 1000.
    for (const auto& [rate, ratio] : {std::pair{0.999, "1000"}, std::pair{1.001, "-1000"}, std::pair{1.0, "0"}}) {
        sim::DeviceSetup setup = device(1);
        setup.clockRate = rate;
        attachOne(setup);
        const QDateTime programmation = at(2024, 1, 15, 9, 0, 0);
        clock.setNow(programmation);
        (void)deviceClock->mah(0);
        deviceClock->setSecondesProgrammation(core::dateEnSecondes(programmation).seconds);
        if (rate != 1.0)
            clock.advance(100000s);
        ASSERT_TRUE(deviceClock->litDateEtHeure());

        const core::DeriveTemps derive = deviceClock->calculeDeriveTemps(QStringLiteral("1000"));
        EXPECT_EQ(derive.rapport, QString::fromLatin1(ratio)) << rate;
        EXPECT_EQ(derive.correction, QStringLiteral("31.9680"));
        EXPECT_EQ(deviceClock->secondesPC(), core::dateEnSecondes(clock.now()).seconds);
    }
}

TEST_F(DeviceClockTest, RatioKeepsItsFifteenDigitsAndTheLocaleSeparator)
{
    attachOne();
    region.setLocale(QLocale(QLocale::French, QLocale::France));
    clock.setNow(at(2024, 1, 15, 9, 0, 0));
    deviceClock->setSecondesProgrammation(core::dateEnSecondes(at(2024, 1, 15, 8, 0, 0)).seconds);
    (void)deviceClock->mah(0);
    ASSERT_TRUE(deviceClock->litDateEtHeure());
    clock.setNow(at(2024, 1, 15, 9, 0, 7)); // the device 7 s behind: 3607 / 7
    const core::DeriveTemps derive = deviceClock->calculeDeriveTemps(QStringLiteral("0"));
    EXPECT_EQ(derive.rapport, QStringLiteral("515,285714285714"));
    EXPECT_EQ(derive.correction, QStringLiteral("32,0000"));

    // A stored correction that is not a number leaves both boxes alone.
    const core::DeriveTemps rien = deviceClock->calculeDeriveTemps(QStringLiteral("abc"));
    EXPECT_EQ(rien.rapport, std::nullopt);
    EXPECT_EQ(rien.correction, std::nullopt);
}

} // namespace
} // namespace vantrel::test
