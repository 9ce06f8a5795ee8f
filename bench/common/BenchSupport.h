#pragma once

// What the benchmarks share: timing a repeated operation (median and 99th
// percentile), and starting another program: one of the build beside the
// bench (such as vantrel-devsim) for the time of a measurement, or one
// whose whole run is measured, its output read through a pipe if need be.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Where a started program's output goes: nowhere, or into a pipe that
// readOutput() reads.
enum class Output { Discarded, Captured };

// Where its error output goes: where the bench's goes, nowhere, or where
// its output goes.
enum class ErrorOutput { Kept, Discarded, AsOutput };

// A program started with args (its path first, or a name looked up in
// PATH), its output discarded and its error output kept unless asked
// otherwise; stopped with SIGTERM when the object goes before it ended.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> args, ErrorOutput errors = ErrorOutput::Kept,
                          Output output = Output::Discarded)
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int pipeFds[2] = {-1, -1};
        if (output == Output::Captured && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
            startError_ = errno;
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output == Output::Captured)
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (errors == ErrorOutput::Discarded)
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        else if (errors == ErrorOutput::AsOutput)
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        startError_ = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        if (startError_ != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (output == Output::Captured) {
            // The program holds the writing end now; the pipe ends when it
            // closes its copy.
            ::close(pipeFds[1]);
            if (pid_ > 0)
                output_ = pipeFds[0];
            else
                ::close(pipeFds[0]);
        }
    }
    ~ChildProcess()
    {
        if (output_ >= 0)
            ::close(output_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }

    // Why the program did not start: an error number; 0 when it started.
    [[nodiscard]] int startError() const { return startError_; }

    // With Output::Captured, what the program writes on its output (and,
    // with ErrorOutput::AsOutput, its error output) until it closes it,
    // at its end as a rule; otherwise nothing.
    [[nodiscard]] std::string readOutput()
    {
        std::string text;
        if (output_ < 0)
            return text;
        char buffer[256];
        for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(output_);
        output_ = -1;
        return text;
    }

    // Waits for the program to end by itself: its exit code, or -1 when it
    // did not start or did not exit normally.
    [[nodiscard]] int waitForExit()
    {
        if (pid_ <= 0)
            return -1;
        int status = 0;
        pid_t ended = -1;
        while ((ended = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) { }
        if (ended != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int startError_ = 0;
    int output_ = -1; // the reading end of the output's pipe
};

} // namespace vantrel::bench
