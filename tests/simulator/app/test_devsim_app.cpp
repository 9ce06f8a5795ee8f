// vantrel-devsim as a program: started by hand, it answers the simulator
// client, keeps its EEPROM across a restart, writes its trace, takes faults
// from its command line and refuses bad arguments with clear errors.

#include "platform/usb/SimClientUsb.h"
#include "tests/simulator/SimTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vantrel::sim::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string output; // stdout and stderr
};

class DevsimApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("vantrel-app-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        socket = (folder / "s.sock").string();
        state = (folder / "state").string();
    }
    void TearDown() override
    {
        stop();
        fs::remove_all(folder);
    }

    pid_t spawn(std::vector<std::string> args, const fs::path& output)
    {
        static char program[] = VANTREL_DEVSIM;
        std::vector<char*> argv{program};
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = -1;
        EXPECT_EQ(posix_spawn(&child, VANTREL_DEVSIM, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }

    // Starts the simulator and waits until it answers.
    void start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--socket", socket, "--state", state};
        args.insert(args.end(), extra.begin(), extra.end());
        pid = spawn(args, folder / "devsim.log");
        platform::SimClientUsb probe(socket, 200ms);
        for (int i = 0; i < 200; ++i) {
            if (probe.control("list"))
                return;
            std::this_thread::sleep_for(25ms);
        }
        FAIL() << "vantrel-devsim did not start: " << read(folder / "devsim.log");
    }
    int stop()
    {
        if (pid <= 0)
            return -1;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    // Runs the program to its end.
    Finished run(std::vector<std::string> args)
    {
        const auto log = folder / "run.log";
        fs::remove(log);
        const pid_t p = spawn(std::move(args), log);
        Finished r;
        ::waitpid(p, &r.status, 0);
        r.output = read(log);
        return r;
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    std::string socket, state;
    pid_t pid = -1;
};

TEST_F(DevsimApp, AnswersTheVersionRequestAndKeepsItsEepromAcrossARestart)
{
    std::ofstream(folder / "devices.json") << R"({"devices": [{"uniqueId": 31, "firmware": "2.75", "battery": 317}]})";
    start({"--devices", (folder / "devices.json").string()});
    {
        platform::SimClientUsb usb(socket);
        EXPECT_EQ(hexText(exchange(usb, 31, request({protocol::CMD_VERSION}), 11)).substr(0, 26),
                  "F0 02 0C 4B 00 01 3D 01 03");
        EXPECT_EQ(exchange(usb, 31, request({protocol::CMD_ECRIT_EEPROM, 26, 45}), 4).size(), 4U);
    }
    EXPECT_TRUE(WIFEXITED(stop()));
    EXPECT_FALSE(fs::exists(socket)) << "the socket goes with the simulator";

    start({"--devices", (folder / "devices.json").string()});
    platform::SimClientUsb usb(socket);
    EXPECT_EQ(exchange(usb, 31, request({protocol::CMD_LIT_EEPROM, 26}), 4).at(1), 45);
}

TEST_F(DevsimApp, WritesOneTraceLinePerFrame)
{
    const auto trace = folder / "trace.txt";
    start({"--trace", trace.string()});
    {
        platform::SimClientUsb usb(socket);
        exchange(usb, 1, request({protocol::CMD_LIT_EEPROM, 24}), 4);
    }
    stop();
    EXPECT_EQ(read(trace), "> 1 FE 18 00 00 00 00 00 00 00 00 00 00 00 00 75 E7\n"
                           "< 1 FE 00 41 D0\n");
}

TEST_F(DevsimApp, TakesFaultsFromItsCommandLine)
{
    start({"--fault", "no-reply,cmd=0xF0,next=2", "--restart-ms", "0"});
    platform::SimClientUsb usb(socket);
    EXPECT_TRUE(exchange(usb, 1, request({protocol::CMD_VERSION}), 11, 50ms).empty());
    EXPECT_TRUE(exchange(usb, 1, request({protocol::CMD_VERSION}), 11, 50ms).empty());
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_VERSION}), 11).size(), 11U);
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_RESET}), 10).size(), 10U);
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_VERSION}), 11).size(), 11U) << "restart time 0";
}

TEST_F(DevsimApp, ControlModeTalksToARunningSimulator)
{
    start();
    const Finished r = run({"--socket", socket, "--control", "vanish 1"});
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.output;
    EXPECT_EQ(r.output, "device 1 vanished\n");
    platform::SimClientUsb usb(socket);
    EXPECT_EQ(usb.deviceCount(), 0);
    EXPECT_EQ(WEXITSTATUS(run({"--socket", socket, "--control", "appear 1"}).status), 0);
    EXPECT_EQ(usb.deviceCount(), 1);
    const Finished bad = run({"--socket", socket, "--control", "vanish 5"});
    EXPECT_EQ(WEXITSTATUS(bad.status), 1);
    EXPECT_EQ(bad.output, "vanish: no device with unique ID 5\n");
}

TEST_F(DevsimApp, RefusesBadArgumentsAndFilesWithClearErrors)
{
    std::ofstream(folder / "bad.json") << R"({"devices": [{"uniqueId": 3, "battery": -1}]})";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string devices = (folder / "bad.json").string();
    const Case cases[] = {
        {{"--state", state}, 2, "--socket PATH is required"},
        {{"--socket", socket}, 2, "--state DIR is required"},
        {{"--socket", socket, "--state", state, "--devices", devices}, 2,
         devices + ": device 1 (uniqueId 3): key \"battery\": must be a whole number from 0 to 65535, not -1"},
        {{"--socket", socket, "--state", state, "--fault", "silence"}, 2, "--fault: fault \"silence\": unknown kind"},
        {{"--socket", socket, "--state", state, "--fault", "no-reply,device=4"}, 2, "no device with unique ID 4"},
        {{"--socket", socket, "--state", state, "--colour"}, 2, "unknown argument \"--colour\""},
        {{"--socket", socket, "--control", "list"}, 1, "device simulator not reachable at " + socket},
    };
    for (const auto& c : cases) {
        const Finished r = run(c.args);
        ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
        EXPECT_EQ(WEXITSTATUS(r.status), c.status) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    const Finished help = run({"--help"});
    EXPECT_EQ(WEXITSTATUS(help.status), 0);
    EXPECT_NE(help.output.find("power-cycle ID"), std::string::npos);
}

} // namespace
} // namespace vantrel::sim::test
