#pragma once

// One simulated device with its simulated boot loader behind the
// in-process USB library, on virtual time, every write recorded.

#include "simulator/bootloader/SimulatedBootLoader.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace flashwright::test {

// Forwards to another USB library and records every write.
class RecordingUsb : public vantrel::platform::UsbDeviceLibrary {
public:
    explicit RecordingUsb(vantrel::platform::UsbDeviceLibrary& inner) : inner_(inner) {}
    std::vector<std::vector<std::uint8_t>> writes;

    int deviceCount() override { return inner_.deviceCount(); }
    std::int32_t deviceUniqueId(int index) override { return inner_.deviceUniqueId(index); }
    vantrel::platform::UsbHandle openDevice(std::int32_t id) override { return inner_.openDevice(id); }
    bool write(vantrel::platform::UsbHandle h, std::span<const std::uint8_t> bytes) override
    {
        writes.emplace_back(bytes.begin(), bytes.end());
        return inner_.write(h, bytes);
    }
    std::size_t read(vantrel::platform::UsbHandle h, std::span<std::uint8_t> b, std::chrono::milliseconds t) override
    {
        return inner_.read(h, b, t);
    }
    void cancel(vantrel::platform::UsbHandle h) override { inner_.cancel(h); }
    void close(vantrel::platform::UsbHandle h) override { inner_.close(h); }

private:
    vantrel::platform::UsbDeviceLibrary& inner_;
};

class SimulatedDevice {
public:
    explicit SimulatedDevice(vantrel::sim::DeviceSetup setup = {}, std::filesystem::path stateFolder = {})
    {
        vantrel::sim::Simulator::Options options;
        options.stateFolder = std::move(stateFolder);
        options.behaviours.bootLoader = [] { return std::make_unique<vantrel::sim::SimulatedBootLoader>(); };
        options.warn = [this](const std::string& line) { warnings.push_back(line); };
        std::string error;
        uniqueId = setup.uniqueId;
        simulator = vantrel::sim::Simulator::create(time, {setup}, std::move(options), error);
        EXPECT_TRUE(simulator) << error;
        usb = std::make_unique<vantrel::sim::InProcessUsb>(*simulator);
        recording = std::make_unique<RecordingUsb>(*usb);
    }

    vantrel::sim::Device& device() const { return *simulator->device(uniqueId); }
    vantrel::sim::SimulatedBootLoader& bootLoader() const { return *vantrel::sim::SimulatedBootLoader::of(device()); }
    vantrel::sim::BootLoaderCore& core() const { return bootLoader().core(device()); }
    void enterBootLoader() const { device().enterMode(vantrel::sim::DeviceMode::BootLoader); }

    std::vector<std::string> warnings;
    vantrel::sim::VirtualTimeSource time;
    std::int32_t uniqueId = 1;
    std::unique_ptr<vantrel::sim::Simulator> simulator;
    std::unique_ptr<vantrel::sim::InProcessUsb> usb;
    std::unique_ptr<RecordingUsb> recording;  // what the link under test talks to
};

} // namespace flashwright::test
