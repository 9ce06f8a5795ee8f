#pragma once

// vantrel-devsim started as a process for a test, on a socket and a state
// folder of the test's own, and stopped again (SIGTERM) when the test says
// or when it goes.

#include "platform/usb/SimClientUsb.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantrel::test {

class DevsimProcess {
public:
    explicit DevsimProcess(std::filesystem::path folder) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
    }
    ~DevsimProcess() { stop(); }
    DevsimProcess(const DevsimProcess&) = delete;
    DevsimProcess& operator=(const DevsimProcess&) = delete;

    [[nodiscard]] std::string socket() const { return (folder_ / "devsim.sock").string(); }
    [[nodiscard]] std::filesystem::path state() const { return folder_ / "state"; }

    // Starts it with the state folder and extra arguments, and waits until
    // it answers its control socket. False when it did not.
    bool start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{VANTREL_DEVSIM, "--socket", socket(), "--state", state().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string log = (folder_ / "devsim.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, VANTREL_DEVSIM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return false;
        platform::SimClientUsb probe(socket(), std::chrono::milliseconds(200));
        for (int i = 0; i < 400; ++i) {
            if (probe.control("list"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
};

} // namespace vantrel::test
