/*
 * Each class overrides one core interface and only writes down the calls it gets, so a test reads
 * the outcome from its members afterwards. Nothing is reset between scans: counters and calls add
 * up for the life of the object, while a control keeps just its last value.
 */
#pragma once

// Records of what the device choice did to the main window, the pointer
// and the firmware-update launch.

#include "core/devicechoice/DeviceControls.h"

#include <map>
#include <utility>
#include <vector>

namespace vantrel::test {

class RecordingControls final : public core::DeviceControls {
public:
    void setControlEnabled(core::DeviceControl control, bool enabled) override { enabled_[control] = enabled; }
    void stopLivePolling() override { ++pollingStops; }

    // Never set: nullopt.
    [[nodiscard]] std::optional<bool> enabled(core::DeviceControl control) const
    {
        const auto it = enabled_.find(control);
        return it == enabled_.end() ? std::nullopt : std::optional<bool>(it->second);
    }

    int pollingStops = 0;

private:
    std::map<core::DeviceControl, bool> enabled_;
};

class RecordingCursor final : public core::WaitCursor {
public:
    void showBusy() override { ++depth; ++shown; }
    void restore() override { --depth; }
    // Back at 0 once each showBusy has had its restore; negative if restore came too often.
    int depth = 0;
    int shown = 0;
};

class RecordingFirmware final : public core::FirmwareUpdateStarter {
public:
    void updateFirmware(bool ask, std::int32_t device) override { calls.emplace_back(ask, device); }
    std::vector<std::pair<bool, std::int32_t>> calls;
};

} // namespace vantrel::test
