// The texts people give the simulator and the USB settings, on arbitrary
// input: devices files, fault texts, control commands and usb.conf. No
// crash, no memory fault; an accepted fault text formats to a text that
// parses to the same fault.

#include "platform/usb/LibusbSettings.h"
#include "simulator/device/DevicesFile.h"
#include "simulator/device/FaultInjector.h"
#include "simulator/device/Simulator.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantrel;
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
    case 0: {
        const auto result = sim::parseDevicesFile(text, "devices.json");
        if (result.error.empty() == result.devices.empty())
            std::abort();
        break;
    }
    case 1: {
        const auto spec = sim::parseFaultSpec(text, error);
        if (spec) {
            const auto again = sim::parseFaultSpec(sim::formatFaultSpec(*spec), error);
            if (!again || !(*again == *spec))
                std::abort();
        }
        break;
    }
    case 2: {
        static sim::VirtualTimeSource time;
        static auto simulator = [] {
            std::string e;
            return sim::Simulator::create(time, sim::defaultDevices(), {}, e);
        }();
        (void)simulator->control(text);
        break;
    }
    default: {
        platform::LibusbSettings settings;
        (void)platform::applyLibusbSettingsFile(text, "usb.conf", settings, error);
        break;
    }
    }
    return 0;
}
