// The program's clock: a wait keeps the event loop running, a pause does
// not.

#include "core/services/SystemClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace vantrel::services {
namespace {

using namespace std::chrono_literals;

TEST(SystemClock, WaitHandlesEventsAndPauseDoesNot)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    SystemClock clock;

    int fired = 0;
    QTimer::singleShot(0, &app, [&] { ++fired; });
    clock.sleep(20ms);
    EXPECT_EQ(fired, 0);

    const auto start = clock.steadyNow();
    clock.wait(30ms);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(clock.steadyNow() - start, 30ms);

    QTimer::singleShot(0, &app, [&] { ++fired; });
    clock.processEvents();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(clock.now().isValid());
}

} // namespace
} // namespace vantrel::services
