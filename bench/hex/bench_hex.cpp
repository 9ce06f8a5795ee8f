// Check and conversion of a 1 MiB program image (about 2.9 MB of HEX text,
// written by objcopy) into the four work files, side by side with srec_cat
// converting the same file to binary in the same run. Both are timed as
// whole processes, started the same way: bench-hex-convert (the loader's
// check and conversion, see hex_convert_process.cpp) and srec_cat.
// Goal: our time at most a quarter of srec_cat's (median of the runs each).

#include "bench/common/BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Starts args (the program's path first, looked up in PATH), its output
// and its error output discarded, and waits for it: its exit code, or -1
// when it could not run.
int runToEnd(std::vector<std::string> args)
{
    vantrel::bench::ChildProcess child(std::move(args), vantrel::bench::ErrorOutput::Discarded);
    return child.waitForExit();
}

// The wall time of one whole process in milliseconds, or a negative value
// when it failed.
double timedMs(const std::vector<std::string>& args)
{
    const auto t0 = Clock::now();
    const int code = runToEnd(args);
    const auto t1 = Clock::now();
    return code == 0 ? std::chrono::duration<double, std::milli>(t1 - t0).count() : -1;
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("vantrel-bench-hex-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    struct Cleanup {
        fs::path p;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } cleanup{dir};

    const fs::path bin = dir / "image.bin", hex = dir / "image.hex", out = dir / "srec.bin";
    {
        std::mt19937 gen(12345);
        std::string image(1U << 20U, '\0');
        for (auto& c : image)
            c = static_cast<char>(gen() & 0xFFU);
        std::ofstream(bin, std::ios::binary) << image;
    }
    if (runToEnd({"objcopy", "-I", "binary", "-O", "ihex", bin.string(), hex.string()}) != 0) {
        std::fprintf(stderr, "bench_hex: objcopy failed (is binutils installed?)\n");
        return 1;
    }
    const auto hexSize = fs::file_size(hex);
    const std::string convert = vantrel::bench::siblingProgram("bench-hex-convert").string();
    const std::vector<std::string> ours{convert, hex.string(), dir.string()};
    const std::vector<std::string> theirs{"srec_cat", hex.string(), "-Intel", "-o", out.string(), "-Binary"};

    // One run of each first, to warm the page cache and check that both work.
    if (timedMs(ours) < 0) {
        std::fprintf(stderr, "bench_hex: %s failed on the image\n", convert.c_str());
        return 1;
    }
    if (timedMs(theirs) < 0) {
        std::fprintf(stderr, "bench_hex: srec_cat failed (is srecord installed?)\n");
        return 1;
    }
    std::error_code ec;
    const auto rows = fs::file_size(dir / "progmem.txt", ec) / 57;

    constexpr int kRuns = 11;
    std::vector<double> a, b;
    for (int i = 0; i < kRuns; ++i) {
        const double x = timedMs(ours), y = timedMs(theirs);
        if (x < 0 || y < 0) {
            std::fprintf(stderr, "bench_hex: a run failed\n");
            return 1;
        }
        a.push_back(x);
        b.push_back(y);
    }
    const double ma = medianMs(a), mb = medianMs(b);
    const bool met = ma <= mb / 4;
    std::printf("HEX check + convert, 1 MiB image (%.2f MB of HEX, %ju program rows), whole processes, median of %d "
                "runs\n",
                static_cast<double>(hexSize) / 1e6, static_cast<std::uintmax_t>(rows), kRuns);
    std::printf("  bench-hex-convert: %8.1f ms (check and the four work files)\n", ma);
    std::printf("  srec_cat:          %8.1f ms (same file to binary)\n", mb);
    std::printf("  ratio %.3f, goal <= 0.25: %s\n", ma / mb, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
