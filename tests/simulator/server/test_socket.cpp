// The simulator client and the socket server, through a real socket: the
// server runs in a thread of the test and is reached only through the
// socket while it runs.

#include "platform/usb/SimClientUsb.h"
#include "platform/usb/SimWire.h"
#include "simulator/server/SocketServer.h"
#include "tests/simulator/SimTestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vantrel::sim::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace wire = platform::simwire;

class SocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vantrel-sock-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = folder / "devsim.sock";
        DeviceSetup a;
        a.uniqueId = 1;
        DeviceSetup b;
        b.uniqueId = 9;
        b.productCode = 4;
        setups = {a, b};
    }
    void TearDown() override
    {
        stopServer();
        fs::remove_all(folder);
    }

    void startServer()
    {
        std::string error;
        Simulator::Options options;
        options.stateFolder = folder / "state";
        sim = Simulator::create(time, setups, std::move(options), error);
        ASSERT_TRUE(sim) << error;
        server = std::make_unique<SocketServer>(*sim);
        ASSERT_TRUE(server->listen(path, error)) << error;
        thread = std::thread([this] { server->run(); });
    }
    void stopServer()
    {
        if (!server)
            return;
        server->stop();
        thread.join();
        server.reset();
        sim.reset();
    }

    // A raw client socket, for bytes that the client library never sends.
    int rawClient()
    {
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    }
    std::optional<wire::Message> rawCall(int fd, const Bytes& bytes)
    {
        EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        std::vector<std::uint8_t> answer(wire::kMaxMessageSize);
        const ssize_t n = ::recv(fd, answer.data(), answer.size(), 0);
        if (n <= 0)
            return std::nullopt;
        answer.resize(static_cast<std::size_t>(n));
        return wire::decode(answer).message;
    }

    SystemTimeSource time;
    fs::path folder;
    fs::path path;
    std::vector<DeviceSetup> setups;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<SocketServer> server;
    std::thread thread;
};

TEST_F(SocketTest, AVersionRequestRoundTripsThroughTheSocket)
{
    startServer();
    platform::SimClientUsb usb(path.string());
    ASSERT_EQ(usb.deviceCount(), 2) << usb.lastError();
    EXPECT_EQ(usb.deviceUniqueId(0), 1);
    EXPECT_EQ(usb.deviceUniqueId(1), 9);
    EXPECT_EQ(usb.deviceUniqueId(2), 0);
    EXPECT_EQ(hexText(exchange(usb, 1, request({protocol::CMD_VERSION}), 11)), "F0 02 0C 47 00 01 7C 01 03 CD EF");
    EXPECT_EQ(exchange(usb, 9, request({protocol::CMD_VERSION}), 11).at(2), 4);
    EXPECT_EQ(usb.openDevice(5), platform::kInvalidHandle);
    Bytes buffer(4);
    EXPECT_EQ(usb.read(12345, buffer, 10ms), 0U) << "a handle never opened";
}

TEST_F(SocketTest, FaultsAndPowerCyclesAreScriptedByControlMessages)
{
    setups[0].restartTime = 300ms;
    startServer();
    platform::SimClientUsb usb(path.string());
    auto answer = usb.control("fault no-reply,next=1");
    ASSERT_TRUE(answer && answer->ok) << usb.lastError();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(exchange(usb, 1, request({protocol::CMD_VERSION}), 11, 100ms).empty());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms) << "the read waited for its time-out";
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_VERSION}), 11, 10s).size(), 11U);

    // Waits that end on the event itself, with bounds far beyond it, so
    // that a loaded machine cannot make them fail.
    ASSERT_TRUE(usb.control("fault delay=150,next=1")->ok);
    const auto delayed = std::chrono::steady_clock::now();
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_VERSION}), 11, 10s).size(), 11U);
    // (The simulator counts in whole milliseconds: allow for its rounding.)
    EXPECT_GE(std::chrono::steady_clock::now() - delayed, 140ms) << "the reply came no sooner than its delay";

    // After a power cycle the device is silent for its restart time, then
    // answers: the first answer comes no sooner than 300 ms after the
    // power cycle was asked for.
    const auto cycled = std::chrono::steady_clock::now();
    ASSERT_TRUE(usb.control("power-cycle 1")->ok);
    Bytes reply;
    while (reply.empty() && std::chrono::steady_clock::now() - cycled < 20s)
        reply = exchange(usb, 1, request({protocol::CMD_VERSION}), 11, 50ms);
    EXPECT_EQ(reply.size(), 11U);
    EXPECT_GE(std::chrono::steady_clock::now() - cycled, 290ms) << "silent while it restarts";

    answer = usb.control("power-cycle 77");
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_NE(answer->text.find("no device with unique ID 77"), std::string::npos);
}

TEST_F(SocketTest, OneClientWaitingDoesNotHoldUpAnother)
{
    FaultSpec silence;
    silence.kind = FaultKind::NoReply;
    setups[0].faults = {silence};
    startServer();
    std::thread slow([&] {
        platform::SimClientUsb first(path.string());
        EXPECT_TRUE(exchange(first, 1, request({protocol::CMD_VERSION}), 11, 1500ms).empty());
    });
    std::this_thread::sleep_for(100ms);
    platform::SimClientUsb second(path.string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(exchange(second, 9, request({protocol::CMD_VERSION}), 11).size(), 11U);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    slow.join();
}

TEST_F(SocketTest, MalformedMessagesAreRefusedAndTheServerGoesOn)
{
    startServer();
    const int fd = rawClient();
    auto answer = rawCall(fd, Bytes{wire::kWireVersion, 3, 7, 0, 0, 0, 1, 0}); // Open, body too short
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->sequence, 7U);
    ASSERT_TRUE(std::holds_alternative<wire::Refused>(answer->body));
    EXPECT_NE(std::get<wire::Refused>(answer->body).reason.find("malformed"), std::string::npos);

    answer = rawCall(fd, Bytes(wire::kMaxMessageSize + 50, wire::kWireVersion));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(std::holds_alternative<wire::Refused>(answer->body));

    answer = rawCall(fd, wire::encode(wire::Message{8, wire::DeviceList{{1}}}));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(std::holds_alternative<wire::Refused>(answer->body)) << "answers are not requests";

    answer = rawCall(fd, wire::encode(wire::Message{9, wire::ListDevices{}}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::get<wire::DeviceList>(answer->body).ids, (std::vector<std::int32_t>{1, 9}));
    ::close(fd);
}

TEST_F(SocketTest, ASimulatorThatGoesAwayFailsCallsAndIsFoundAgain)
{
    platform::SimClientUsb usb(path.string(), 300ms);
    EXPECT_EQ(usb.deviceCount(), 0);
    EXPECT_NE(usb.lastError().find("device simulator not reachable at " + path.string()), std::string::npos)
        << usb.lastError();

    startServer();
    const auto out = usb.openDevice(1);
    const auto in = usb.openDevice(1);
    ASSERT_GT(out, 0) << usb.lastError();
    ASSERT_TRUE(usb.write(out, request({protocol::CMD_LIT_EEPROM, 16})));
    stopServer();

    const auto start = std::chrono::steady_clock::now();
    Bytes buffer(4);
    EXPECT_EQ(usb.read(in, buffer, 200ms), 0U);
    EXPECT_FALSE(usb.write(out, request({protocol::CMD_VERSION})));
    EXPECT_EQ(usb.openDevice(1), platform::kInvalidHandle);
    EXPECT_EQ(usb.deviceCount(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "nothing hangs";
    usb.close(out);
    usb.close(in);

    startServer();
    EXPECT_EQ(usb.deviceCount(), 2) << "connected again";
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_VERSION}), 11).size(), 11U);
}

TEST_F(SocketTest, TheSocketIsItsOwnersAndIsNotTakenFromAnother)
{
    startServer();
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0U) << "no access for the group or others";

    Simulator* running = sim.get();
    SocketServer second(*running);
    std::string error;
    EXPECT_FALSE(second.listen(path, error));
    EXPECT_NE(error.find("already listening"), std::string::npos) << error;

    const auto plain = folder / "plain-file";
    std::ofstream(plain) << "keep me";
    EXPECT_FALSE(second.listen(plain, error));
    EXPECT_NE(error.find("is not a socket"), std::string::npos);
    EXPECT_TRUE(fs::exists(plain));
}

TEST_F(SocketTest, AStaleSocketIsReplacedAndRemovedOnExit)
{
    startServer();
    stopServer();
    EXPECT_FALSE(fs::exists(path)) << "removed when the server ends";
    {
        // A socket left behind by a simulator that was killed.
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    startServer();
    platform::SimClientUsb usb(path.string());
    EXPECT_EQ(usb.deviceCount(), 2);
}

} // namespace
} // namespace vantrel::sim::test
