// A whole Flashwright run of a 32 KiB image through vantrel-devsim: the
// shipped parameter file, a device of PELLAM5-12 whose simulated boot
// loader plays a PIC18F4620 (64 KiB of flash), the image from 0x000200 to
// 0x0081FF (2048 rows), erased, written, read back and marked, through the
// simulator client.
//
// The floor is what the run's exchanges cost on that socket: the number of
// exchanges of each kind (erase packet, row write, read-back, and the few
// others) times the time one such exchange takes, measured in the same run
// after it. Goals: one wait only, of 1 to 2 s, while the device restarts
// into its boot loader; one erase packet per erase block, one write per row
// plus the run marker; the run's time beyond that wait at most 1.5 times
// the floor, the read-back included.

#include "bench/common/BenchSupport.h"
#include "loader/run/LoadStep.h"
#include "loader/run/ProgrammingRun.h"
#include "platform/bootlink/UsbBootLink.h"
#include "platform/usb/SimClientUsb.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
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
    void processEvents() override { }
};

struct QuietView final : flashwright::RunView {
    void setStatus(const QString&) override { }
    void showProgressBar() override { }
    void setProgressRange(int, int) override { }
    void setProgressValue(int) override { }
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

// Counts the exchanges of the run by kind on their way to the link.
class CountingLink final : public vantrel::platform::BootLink {
public:
    explicit CountingLink(vantrel::platform::BootLink& inner) : inner_(inner) { }
    int erasePackets = 0, programWrites = 0, readBacks = 0, others = 0;

    std::int32_t openPIC(std::int32_t id, std::int32_t flags, std::int32_t t) override
    {
        ++others;
        return inner_.openPIC(id, flags, t);
    }
    void closePIC(std::int32_t h) override
    {
        ++others;
        inner_.closePIC(h);
    }
    std::int16_t sendRawData(std::int32_t h, std::span<const std::uint8_t> d, std::uint8_t n) override
    {
        ++others;
        return inner_.sendRawData(h, d, n);
    }
    std::int16_t readRawData(std::int32_t h, std::span<std::uint8_t> b, std::uint8_t& n) override
    {
        ++others;
        return inner_.readRawData(h, b, n);
    }
    std::int16_t sendGetPacket(std::int32_t h, std::span<std::uint8_t> p, std::uint8_t s, std::uint8_t m,
                               std::uint8_t w) override
    {
        ++(p[0] == flashwright::BOOT_CMD_ERASE ? erasePackets : others);
        return inner_.sendGetPacket(h, p, s, m, w);
    }
    std::int16_t readPIC(std::int32_t h, const vantrel::platform::BootRecord& r, std::span<std::uint8_t> d) override
    {
        ++(r.dataLength > 2 ? readBacks : others);
        return inner_.readPIC(h, r, d);
    }
    std::int16_t writePIC(std::int32_t h, const vantrel::platform::BootRecord& r,
                          std::span<const std::uint8_t> d) override
    {
        ++(r.command == flashwright::BOOT_CMD_WRITE ? programWrites : others);
        return inner_.writePIC(h, r, d);
    }

private:
    vantrel::platform::BootLink& inner_;
};

// The mean time of one exchange of a kind, in seconds: n of them in a row.
double secondsPerExchange(int n, const std::function<bool()>& once)
{
    const auto start = SteadyClock::now();
    for (int i = 0; i < n; ++i)
        if (!once())
            return -1;
    return std::chrono::duration<double>(SteadyClock::now() - start).count() / n;
}

constexpr std::uint32_t kImageStart = 0x0200;
constexpr std::uint32_t kImageEnd = kImageStart + 0x8000; // 32 KiB

std::string image32k()
{
    std::mt19937 gen(11);
    std::string hex;
    char line[64];
    for (std::uint32_t a = kImageStart; a < kImageEnd; a += 16) {
        unsigned sum = 16 + (a >> 8U) + (a & 0xFFU);
        int n = std::snprintf(line, sizeof line, ":10%04X00", a);
        for (int i = 0; i < 16; ++i) {
            unsigned b = gen() & 0xFFU;
            if (a == kImageStart && i == 1)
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
    const fs::path dir
        = fs::temp_directory_path() / ("vantrel-bench-flashwright-" + std::to_string(std::random_device{}()));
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
    const std::string hexPath = (dir / "PELLAM_V2.70.hex").string();
    std::ofstream(hexPath, std::ios::binary) << image32k();
    std::ofstream(dir / "devices.json") << R"({"devices": [{"uniqueId": 1, "bootload": {"part": "PIC18F4620"}}]})";

    const std::string socket = (dir / "devsim.sock").string();
    vantrel::bench::ChildProcess devsim({vantrel::bench::siblingProgram("vantrel-devsim").string(), "--socket", socket,
                                         "--state", (dir / "state").string(), "--devices",
                                         (dir / "devices.json").string()});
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
    const auto settings
        = flashwright::loadStep("usbid=1;device=pellam5-12;prg=" + hexPath + ";firmware=270", ini, boxes);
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

    // The cost of each kind of exchange on the same socket, to the same
    // boot loader (still running: the device has not been power-cycled):
    // erase packets above the image, rows of 0xFF there (which change
    // nothing), read-backs of 128 bytes, and configuration reads for the rest.
    const std::int32_t h = link.openPIC(1, 0, 150);
    std::uint32_t free = 0xF000;
    const double eraseCost = secondsPerExchange(200, [&] {
        vantrel::platform::BootPacket p{flashwright::BOOT_CMD_ERASE, 1, static_cast<std::uint8_t>(free),
                                        static_cast<std::uint8_t>(free >> 8U), 0};
        free = free >= 0xFFC0 ? 0xF000 : free + 64;
        return link.sendGetPacket(h, p, 5, 255, 5) >= 0;
    });
    const std::array<std::uint8_t, 16> blank = [] {
        std::array<std::uint8_t, 16> b{};
        b.fill(0xFF);
        return b;
    }();
    const double writeCost = secondsPerExchange(400, [&] {
        return link.writePIC(h, {flashwright::BOOT_CMD_WRITE, 16, 0xF000, 64, 1}, blank) == 16;
    });
    std::array<std::uint8_t, 128> back{};
    const double readCost = secondsPerExchange(200, [&] {
        return link.readPIC(h, {flashwright::BOOT_CMD_READ, 128, kImageStart, 1, 1}, back) == 128;
    });
    const double otherCost = secondsPerExchange(200, [&] {
        vantrel::platform::BootPacket p{flashwright::BOOT_CMD_READ_CONFIG, 1, 0x02, 0x00, 0x30};
        return link.sendGetPacket(h, p, 5, 255, 1) >= 6;
    });
    link.closePIC(h);
    if (eraseCost < 0 || writeCost < 0 || readCost < 0 || otherCost < 0) {
        std::fprintf(stderr, "bench_flashwright: the exchanges measured after the run failed\n");
        return 1;
    }

    double waited = 0;
    for (auto w : clock.waits)
        waited += static_cast<double>(w.count()) / 1000.0;
    const bool oneWait = clock.waits.size() == 1 && clock.waits[0] >= 1000ms && clock.waits[0] <= 2000ms;
    const int rows = static_cast<int>((kImageEnd - kImageStart) / 16);
    const int erases = (0x10000 - 0x0200) / 64;
    const bool counts = counting.erasePackets == erases && counting.programWrites == rows + 1;
    const double floor = counting.erasePackets * eraseCost + counting.programWrites * writeCost
        + counting.readBacks * readCost + counting.others * otherCost;
    const double beyond = seconds - waited;
    const double ratio = beyond / floor;
    const bool fast = ratio <= 1.5;
    std::printf("Flashwright run of a 32 KiB image (PIC18F4620, %d rows) through vantrel-devsim\n", rows);
    std::printf("  whole run:                %7.3f s\n", seconds);
    std::printf("  waits:                    %zu of %.3f s; goal one of 1 to 2 s: %s\n", clock.waits.size(), waited,
                oneWait ? "met" : "NOT MET");
    std::printf("  erase packets, writes:    %d, %d; goal %d, %d: %s\n", counting.erasePackets, counting.programWrites,
                erases, rows + 1, counts ? "met" : "NOT MET");
    std::printf("  exchanges:                %d erase x %.1f us, %d write x %.1f us, %d read-back x %.1f us, "
                "%d other x %.1f us\n",
                counting.erasePackets, eraseCost * 1e6, counting.programWrites, writeCost * 1e6, counting.readBacks,
                readCost * 1e6, counting.others, otherCost * 1e6);
    std::printf("  floor (their cost):       %7.3f s\n", floor);
    std::printf("  beyond the wait:          %7.3f s = %.2f x the floor; goal <= 1.5: %s\n", beyond, ratio,
                fast ? "met" : "NOT MET");
    return oneWait && counts && fast ? 0 : 1;
}
