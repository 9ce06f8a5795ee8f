#include "simulator/device/TimeSource.h"

#include <ctime>
#include <thread>

namespace vantrel::sim {

Millis SystemTimeSource::now() const
{
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

std::int64_t SystemTimeSource::localWallMs() const
{
    const auto utc = std::chrono::system_clock::now();
    const auto utcMs = std::chrono::duration_cast<Millis>(utc.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    return utcMs + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

void SystemTimeSource::pass(Millis duration)
{
    if (duration.count() > 0)
        std::this_thread::sleep_for(duration);
}

} // namespace vantrel::sim
