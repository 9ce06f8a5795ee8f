// bench_usb: the cost of the USB transport for one exchange as the device
// link makes it (open twice, write a 16-byte request, read the reply, close
// both), without the link's two fixed 10 ms pauses:
//   - in process, over the simulator (InProcessUsb);
//   - through the socket, with vantrel-devsim in its own process.
// The whole exchange must stay under 0.2 ms in process and under 1 ms
// through the socket beyond those pauses, so the transport's share must be
// well under that.

#include "bench/common/BenchSupport.h"
#include "core/protocol/DeviceProtocol.h"
#include "platform/checksum/Crc16.h"
#include "platform/usb/SimClientUsb.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "simulator/server/SocketServer.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace vantrel;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> versionRequest()
{
    std::vector<std::uint8_t> r(16, 0);
    r[0] = protocol::CMD_VERSION;
    const std::uint16_t crc = platform::crc16Modbus(std::span(r).first(14));
    r[14] = static_cast<std::uint8_t>(crc & 0xFFU);
    r[15] = static_cast<std::uint8_t>(crc >> 8U);
    return r;
}

// One exchange; false when the reply was not the 11 bytes expected.
bool exchange(platform::UsbDeviceLibrary& usb, const std::vector<std::uint8_t>& request)
{
    const auto out = usb.openDevice(1);
    const auto in = usb.openDevice(1);
    const bool written = usb.write(out, request);
    std::uint8_t reply[11];
    const std::size_t n = usb.read(in, reply, 500ms);
    usb.cancel(in);
    usb.close(in);
    usb.close(out);
    return written && n == sizeof reply && platform::crc16Modbus(reply) == 0;
}

using bench::Figures;

Figures measure(platform::UsbDeviceLibrary& usb, int iterations)
{
    const auto request = versionRequest();
    return bench::measure([&] { return exchange(usb, request); }, iterations);
}

void print(const char* what, const Figures& f, double goalUs)
{
    std::printf("%-52s median %8.2f us   p99 %8.2f us   goal: well under %.0f us  %s%s\n", what, f.medianUs, f.p99Us,
                goalUs, f.medianUs < goalUs ? "[met]" : "[MISSED]",
                f.failures > 0 ? "  (some exchanges failed)" : "");
}

} // namespace

int main()
{
    bool ok = true;
    {
        sim::VirtualTimeSource time;
        std::string error;
        auto simulator = sim::Simulator::create(time, {sim::DeviceSetup{}}, {}, error);
        sim::InProcessUsb usb(*simulator);
        const Figures f = measure(usb, 20000);
        print("in process, one exchange (2 opens, write, read, 2 closes)", f, 200);
        ok = ok && f.failures == 0 && f.medianUs < 200;
    }

    const auto folder = std::filesystem::temp_directory_path() / ("bench-usb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string socket = (folder / "s.sock").string();
    const std::string state = (folder / "state").string();
    const auto devsim = bench::siblingProgram("vantrel-devsim");
    std::unique_ptr<bench::ChildProcess> child;
    std::thread serverThread;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<sim::SocketServer> server;
    sim::SystemTimeSource time;
    const char* where = "through the socket, vantrel-devsim in its own process";
    if (std::filesystem::exists(devsim)) {
        child = std::make_unique<bench::ChildProcess>(
            std::vector<std::string>{devsim.string(), "--socket", socket, "--state", state});
    } else {
        where = "through the socket, server in a thread";
        std::string error;
        simulator = sim::Simulator::create(time, {sim::DeviceSetup{}}, {}, error);
        server = std::make_unique<sim::SocketServer>(*simulator);
        if (!server->listen(socket, error)) {
            std::fprintf(stderr, "bench_usb: %s\n", error.c_str());
            return 1;
        }
        serverThread = std::thread([&] { server->run(); });
    }
    {
        platform::SimClientUsb usb(socket);
        for (int i = 0; i < 200 && usb.deviceCount() == 0; ++i)
            std::this_thread::sleep_for(25ms);
        const Figures f = measure(usb, 5000);
        print(where, f, 1000);
        ok = ok && f.failures == 0 && f.medianUs < 1000;
    }
    child.reset();
    if (server) {
        server->stop();
        serverThread.join();
    }
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
