// Lire, Continu and the live polling: what each tick asks for, the failures
// that stop the polling and the one that does not, and the ticks that are
// skipped while another operation or a modal window is under way.

#include "tests/mainwindow/MainLogicFixture.h"

#include <gmock/gmock.h>

namespace vantrel::mainwindow::test {
namespace {

using ::testing::ElementsAre;

class LivePollingTest : public MainLogicTest {
protected:
    void SetUp() override
    {
        MainLogicTest::SetUp();
        build();
    }

    // The full read that ticking Continu starts, then the requests of the
    // ticks that follow.
    void startPolling()
    {
        continu.setValue(1);
        ASSERT_TRUE(timerEntree.isEnabled());
        trace.clear();
    }
};

TEST_F(LivePollingTest, TickingContinuReadsEverythingThenEveryTickReadsTheLiveValues)
{
    continu.setValue(1);
    EXPECT_GE(requestsSent().size(), 40U); // the full read
    EXPECT_TRUE(timerEntree.isEnabled());
    EXPECT_EQ(timerEntree.interval(), 1000);
    ASSERT_TRUE(timerEntree.tick());
    EXPECT_THAT(requestsSent(), ElementsAre("F1", "FC", "FC", "F0"));
    ASSERT_TRUE(timerEntree.tick());
    EXPECT_THAT(requestsSent(), ElementsAre("F1", "FC", "FC", "F0"));
    EXPECT_EQ(continu.value(), 1);

    continu.setValue(0);
    EXPECT_FALSE(timerEntree.isEnabled());
    EXPECT_TRUE(requestsSent().empty());
}

TEST_F(LivePollingTest, AClockTimeOutStopsThePollingAfterThatSingleRequest)
{
    startPolling();
    fault("no-reply,cmd=0xF1");
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    timerEntree.tick();
    EXPECT_THAT(requestsSent(), ElementsAre("F1", "F1", "F1"));
    EXPECT_EQ(continu.value(), 0);
    EXPECT_FALSE(timerEntree.isEnabled());
    EXPECT_FALSE(state.timeOut); // cleared by Continu's click event
}

TEST_F(LivePollingTest, ACrcErrorStopsThePollingOnlyOnTheVersionRead)
{
    startPolling();
    fault("bad-crc,cmd=0xFC,next=3");
    prompter.expect(QStringLiteral("Vantrel Absent (CRC error)"));
    timerEntree.tick();
    EXPECT_EQ(continu.value(), 1);
    EXPECT_TRUE(timerEntree.isEnabled());

    fault("bad-crc,cmd=0xF0");
    prompter.expect(QStringLiteral("Vantrel Absent (CRC error)"));
    timerEntree.tick();
    EXPECT_EQ(continu.value(), 0);
    EXPECT_FALSE(timerEntree.isEnabled());
}

TEST_F(LivePollingTest, TickingContinuWithTheDeviceAbsentReadsThenTheFirstTickStops)
{
    ASSERT_TRUE(simulator->control("set 1 silent 1").ok);
    prompter.answerUnscripted(services::MessageResult::Ok);
    continu.setValue(1);
    EXPECT_TRUE(timerEntree.isEnabled());
    EXPECT_GT(prompter.count(), 5U);
    timerEntree.tick();
    EXPECT_EQ(continu.value(), 0);
    EXPECT_FALSE(timerEntree.isEnabled());
}

TEST_F(LivePollingTest, TicksAreSkippedWhileAnotherOperationOrAModalWindowIsUnderWay)
{
    startPolling();
    {
        const core::BusyScope busy(state);
        timerEntree.tick();
    }
    modalOpen = true;
    timerEntree.tick();
    EXPECT_TRUE(requestsSent().empty());
    EXPECT_EQ(polling->ticksSkipped(), 2);
    modalOpen = false;
    timerEntree.tick();
    EXPECT_EQ(requestsSent().size(), 4U);

    // A tick that comes while a failing exchange of a tick shows its
    // message (whose event loop lets the timer fire) does nothing.
    fault("no-reply,cmd=0xF1");
    int nested = 0;
    prompter.expect(QStringLiteral("Vantrel Absent (Time Out)"));
    clock.setEventHook([&] {
        if (timerEntree.isEnabled() && nested++ < 3)
            timerEntree.tick();
    });
    timerEntree.tick();
    clock.setEventHook({});
    EXPECT_THAT(requestsSent(), ElementsAre("F1", "F1", "F1"));
}

TEST_F(LivePollingTest, LireStopsThePollingThenReadsEverything)
{
    startPolling();
    lire.setEnabled(false);
    state.timeOut = true;
    polling->lireClick();
    EXPECT_EQ(continu.value(), 0);
    EXPECT_FALSE(timerEntree.isEnabled());
    EXPECT_GE(requestsSent().size(), 40U);
    EXPECT_TRUE(lire.isEnabled());
    EXPECT_GE(lire.focusCount(), 1);
    EXPECT_EQ(cursor.depth, 0);
}

} // namespace
} // namespace vantrel::mainwindow::test
