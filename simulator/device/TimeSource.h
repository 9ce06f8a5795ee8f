#pragma once

// Where the simulator takes its time from. The program runs on the system
// clocks; unit tests run on a virtual source that only moves when told to,
// so a device that waits seconds before it answers costs nothing.

#include <chrono>
#include <cstdint>

namespace vantrel::sim {

using Millis = std::chrono::milliseconds;

class TimeSource {
public:
    virtual ~TimeSource() = default;

    // Steady time, for reply delays, restarts and read time-outs.
    [[nodiscard]] virtual Millis now() const = 0;

    // The PC's local wall-clock reading: milliseconds from 01/01/1970
    // 00:00:00 local time (no time zone). Devices' clocks run from it.
    [[nodiscard]] virtual std::int64_t localWallMs() const = 0;

    // Lets duration pass: the virtual source jumps ahead, the system source
    // sleeps.
    virtual void pass(Millis duration) = 0;
};

class SystemTimeSource final : public TimeSource {
public:
    [[nodiscard]] Millis now() const override;
    [[nodiscard]] std::int64_t localWallMs() const override;
    void pass(Millis duration) override;
};

class VirtualTimeSource final : public TimeSource {
public:
    // Starts at the local wall-clock reading startLocalWallMs; by default
    // 15/01/2024 09:00:00.
    explicit VirtualTimeSource(std::int64_t startLocalWallMs = kDefaultStart) : wallStart_(startLocalWallMs) {}

    [[nodiscard]] Millis now() const override { return elapsed_; }
    [[nodiscard]] std::int64_t localWallMs() const override { return wallStart_ + elapsed_.count(); }
    void pass(Millis duration) override { advance(duration); }

    void advance(Millis duration)
    {
        if (duration.count() > 0)
            elapsed_ += duration;
    }

    static constexpr std::int64_t kDefaultStart = 1705309200000; // 15/01/2024 09:00:00

private:
    std::int64_t wallStart_;
    Millis elapsed_{0};
};

} // namespace vantrel::sim
