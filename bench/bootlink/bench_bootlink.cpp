// A whole erase and write of the simulated PIC18F4550's program range
// (0x000200-0x007FFF of its 32 KiB flash: 504 erase packets, 2015 rows and
// the run marker) through the boot-loader link to the simulated boot
// loader, with every USB transfer taking 1 ms as on a full-speed bus.
// Goal: within 1.2 x the floor of (packets sent) x 2 ms (one write and one
// read per packet).

#include "loader/bootops/BootOperations.h"
#include "loader/hex/HexFile.h"
#include "platform/bootlink/UsbBootLink.h"
#include "simulator/bootloader/SimulatedBootLoader.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Waits until t: a sleep for most of it, then a short spin, so that the
// modelled transfer time is not stretched by the scheduler's wake-up delay.
void waitUntil(SteadyClock::time_point t)
{
    std::this_thread::sleep_until(t - 300us);
    while (SteadyClock::now() < t) {
    }
}

// Every write and every read of the inner library lasts at least
// transferTime, and counts.
class TimedUsb final : public vantrel::platform::UsbDeviceLibrary {
public:
    TimedUsb(vantrel::platform::UsbDeviceLibrary& inner, std::chrono::microseconds transferTime)
        : inner_(inner), transfer_(transferTime)
    {
    }
    int writes = 0, reads = 0;

    int deviceCount() override { return inner_.deviceCount(); }
    std::int32_t deviceUniqueId(int index) override { return inner_.deviceUniqueId(index); }
    vantrel::platform::UsbHandle openDevice(std::int32_t id) override { return inner_.openDevice(id); }
    bool write(vantrel::platform::UsbHandle h, std::span<const std::uint8_t> bytes) override
    {
        const auto end = SteadyClock::now() + transfer_;
        ++writes;
        const bool ok = inner_.write(h, bytes);
        waitUntil(end);
        return ok;
    }
    std::size_t read(vantrel::platform::UsbHandle h, std::span<std::uint8_t> b, std::chrono::milliseconds t) override
    {
        const auto end = SteadyClock::now() + transfer_;
        ++reads;
        const std::size_t n = inner_.read(h, b, t);
        waitUntil(end);
        return n;
    }
    void cancel(vantrel::platform::UsbHandle h) override { inner_.cancel(h); }
    void close(vantrel::platform::UsbHandle h) override { inner_.close(h); }

private:
    vantrel::platform::UsbDeviceLibrary& inner_;
    std::chrono::microseconds transfer_;
};

class RealClock final : public vantrel::services::Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    SteadyClock::time_point steadyNow() const override { return SteadyClock::now(); }
    void sleep(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
    void wait(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
    void processEvents() override {}
};

struct NoProgress final : flashwright::ProgressDisplay {
    void setProgressRange(int, int) override {}
    void setProgressValue(int) override {}
};

struct Run {
    double seconds = 0;
    int packets = 0;
    bool ok = false;
};

Run eraseAndWrite(const fs::path& folder, std::int32_t rows, std::chrono::microseconds transfer)
{
    vantrel::sim::SystemTimeSource time;
    vantrel::sim::Simulator::Options options;
    options.behaviours.bootLoader = [] { return std::make_unique<vantrel::sim::SimulatedBootLoader>(); };
    std::string error;
    auto simulator = vantrel::sim::Simulator::create(time, {vantrel::sim::DeviceSetup{}}, std::move(options), error);
    if (!simulator) {
        std::fprintf(stderr, "bench_bootlink: %s\n", error.c_str());
        return {};
    }
    simulator->device(1)->enterMode(vantrel::sim::DeviceMode::BootLoader);
    vantrel::sim::InProcessUsb inProcess(*simulator);
    TimedUsb usb(inProcess, transfer);
    vantrel::platform::UsbBootLink link(usb);
    RealClock clock;
    NoProgress progress;
    flashwright::BootOperations ops(link, clock, progress, folder);
    const flashwright::PartLayout part{0x000200, 0x007FFF, 1, 32, 64};
    ops.setMode({.usbId = 1, .oldMode = false, .tryBoth = false});
    ops.setPartLayout(part);

    const auto start = SteadyClock::now();
    bool ok = ops.openBootConnection() > 0;
    ok = ok && ops.eraseFlash(part.pmRangeLow, part.pmRangeHigh) == 1;
    ok = ok && ops.writeProgramMemory(part.writeBlock, 1, flashwright::BOOT_CMD_WRITE, "progmem.txt", rows) == 1;
    ok = ok && ops.writeRunMarker(part.writeBlock, 1, flashwright::BOOT_CMD_WRITE) == 16;
    const auto end = SteadyClock::now();
    ops.closeConnection();
    return {std::chrono::duration<double>(end - start).count(), usb.writes, ok && usb.writes == usb.reads};
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("vantrel-bench-bootlink-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    struct Cleanup {
        fs::path p;
        ~Cleanup() { std::error_code ec; fs::remove_all(p, ec); }
    } cleanup{dir};

    // An image over the whole program range below the run-marker row.
    std::mt19937 gen(7);
    std::string hex;
    char line[64];
    for (std::uint32_t a = 0x0200; a < 0x7FF0; a += 16) {
        unsigned sum = 16 + (a >> 8U) + (a & 0xFFU);
        int n = std::snprintf(line, sizeof line, ":10%04X00", a);
        for (int i = 0; i < 16; ++i) {
            const unsigned b = gen() & 0xFFU;
            sum += b;
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X", b);
        }
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X\r\n", (0x100U - (sum & 0xFFU)) & 0xFFU);
        hex += line;
    }
    hex += ":00000001FF\r\n";
    const auto converted =
        flashwright::convertHexText(hex, dir, {"progmem.txt", "eedata.txt", "userid.txt", "config.txt"});
    if (converted.result <= 0) {
        std::fprintf(stderr, "bench_bootlink: conversion failed\n");
        return 1;
    }

    const Run bare = eraseAndWrite(dir, converted.result, 0us);
    const Run timed = eraseAndWrite(dir, converted.result, 1000us);
    if (!bare.ok || !timed.ok) {
        std::fprintf(stderr, "bench_bootlink: the erase and write failed\n");
        return 1;
    }
    const double floor = timed.packets * 0.002;
    const double ratio = timed.seconds / floor;
    const bool met = ratio <= 1.2;
    std::printf("Erase and write of 0x000200-0x007FFF (31.5 KiB, %d rows) through the link to the simulator\n",
                converted.result);
    std::printf("  packets sent:         %d (each one write and one read)\n", timed.packets);
    std::printf("  without USB time:     %8.3f s (link and simulated boot loader alone)\n", bare.seconds);
    std::printf("  with 1 ms a transfer: %8.3f s, floor %.3f s\n", timed.seconds, floor);
    std::printf("  ratio %.3f, goal <= 1.20: %s\n", ratio, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
