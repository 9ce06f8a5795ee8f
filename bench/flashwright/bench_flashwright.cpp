// A whole Flashwright run with the command line that Vantrel builds: the
// shipped parameter file, a 31.5 KiB image over the simulated PIC18F4550's
// program range (2015 rows), through the simulator client to vantrel-devsim.
// Goals: one wait only, of 1 to 2 s, while the device restarts into its
// boot loader; one erase packet per erase block and one write per row plus
// the run marker; the run's time beyond that wait under 2 s.

#include "bench/common/BenchSupport.h"
#include "loader/run/LoadStep.h"
#include "loader/run/ProgrammingRun.h"
#include "platform/bootlink/UsbBootLink.h"
#include "platform/usb/SimClientUsb.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

class RealClock final : public vantrel::services::Clock {
public:
    std::vector<std::chrono::milliseconds> waits;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    SteadyClock::time_point steadyNow() const override { return SteadyClock::now(); }
    void sleep(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
    void wait(std::chrono::milliseconds d) override
    {
        waits.push_back(d);
        std::this_thread::sleep_for(d);
    }
    void processEvents() override {}
};

struct QuietView final : flashwright::RunView {
    void setStatus(const QString&) override {}
    void showProgressBar() override {}
    void setProgressRange(int, int) override {}
    void setProgressValue(int) override {}
};

struct NoDialog final : flashwright::HexFileDialog {
    QString chooseHexFile(const QString&, const QString&) override { return {}; }
};

struct Boxes final : vantrel::services::Prompter {
    std::vector<QString> texts;
    vantrel::services::MessageResult message(const QString& text, const QString&, vantrel::services::MessageButtons,
                                             vantrel::services::MessageIcon) override
    {
        texts.push_back(text);
        return vantrel::services::MessageResult::Ok;
    }
};

// Counts erase packets and program-row writes on their way to the link.
class CountingLink final : public vantrel::platform::BootLink {
public:
    explicit CountingLink(vantrel::platform::BootLink& inner) : inner_(inner) {}
    int erasePackets = 0, programWrites = 0;

    std::int32_t openPIC(std::int32_t id, std::int32_t flags, std::int32_t t) override
    {
        return inner_.openPIC(id, flags, t);
    }
    void closePIC(std::int32_t h) override { inner_.closePIC(h); }
    std::int16_t sendRawData(std::int32_t h, std::span<const std::uint8_t> d, std::uint8_t n) override
    {
        return inner_.sendRawData(h, d, n);
    }
    std::int16_t readRawData(std::int32_t h, std::span<std::uint8_t> b, std::uint8_t& n) override
    {
        return inner_.readRawData(h, b, n);
    }
    std::int16_t sendGetPacket(std::int32_t h, std::span<std::uint8_t> p, std::uint8_t s, std::uint8_t m,
                               std::uint8_t w) override
    {
        erasePackets += p[0] == flashwright::BOOT_CMD_ERASE ? 1 : 0;
        return inner_.sendGetPacket(h, p, s, m, w);
    }
    std::int16_t readPIC(std::int32_t h, const vantrel::platform::BootRecord& r, std::span<std::uint8_t> d) override
    {
        return inner_.readPIC(h, r, d);
    }
    std::int16_t writePIC(std::int32_t h, const vantrel::platform::BootRecord& r,
                          std::span<const std::uint8_t> d) override
    {
        programWrites += r.command == flashwright::BOOT_CMD_WRITE ? 1 : 0;
        return inner_.writePIC(h, r, d);
    }

private:
    vantrel::platform::BootLink& inner_;
};

std::string fullImage()
{
    std::mt19937 gen(11);
    std::string hex;
    char line[64];
    for (std::uint32_t a = 0x0200; a < 0x7FF0; a += 16) {
        unsigned sum = 16 + (a >> 8U) + (a & 0xFFU);
        int n = std::snprintf(line, sizeof line, ":10%04X00", a);
        for (int i = 0; i < 16; ++i) {
            unsigned b = gen() & 0xFFU;
            if (a == 0x0200 && i == 1)
                b = 0xEF; // the application's GOTO at its entry
            sum += b;
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X", b);
        }
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X\r\n",
                      (0x100U - (sum & 0xFFU)) & 0xFFU);
        hex += line;
    }
    return hex + ":00000001FF\r\n";
}

} // namespace

int main()
{
    const fs::path dir =
        fs::temp_directory_path() / ("vantrel-bench-flashwright-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    struct Cleanup {
        fs::path p;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } cleanup{dir};

    std::error_code ec;
    fs::copy_file(FLASHWRIGHT_SHIPPED_INI, dir / "Flashwright.INI", ec);
    if (ec) {
        std::fprintf(stderr, "bench_flashwright: cannot copy the shipped Flashwright.INI (%s)\n", ec.message().c_str());
        return 1;
    }
    const std::string hexPath = (dir / "VANTREL_V2.70.hex").string();
    std::ofstream(hexPath, std::ios::binary) << fullImage();

    const std::string socket = (dir / "devsim.sock").string();
    vantrel::bench::ChildProcess devsim({vantrel::bench::siblingProgram("vantrel-devsim").string(), "--socket", socket,
                                         "--state", (dir / "state").string()});
    vantrel::platform::SimClientUsb usb(socket);
    bool up = false;
    for (int i = 0; i < 200 && devsim.started() && !up; ++i) {
        up = usb.control("list").has_value();
        if (!up)
            std::this_thread::sleep_for(25ms);
    }
    if (!up) {
        std::fprintf(stderr, "bench_flashwright: vantrel-devsim did not start\n");
        return 1;
    }

    Boxes boxes;
    const flashwright::ParameterFile ini(dir);
    const auto settings = flashwright::loadStep(
        "LANGUE=English ;device=vantrel;try_both;USBID=1;prg=" + hexPath + ";firmware=270", ini, boxes);
    if (!settings) {
        std::fprintf(stderr, "bench_flashwright: the load step refused the command line\n");
        return 1;
    }
    vantrel::platform::UsbBootLink link(usb);
    CountingLink counting(link);
    RealClock clock;
    QuietView view;
    NoDialog dialog;
    flashwright::ProgrammingRun run(*settings, ini, {dir, dir}, {view, dialog, boxes, clock, counting, {}});

    const auto start = SteadyClock::now();
    const flashwright::RunOutcome outcome = run.run();
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    if (outcome != flashwright::RunOutcome::Completed) {
        std::fprintf(stderr, "bench_flashwright: the run failed: %s\n",
                     boxes.texts.empty() ? "" : boxes.texts.back().toStdString().c_str());
        return 1;
    }

    double waited = 0;
    for (auto w : clock.waits)
        waited += static_cast<double>(w.count()) / 1000.0;
    const bool oneWait = clock.waits.size() == 1 && clock.waits[0] >= 1000ms && clock.waits[0] <= 2000ms;
    const int rows = (0x7FF0 - 0x0200) / 16;
    const int erases = (0x8000 - 0x0200) / 64;
    const bool counts = counting.erasePackets == erases && counting.programWrites == rows + 1;
    const double beyond = seconds - waited;
    const bool fast = beyond < 2.0;
    std::printf("Flashwright run with Vantrel's command line through vantrel-devsim (31.5 KiB, %d rows)\n", rows);
    std::printf("  whole run:                %7.3f s\n", seconds);
    std::printf("  waits:                    %zu of %.3f s; goal one of 1 to 2 s: %s\n", clock.waits.size(), waited,
                oneWait ? "met" : "NOT MET");
    std::printf("  erase packets, writes:    %d, %d; goal %d, %d: %s\n", counting.erasePackets, counting.programWrites,
                erases, rows + 1, counts ? "met" : "NOT MET");
    std::printf("  beyond the wait:          %7.3f s; goal < 2 s: %s\n", beyond, fast ? "met" : "NOT MET");
    return oneWait && counts && fast ? 0 : 1;
}
