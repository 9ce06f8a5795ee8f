#pragma once

// A clock on virtual time: waits and pauses move it on at once, and every
// chance to process window events is counted.

#include "core/services/Clock.h"

#include <vector>

namespace flashwright::test {

class VirtualClock : public vantrel::services::Clock {
public:
    std::chrono::milliseconds elapsed{0};
    std::vector<std::chrono::milliseconds> waits;
    int eventPasses = 0;

    QDateTime now() const override
    {
        return QDateTime(QDate(2024, 1, 15), QTime(8, 30)).addMSecs(elapsed.count());
    }
    std::chrono::steady_clock::time_point steadyNow() const override
    {
        return std::chrono::steady_clock::time_point(elapsed);
    }
    void sleep(std::chrono::milliseconds d) override { elapsed += d; }
    void wait(std::chrono::milliseconds d) override
    {
        waits.push_back(d);
        elapsed += d;
        ++eventPasses;
    }
    void processEvents() override { ++eventPasses; }
};

} // namespace flashwright::test
