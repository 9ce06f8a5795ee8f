// vantrel-devsim: plays one or more devices behind the USB interface of
// Vantrel and Flashwright, on a Unix-domain socket (VANTREL_USB=sim:PATH).

#include "platform/text/TextNumbers.h"
#include "platform/usb/SimClientUsb.h"
#include "simulator/device/DevicesFile.h"
#include "simulator/device/Simulator.h"
#include "simulator/server/SocketServer.h"
#include "simulator/standard/StandardBehaviours.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vantrel::sim;
using vantrel::text::parseUnsigned;

constexpr const char* kUsage =
    "usage: vantrel-devsim --socket PATH --state DIR [--devices FILE] [--trace FILE]\n"
    "                      [--fault SPEC]... [--restart-ms MS]\n"
    "       vantrel-devsim --socket PATH --control COMMAND\n"
    "\n"
    "Plays the devices of FILE (JSON; without it one device: unique ID 1,\n"
    "product code 12, firmware 2.71) on the socket PATH. Programs reach them\n"
    "with VANTREL_USB=sim:PATH. Each device keeps its EEPROM and state in\n"
    "DIR/<unique id>/ (eeprom.bin, device.json).\n"
    "\n"
    "  --socket PATH     the Unix-domain socket to listen on\n"
    "  --state DIR       the state folder (made when missing)\n"
    "  --devices FILE    the devices to play, in their order\n"
    "  --trace FILE      appends one line per frame: \"> \" to a device or \"< \"\n"
    "                    from it, its unique ID, the bytes in hexadecimal\n"
    "  --fault SPEC      injects a fault from the start (repeatable; see below)\n"
    "  --restart-ms MS   how long every device stays silent after a reset\n"
    "  --control CMD     sends CMD to the simulator running on PATH, prints its\n"
    "                    answer and exits (see the commands below)\n"
    "  --help            this text\n"
    "\n"
    "Faults: KIND[=VALUE][,KEY=VALUE]...\n"
    "  KIND   no-reply | bad-crc | short[=BYTES KEPT] | fail-write | delay=MS\n"
    "         | vanish[=MS AWAY; none or 0: until \"appear ID\"]\n"
    "  KEYS   device=ID  cmd=CODE  addr=A[-B] (EEPROM reads and writes)\n"
    "         next=K (the next K writes)  every=K (every K-th write)\n"
    "  e.g.   no-reply,next=3   bad-crc,every=2,device=7   delay=800,cmd=0xF0\n"
    "         no-reply,addr=16-19   vanish=2000,cmd=0xFE,next=1\n"
    "\n"
    "Control commands:\n";

SocketServer* runningServer = nullptr;

extern "C" void onSignal(int)
{
    if (runningServer != nullptr)
        runningServer->stop();
}

struct Arguments {
    std::string socket, state, devices, trace, control;
    std::vector<std::string> faults;
    std::optional<long long> restartMs;
    bool help = false;
};

std::optional<Arguments> parseArguments(int argc, char** argv, std::string& error)
{
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string restart;
        std::string fault;
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--socket") {
            if (!value(a.socket))
                return std::nullopt;
        } else if (arg == "--state") {
            if (!value(a.state))
                return std::nullopt;
        } else if (arg == "--devices") {
            if (!value(a.devices))
                return std::nullopt;
        } else if (arg == "--trace") {
            if (!value(a.trace))
                return std::nullopt;
        } else if (arg == "--control") {
            if (!value(a.control))
                return std::nullopt;
        } else if (arg == "--fault") {
            if (!value(fault))
                return std::nullopt;
            a.faults.push_back(fault);
        } else if (arg == "--restart-ms") {
            if (!value(restart))
                return std::nullopt;
            const auto ms = parseUnsigned(restart, 600000);
            if (!ms) {
                error = "--restart-ms: \"" + restart + "\" is not a number of milliseconds up to 600000";
                return std::nullopt;
            }
            a.restartMs = static_cast<long long>(*ms);
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    if (!a.help && a.socket.empty()) {
        error = "--socket PATH is required";
        return std::nullopt;
    }
    if (!a.help && a.control.empty() && a.state.empty()) {
        error = "--state DIR is required";
        return std::nullopt;
    }
    return a;
}

int sendControl(const Arguments& a)
{
    vantrel::platform::SimClientUsb client(a.socket);
    const auto answer = client.control(a.control);
    if (!answer) {
        std::cerr << "vantrel-devsim: " << client.lastError() << '\n';
        return 1;
    }
    std::cout << answer->text;
    if (!answer->text.empty() && answer->text.back() != '\n')
        std::cout << '\n';
    return answer->ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto args = parseArguments(argc, argv, error);
    if (!args) {
        std::cerr << "vantrel-devsim: " << error << "\n\n" << kUsage << Simulator::controlHelp();
        return 2;
    }
    if (args->help) {
        std::cout << kUsage << Simulator::controlHelp();
        return 0;
    }
    if (!args->control.empty())
        return sendControl(*args);

    std::vector<DeviceSetup> setups = defaultDevices();
    if (!args->devices.empty()) {
        auto loaded = loadDevicesFile(args->devices);
        if (!loaded.error.empty()) {
            std::cerr << "vantrel-devsim: " << loaded.error << '\n';
            return 2;
        }
        setups = std::move(loaded.devices);
    }
    std::vector<FaultSpec> faults;
    for (const auto& text : args->faults) {
        auto spec = parseFaultSpec(text, error);
        if (!spec) {
            std::cerr << "vantrel-devsim: --fault: " << error << '\n';
            return 2;
        }
        faults.push_back(*spec);
    }
    for (auto& s : setups)
        if (args->restartMs)
            s.restartTime = Millis(*args->restartMs);

    std::ofstream trace;
    if (!args->trace.empty()) {
        trace.open(args->trace, std::ios::app);
        if (!trace) {
            std::cerr << "vantrel-devsim: --trace " << args->trace << ": cannot be written\n";
            return 2;
        }
    }

    SystemTimeSource time;
    Simulator::Options options;
    options.stateFolder = args->state;
    options.behaviours = standardBehaviours();
    options.warn = [](const std::string& text) { std::cerr << "vantrel-devsim: " << text << '\n'; };
    if (trace.is_open())
        options.trace = [&trace](const std::string& line) { trace << line << '\n' << std::flush; };
    std::error_code ec;
    std::filesystem::create_directories(args->state, ec);
    if (ec) {
        std::cerr << "vantrel-devsim: --state " << args->state << ": " << ec.message() << '\n';
        return 2;
    }
    auto simulator = Simulator::create(time, setups, std::move(options), error);
    if (!simulator) {
        std::cerr << "vantrel-devsim: " << error << '\n';
        return 2;
    }
    for (const auto& f : faults) {
        if (f.device && simulator->device(*f.device) == nullptr) {
            std::cerr << "vantrel-devsim: --fault " << formatFaultSpec(f) << ": no device with unique ID "
                      << *f.device << '\n';
            return 2;
        }
        simulator->faults().add(f);
    }

    SocketServer server(*simulator);
    if (!server.listen(args->socket, error)) {
        std::cerr << "vantrel-devsim: " << error << '\n';
        return 1;
    }
    runningServer = &server;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::cout << "vantrel-devsim: " << setups.size() << " device(s) on " << args->socket
              << " (VANTREL_USB=sim:" << args->socket << "), state in " << args->state << std::endl;
    server.run();
    runningServer = nullptr;
    std::cout << "vantrel-devsim: stopped" << std::endl;
    return 0;
}
