// Check and conversion of a 1 MiB program image (about 2.9 MB of HEX text,
// written by objcopy) into the four work files, side by side with srec_cat
// converting the same file to binary in the same run.
// Goal: our time at most half of srec_cat's (median of the runs each).

#include "loader/hex/HexFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("vantrel-bench-hex-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    struct Cleanup {
        fs::path p;
        ~Cleanup() { std::error_code ec; fs::remove_all(p, ec); }
    } cleanup{dir};

    const fs::path bin = dir / "image.bin", hex = dir / "image.hex", out = dir / "srec.bin";
    {
        std::mt19937 gen(12345);
        std::string image(1U << 20U, '\0');
        for (auto& c : image)
            c = static_cast<char>(gen() & 0xFFU);
        std::ofstream(bin, std::ios::binary) << image;
    }
    if (!run("objcopy -I binary -O ihex " + bin.string() + " " + hex.string())) {
        std::fprintf(stderr, "bench_hex: objcopy failed (is binutils installed?)\n");
        return 1;
    }
    const auto hexSize = fs::file_size(hex);
    const flashwright::WorkFileNames names{"progmem.txt", "eedata.txt", "userid.txt", "config.txt"};

    constexpr int kRuns = 9;
    std::vector<double> ours, theirs;
    std::int32_t rows = 0;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = Clock::now();
        const auto result = flashwright::convertHexFile(hex, dir, names);
        auto t1 = Clock::now();
        rows = result.result;
        if (rows <= 0) {
            std::fprintf(stderr, "bench_hex: conversion failed (%d): %s%s\n", rows, result.check.description.c_str(),
                         result.message.c_str());
            return 1;
        }
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());

        t0 = Clock::now();
        if (!run("srec_cat " + hex.string() + " -Intel -o " + out.string() + " -Binary")) {
            std::fprintf(stderr, "bench_hex: srec_cat failed (is srecord installed?)\n");
            return 1;
        }
        t1 = Clock::now();
        theirs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const double a = medianMs(ours), b = medianMs(theirs);
    const bool met = a <= b / 2;
    std::printf("HEX check + convert, 1 MiB image (%.2f MB of HEX, %d program rows), median of %d runs\n",
                static_cast<double>(hexSize) / 1e6, rows, kRuns);
    std::printf("  ours:     %8.1f ms\n", a);
    std::printf("  srec_cat: %8.1f ms (same file to binary)\n", b);
    std::printf("  ratio %.2f, goal <= 0.50: %s\n", a / b, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
