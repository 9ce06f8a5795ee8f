// bench_link: the cost of one exchange of the device link (two opens, the
// framed request with its CRC, the read and its check, two closes) beyond
// its two fixed 10 ms pauses, which a clock whose pauses return at once
// leaves out:
//   - in process, over the device simulator (InProcessUsb);
//   - through the socket, to a vantrel-devsim that the bench starts.
// Goal: under 0.2 ms in process and under 1 ms through the socket.

#include "bench/common/BenchSupport.h"
#include "core/link/MultiUsb.h"
#include "core/protocol/DeviceProtocol.h"
#include "core/requests/DeviceRequests.h"
#include "platform/usb/SimClientUsb.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vantrel;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// The link's pauses cost nothing, so what is measured is the rest.
class NoPauseClock final : public services::Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
    [[nodiscard]] Steady::time_point steadyNow() const override { return Steady::now(); }
    void sleep(std::chrono::milliseconds) override {}
    void wait(std::chrono::milliseconds) override {}
    void processEvents() override {}
};

class CountingPrompter final : public services::Prompter {
public:
    services::MessageResult message(const QString&, const QString&, services::MessageButtons,
                                    services::MessageIcon) override
    {
        ++shown;
        return services::MessageResult::Ok;
    }
    int shown = 0;
};

class EnglishOnly final : public services::Translator {
public:
    QString traduction(const QString&, const QString& text, const QString&) override { return text; }
};

using bench::Figures;
using bench::measure;

bool report(const char* what, const Figures& f, double goalUs)
{
    const bool met = f.failures == 0 && f.medianUs < goalUs;
    std::printf("%-56s median %8.2f us   p99 %8.2f us   goal: under %5.0f us  %s%s\n", what, f.medianUs, f.p99Us,
                goalUs, met ? "[met]" : "[MISSED]", f.failures > 0 ? "  (some exchanges failed)" : "");
    return met;
}

// Version requests (reply of 9 + 2 bytes) and EEPROM reads through the
// request procedures, over usb.
bool run(platform::UsbDeviceLibrary& usb, const char* where, double goalUs, int iterations)
{
    core::ConnectionState state;
    NoPauseClock clock;
    CountingPrompter prompter;
    EnglishOnly translator;
    core::MultiUsb link(usb, state, clock, prompter);
    core::DeviceRequests requests(link, services::Texts(translator, [] { return QStringLiteral("English"); }), clock);

    core::TrameRequete version{};
    version[0] = protocol::CMD_VERSION;
    core::TrameReponse reply;
    bool met = report((std::string(where) + ", version request").c_str(),
                      measure([&] { return requests.echange(version, reply); }, iterations), goalUs);
    met = report((std::string(where) + ", EEPROM byte read").c_str(),
                 measure([&] { return requests.litEEprom(protocol::EE_NUMERO_SERIE).ok; }, iterations), goalUs)
          && met;
    return met && prompter.shown == 0;
}

} // namespace

int main()
{
    bool ok = true;
    {
        sim::VirtualTimeSource time;
        std::string error;
        auto simulator = sim::Simulator::create(time, {sim::DeviceSetup{}}, {}, error);
        if (!simulator) {
            std::fprintf(stderr, "bench_link: %s\n", error.c_str());
            return 1;
        }
        sim::InProcessUsb usb(*simulator);
        ok = run(usb, "in process", 200, 20000) && ok;
    }

    const auto devsim = bench::siblingProgram("vantrel-devsim");
    if (!std::filesystem::exists(devsim)) {
        std::fprintf(stderr, "bench_link: %s not found beside the bench\n", devsim.c_str());
        return 1;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("bench-link-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string socket = (folder / "devsim.sock").string();
    {
        const bench::ChildProcess devsimProcess({devsim.string(), "--socket", socket, "--state", (folder / "state").string()});
        if (!devsimProcess.started()) {
            std::fprintf(stderr, "bench_link: cannot start %s\n", devsim.c_str());
            std::filesystem::remove_all(folder);
            return 1;
        }
        platform::SimClientUsb usb(socket);
        for (int i = 0; i < 200 && usb.deviceCount() == 0; ++i)
            std::this_thread::sleep_for(25ms);
        ok = run(usb, "through the socket to vantrel-devsim", 1000, 5000) && ok;
    }
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
