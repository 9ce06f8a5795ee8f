#pragma once

// What the benchmarks share: timing a repeated operation (median and 99th
// percentile), and starting another program: one of the build beside the
// bench (such as vantrel-devsim) for the time of a measurement, or one
// whose whole run is measured.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace vantrel::bench {

struct Figures {
    double medianUs = 0;
    double p99Us = 0;
    int failures = 0;
};

// Runs once() iterations times after a tenth as many to warm up; once()
// returns false for a failed run.
inline Figures measure(const std::function<bool()>& once, int iterations)
{
    using Steady = std::chrono::steady_clock;
    for (int i = 0; i < iterations / 10; ++i)
        (void)once();
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(iterations));
    Figures f;
    for (int i = 0; i < iterations; ++i) {
        const auto start = Steady::now();
        if (!once())
            ++f.failures;
        us.push_back(std::chrono::duration<double, std::micro>(Steady::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    f.medianUs = us[us.size() / 2];
    f.p99Us = us[us.size() * 99 / 100];
    return f;
}

// The program called name in the folder of the running bench.
inline std::filesystem::path siblingProgram(const std::string& name)
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path() / name;
}

// Where a started program's error output goes.
enum class ErrorOutput { Kept, Discarded };

// A program started with args (its path first, or a name looked up in
// PATH), its output discarded, its error output kept unless asked
// otherwise; stopped with SIGTERM when the object goes before it ended.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> args, ErrorOutput errors = ErrorOutput::Kept)
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (errors == ErrorOutput::Discarded)
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }

    // Waits for the program to end by itself: its exit code, or -1 when it
    // did not start or did not exit normally.
    [[nodiscard]] int waitForExit()
    {
        if (pid_ <= 0)
            return -1;
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
};

} // namespace vantrel::bench
