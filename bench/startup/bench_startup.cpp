// Vantrel's start-up against a minimal Qt window's that shows one line of
// text, all as whole processes started in turn in the same run: from the
// start of the process to the first paint of the device-choice dialog
// (Vantrel over a simulated device that answers at once; the link's fixed
// pauses are counted, not waited) and to the first paint of the text
// window. The reference shows text because every window with captions
// loads the font database, a large part of any start-up; an empty window,
// which never loads it, is timed beside them and printed for comparison.
// Prints the three medians, Vantrel's ratio to the text window against its
// goal, and the pauses counted apart.
//
//   bench_startup [RUNS]      (default 15 runs of each, after one of each to warm up)

#include "bench/common/BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr double kGoalRatio = 1.5;

struct Run {
    double ms = 0;
    std::string output; // what it wrote, on its output and its error output
    bool ok = false;    // it started and ended with status 0
};

// Starts program (no arguments), reads what it writes, waits for it to
// end and times it from just before the start to its end.
Run timedRun(const std::filesystem::path& program)
{
    using vantrel::bench::ChildProcess;
    Run run;
    const auto start = Steady::now();
    ChildProcess child({program.string()}, vantrel::bench::ErrorOutput::AsOutput, vantrel::bench::Output::Captured);
    if (!child.started()) {
        run.output = std::strerror(child.startError());
        return run;
    }
    run.output = child.readOutput();
    const int code = child.waitForExit();
    run.ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    run.ok = code == 0;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long long pausesOf(const std::string& output)
{
    const std::string key = "pauses_ms=";
    const std::size_t at = output.find(key);
    return at == std::string::npos ? -1 : std::atoll(output.c_str() + at + key.size());
}

} // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The children draw without a display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto vantrel = vantrel::bench::siblingProgram("startup-probe-vantrel");
    const auto text = vantrel::bench::siblingProgram("startup-probe-text");
    const auto empty = vantrel::bench::siblingProgram("startup-probe-empty");

    std::vector<double> vantrelMs;
    std::vector<double> textMs;
    std::vector<double> emptyMs;
    long long pauses = -1;
    // One of each to warm the caches up, then in turn, so that all three
    // see the same load of the machine.
    for (int i = -1; i < runs; ++i) {
        const Run a = timedRun(vantrel);
        const Run b = timedRun(text);
        const Run c = timedRun(empty);
        for (const auto& [run, program] : {std::pair{&a, &vantrel}, std::pair{&b, &text}, std::pair{&c, &empty}}) {
            if (!run->ok) {
                std::fprintf(stderr, "%s did not reach its first paint: %s\n", program->c_str(), run->output.c_str());
                return 1;
            }
        }
        pauses = pausesOf(a.output);
        if (i < 0)
            continue;
        vantrelMs.push_back(a.ms);
        textMs.push_back(b.ms);
        emptyMs.push_back(c.ms);
    }
    const double v = median(vantrelMs);
    const double t = median(textMs);
    const double e = median(emptyMs);
    const double ratio = v / t;
    const bool met = ratio <= kGoalRatio;
    std::printf("%-56s %8.1f ms   (median of %d processes)\n", "Vantrel, process start to device choice painted", v,
                runs);
    std::printf("%-56s %8.1f ms   (median of %d processes)\n", "Qt window with one line of text, start to first paint",
                t, runs);
    std::printf("%-56s %8.1f ms   (median of %d processes)\n", "empty Qt window, process start to first paint", e,
                runs);
    std::printf("%-56s %8lld ms   (counted by the simulated clock, not waited)\n", "fixed pauses of the link", pauses);
    std::printf("%-56s %8.2f      goal <= %.1f   %s\n", "ratio, Vantrel to the window with text", ratio, kGoalRatio,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}
