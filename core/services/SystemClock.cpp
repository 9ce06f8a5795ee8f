#include "core/services/SystemClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace vantrel::services {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

std::chrono::steady_clock::time_point SystemClock::steadyNow() const { return std::chrono::steady_clock::now(); }

void SystemClock::sleep(std::chrono::milliseconds duration)
{
    if (duration.count() > 0)
        std::this_thread::sleep_for(duration);
}

void SystemClock::wait(std::chrono::milliseconds duration)
{
    if (duration.count() <= 0) {
        processEvents();
        return;
    }
    if (QCoreApplication::instance() == nullptr) {
        sleep(duration);
        return;
    }
    // A local event loop that a timer ends: events are handled as they come,
    // without spinning.
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void SystemClock::processEvents()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

void SystemClock::processEventsExceptInput()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vantrel::services
