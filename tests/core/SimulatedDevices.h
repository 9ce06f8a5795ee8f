#pragma once

// Simulated devices behind the in-process USB library, on the virtual time
// of the program's clock, with the link and the request procedures over
// them: what the device-side logic of the main window is tested against.

#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "simulator/standard/StandardBehaviours.h"
#include "tests/support/Frames.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/VirtualClock.h"

#include "core/services/RegionalSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::test {

// A device of this product (code 12) with current firmware, unless told
// otherwise.
inline sim::DeviceSetup device(std::int32_t uniqueId)
{
    sim::DeviceSetup setup;
    setup.uniqueId = uniqueId;
    setup.serialNumber = 240000 + uniqueId;
    return setup;
}

// The trace line of a request to device id: these leading bytes, zeros up
// to byte 13, then the CRC.
inline std::string requestLine(std::int32_t id, std::initializer_list<std::uint8_t> leading)
{
    Bytes payload(leading);
    payload.resize(14, 0);
    return "> " + std::to_string(id) + " " + hexText(withCrc(payload));
}

// The devices, their USB library and their trace; the program's clock
// moves the devices' time along with it.
class SimulatedBus {
public:
    SimulatedBus(const std::vector<sim::DeviceSetup>& devices, VirtualClock& clock)
    {
        sim::Simulator::Options options;
        options.behaviours = sim::standardBehaviours(); // the program area and the boot loader too
        options.trace = [this](const std::string& line) { trace_.push_back(line); };
        std::string error;
        simulator = sim::Simulator::create(simTime, devices, options, error);
        if (!simulator)
            throw std::runtime_error("simulator: " + error);
        usb = std::make_unique<sim::InProcessUsb>(*simulator);
        clock.setOnAdvance([this](std::chrono::milliseconds d) { simTime.advance(d); });
    }

    void fault(const std::string& spec) { control("fault " + spec); }

    void control(const std::string& line)
    {
        const auto result = simulator->control(line);
        if (!result.ok)
            throw std::runtime_error(line + ": " + result.text);
    }

    std::vector<std::string> takeTrace() { return std::exchange(trace_, {}); }

    // The frames sent to the devices ("> ID ..."), without the replies.
    std::vector<std::string> takeRequests()
    {
        std::vector<std::string> requests;
        for (const std::string& line : takeTrace()) {
            if (line.rfind("> ", 0) == 0)
                requests.push_back(line);
        }
        return requests;
    }

    sim::VirtualTimeSource simTime;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<sim::InProcessUsb> usb;

private:
    std::vector<std::string> trace_;
};

// A test on simulated devices with the link and the request procedures, for
// a user whose regional formats are the English (United Kingdom) ones unless
// the test chooses others (region).
class SimulatedDevicesTest : public ::testing::Test {
protected:
    // Call first in each test (or in SetUp).
    void attach(const std::vector<sim::DeviceSetup>& devices)
    {
        requests.reset();
        link.reset();
        bus.reset();
        bus = std::make_unique<SimulatedBus>(devices, clock);
        link = std::make_unique<core::MultiUsb>(*bus->usb, state, clock, prompter, region);
        requests = std::make_unique<core::DeviceRequests>(*link, texts(), clock);
    }

    [[nodiscard]] services::Texts texts()
    {
        return services::Texts(translator, [] { return QStringLiteral("English"); });
    }

    services::FixedRegionalSettings region{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    VirtualClock clock;
    ScriptedPrompter prompter;
    PassThroughTranslator translator;
    core::ConnectionState state;
    std::unique_ptr<SimulatedBus> bus;
    std::unique_ptr<core::MultiUsb> link;
    std::unique_ptr<core::DeviceRequests> requests;
};

} // namespace vantrel::test
