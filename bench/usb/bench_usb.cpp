// bench_usb: the cost of the USB transport for one exchange as the device
// link makes it (open twice, write a 16-byte request, read the reply, close
// both), without the link's two fixed 10 ms pauses:
//   - in process, over the simulator (InProcessUsb);
//   - through the socket, with vantrel-devsim in its own process.
// The whole exchange must stay under 0.2 ms in process and under 1 ms
// through the socket beyond those pauses, so the transport's share must be
// well under that.

#include "core/protocol/Crc16.h"
#include "core/protocol/DeviceProtocol.h"
#include "platform/usb/SimClientUsb.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "simulator/server/SocketServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace vantrel;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> versionRequest()
{
    std::vector<std::uint8_t> r(16, 0);
    r[0] = protocol::CMD_VERSION;
    const std::uint16_t crc = protocol::crc16Modbus(std::span(r).first(14));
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
    return written && n == sizeof reply && protocol::crc16Modbus(reply) == 0;
}

struct Figures {
    double medianUs = 0;
    double p99Us = 0;
    int failures = 0;
};

Figures measure(platform::UsbDeviceLibrary& usb, int iterations)
{
    const auto request = versionRequest();
    for (int i = 0; i < iterations / 10; ++i)
        exchange(usb, request); // warm up
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(iterations));
    Figures f;
    for (int i = 0; i < iterations; ++i) {
        const auto start = Clock::now();
        if (!exchange(usb, request))
            ++f.failures;
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    f.medianUs = us[us.size() / 2];
    f.p99Us = us[us.size() * 99 / 100];
    return f;
}

void print(const char* what, const Figures& f, double goalUs)
{
    std::printf("%-52s median %8.2f us   p99 %8.2f us   goal: well under %.0f us  %s%s\n", what, f.medianUs, f.p99Us,
                goalUs, f.medianUs < goalUs ? "[met]" : "[MISSED]",
                f.failures > 0 ? "  (some exchanges failed)" : "");
}

std::filesystem::path siblingDevsim()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path() / "vantrel-devsim";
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
    const auto devsim = siblingDevsim();
    pid_t child = -1;
    std::thread serverThread;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<sim::SocketServer> server;
    sim::SystemTimeSource time;
    const char* where = "through the socket, vantrel-devsim in its own process";
    if (std::filesystem::exists(devsim)) {
        std::vector<std::string> args = {devsim.string(), "--socket", socket, "--state", state};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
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
    if (child > 0) {
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
    }
    if (server) {
        server->stop();
        serverThread.join();
    }
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
