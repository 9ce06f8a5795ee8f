#pragma once

// A program folder with its config.xml, and one simulated device (the
// standard firmware, with its program area) behind the link and the
// request procedures, on virtual time, for a user whose regional formats
// are the English (United Kingdom) ones unless the test chooses others
// (region). The device can be given its first EEPROM bytes and faults; its
// frames are traced.

#include "core/clock/DeviceClock.h"
#include "core/config/MemoryListControl.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/RegionalSettings.h"
#include "programming/storage/ProgramStore.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "simulator/standard/StandardBehaviours.h"
#include "tests/core/config/ConfigTestSupport.h"
#include "tests/programming/ProgramTestSupport.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantrel::programming::test {

class DeviceFixture : public core::config::testing::StoreFixture {
protected:
    // The device, with bytes laid over its first EEPROM image from address.
    void makeDevice(std::uint16_t address = 0, const std::vector<std::uint8_t>& bytes = {})
    {
        deviceClock.reset();
        requests.reset();
        link.reset();
        usb.reset();
        sim::DeviceSetup setup;
        setup.restartTime = std::chrono::milliseconds(3000);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            setup.eepromBytes.emplace_back(static_cast<std::uint16_t>(address + i), bytes[i]);
        sim::Simulator::Options options;
        options.behaviours = sim::standardBehaviours();
        options.trace = [this](const std::string& line) { trace.push_back(line); };
        options.warn = [this](const std::string& line) { warnings.push_back(line); };
        std::string error;
        simulator = sim::Simulator::create(simTime, {setup}, std::move(options), error);
        ASSERT_TRUE(simulator) << error;
        usb = std::make_unique<sim::InProcessUsb>(*simulator);
        link = std::make_unique<core::MultiUsb>(*usb, state, clock, prompter, region);
        requests = std::make_unique<core::DeviceRequests>(*link, texts(), clock);
        deviceClock = std::make_unique<core::DeviceClock>(*requests, clock, region);
        clock.setOnAdvance([this](std::chrono::milliseconds d) { simTime.advance(d); });
    }

    void fault(const std::string& spec)
    {
        const auto result = simulator->control("fault " + spec);
        ASSERT_TRUE(result.ok) << result.text;
    }

    [[nodiscard]] sim::Device& device() const { return *simulator->device(1); }

    // The EEPROM reads sent, as their addresses.
    [[nodiscard]] std::vector<int> eepromReads() const
    {
        std::vector<int> addresses;
        for (const std::string& line : trace) {
            if (line.rfind("> 1 FE ", 0) == 0)
                addresses.push_back(std::stoi(line.substr(7, 2), nullptr, 16)
                                    + 256 * std::stoi(line.substr(10, 2), nullptr, 16));
        }
        return addresses;
    }

    [[nodiscard]] services::Texts texts()
    {
        return services::Texts(*translator, [this] { return langues.text(); });
    }

    ProgramStore& programs()
    {
        if (!programs_)
            programs_ = std::make_unique<ProgramStore>(store());
        return *programs_;
    }

    // The program in config.xml.
    Conditions configProgram()
    {
        Conditions program;
        EXPECT_TRUE(programs().litConditions(program, nullptr));
        return program;
    }

    sim::VirtualTimeSource simTime;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<sim::InProcessUsb> usb;
    std::vector<std::string> trace;
    std::vector<std::string> warnings;
    services::FixedRegionalSettings region{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    core::ConnectionState state;
    vantrel::test::VirtualClock clock;
    vantrel::test::PassThroughTranslator passThrough;
    services::Translator* translator = &passThrough;
    core::config::MemoryListControl langues; // the main window's language list
    core::config::MemoryListControl sorties; // its outputs list
    std::unique_ptr<core::MultiUsb> link;
    std::unique_ptr<core::DeviceRequests> requests;
    std::unique_ptr<core::DeviceClock> deviceClock;

    // The main window's MAH, as the transfer calls it.
    void mah(std::uint8_t flag) { (void)deviceClock->mah(flag); }

private:
    std::unique_ptr<ProgramStore> programs_;
};

} // namespace vantrel::programming::test
