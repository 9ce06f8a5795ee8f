#pragma once

// A Clock on virtual time: pauses and waits move it ahead at once, so a
// test that waits seconds costs nothing. It records every pause and wait,
// can run a hook while the window would process its events (a timer tick,
// a click), and can pass the time it moves on to another virtual source
// (the device simulator's), so a device restarting for three seconds is
// back after the program's five-second wait.

#include "core/services/Clock.h"

#include <chrono>
#include <functional>
#include <vector>

namespace vantrel::test {

class VirtualClock final : public services::Clock {
public:
    // Starts at 15/01/2024 09:00:00 local time unless told otherwise.
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2024, 1, 15), QTime(9, 0)));

    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] std::chrono::steady_clock::time_point steadyNow() const override;
    void sleep(std::chrono::milliseconds duration) override;
    void wait(std::chrono::milliseconds duration) override;
    void processEvents() override;
    // Counted apart; the hook, which stands for the user's clicks, waits.
    void processEventsExceptInput() override { ++inputHeldRounds_; }

    // Moves the clock ahead without a pause or wait being recorded.
    void advance(std::chrono::milliseconds duration);
    // Puts the wall clock at when (the steady clock goes on unchanged).
    void setNow(const QDateTime& when);

    // Runs at every wait and processEvents, as pending window events would.
    void setEventHook(std::function<void()> hook) { eventHook_ = std::move(hook); }
    // Told about every move of the clock.
    void setOnAdvance(std::function<void(std::chrono::milliseconds)> onAdvance) { onAdvance_ = std::move(onAdvance); }

    [[nodiscard]] std::chrono::milliseconds elapsed() const { return elapsed_; }
    [[nodiscard]] const std::vector<std::chrono::milliseconds>& sleeps() const { return sleeps_; }
    [[nodiscard]] const std::vector<std::chrono::milliseconds>& waits() const { return waits_; }
    [[nodiscard]] std::chrono::milliseconds totalSlept() const;
    [[nodiscard]] int eventRounds() const { return eventRounds_; }
    [[nodiscard]] int inputHeldRounds() const { return inputHeldRounds_; }
    void clearRecords();

private:
    void runEvents();

    QDateTime wallStart_;
    std::chrono::milliseconds wallOffset_{0};
    std::chrono::milliseconds elapsed_{0};
    std::vector<std::chrono::milliseconds> sleeps_;
    std::vector<std::chrono::milliseconds> waits_;
    int eventRounds_ = 0;
    int inputHeldRounds_ = 0;
    bool inHook_ = false;
    std::function<void()> eventHook_;
    std::function<void(std::chrono::milliseconds)> onAdvance_;
};

} // namespace vantrel::test
