#pragma once

// The Clock of the running program: the PC's clocks, real pauses, and waits
// during which the Qt event loop keeps running (timers fire, windows
// repaint). Without a Qt application object a wait is a plain pause.

#include "core/services/Clock.h"

namespace vantrel::services {

class SystemClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] std::chrono::steady_clock::time_point steadyNow() const override;
    void sleep(std::chrono::milliseconds duration) override;
    void wait(std::chrono::milliseconds duration) override;
    void processEvents() override;
    void processEventsExceptInput() override;
};

} // namespace vantrel::services
