#include "tests/support/VirtualClock.h"

#include <numeric>

namespace vantrel::test {

VirtualClock::VirtualClock(QDateTime start) : wallStart_(std::move(start)) { }

QDateTime VirtualClock::now() const { return wallStart_.addMSecs((elapsed_ + wallOffset_).count()); }

std::chrono::steady_clock::time_point VirtualClock::steadyNow() const
{
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(elapsed_));
}

void VirtualClock::advance(std::chrono::milliseconds duration)
{
    if (duration.count() <= 0)
        return;
    elapsed_ += duration;
    if (onAdvance_)
        onAdvance_(duration);
}

void VirtualClock::setNow(const QDateTime& when)
{
    wallStart_ = when;
    wallOffset_ = -elapsed_;
}

void VirtualClock::sleep(std::chrono::milliseconds duration)
{
    sleeps_.push_back(duration);
    advance(duration);
}

void VirtualClock::wait(std::chrono::milliseconds duration)
{
    waits_.push_back(duration);
    runEvents();
    advance(duration);
}

void VirtualClock::processEvents() { runEvents(); }

void VirtualClock::runEvents()
{
    ++eventRounds_;
    // A hook that itself waits must not run again inside itself.
    if (!eventHook_ || inHook_)
        return;
    inHook_ = true;
    eventHook_();
    inHook_ = false;
}

std::chrono::milliseconds VirtualClock::totalSlept() const
{
    return std::accumulate(sleeps_.begin(), sleeps_.end(), std::chrono::milliseconds(0));
}

void VirtualClock::clearRecords()
{
    sleeps_.clear();
    waits_.clear();
    eventRounds_ = 0;
    inputHeldRounds_ = 0;
}

} // namespace vantrel::test
