#pragma once

// Time as the logic sees it: the wall clock, a steady clock, pauses and
// waits that keep the window responsive. The program uses the system
// clocks; tests use a virtual clock, so a wait of seconds costs nothing.

#include <QDateTime>

#include <chrono>

namespace vantrel::services {

class Clock {
public:
    virtual ~Clock() = default;

    // The PC's local wall-clock reading.
    [[nodiscard]] virtual QDateTime now() const = 0;

    // A monotonic reading, for measuring waits.
    [[nodiscard]] virtual std::chrono::steady_clock::time_point steadyNow() const = 0;

    // A pause that does not process window events.
    virtual void sleep(std::chrono::milliseconds duration) = 0;

    // A wait that lets the window process its pending events meanwhile.
    virtual void wait(std::chrono::milliseconds duration) = 0;

    // Lets the window process its pending events once.
    virtual void processEvents() = 0;

    // Lets the window repaint and run its timers once while the user's
    // clicks and keys wait until the caller is done, so that no command
    // starts in the middle of an exchange sequence. A clock without a
    // window processes events as processEvents() does.
    virtual void processEventsExceptInput() { processEvents(); }
};

} // namespace vantrel::services
