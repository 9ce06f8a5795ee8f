#pragma once

// A loader run against one simulated device in process, on virtual time
// that the device shares: the window, the open dialog and the message
// boxes recorded, every link call counted, and a firmware image written
// into the program folder.

#include "loader/run/LoadStep.h"
#include "loader/run/ProgrammingRun.h"
#include "platform/bootlink/UsbBootLink.h"
#include "tests/loader/run/LoaderTestSupport.h"
#include "tests/loader/hex/HexRecords.h"
#include "tests/simulator/bootloader/SimulatedDevice.h"
#include "tests/simulator/SimTestSupport.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace flashwright::test {

class RecordingView final : public RunView {
public:
    std::vector<QString> statuses;
    bool progressShown = false;
    int maximum = -1, lastValue = -1;
    void setStatus(const QString& text) override { statuses.push_back(text); }
    void showProgressBar() override { progressShown = true; }
    void setProgressRange(int, int hi) override { maximum = hi; }
    void setProgressValue(int v) override { lastValue = v; }
};

class ScriptedDialog final : public HexFileDialog {
public:
    QString answer;
    int asked = 0;
    QString title, filter;
    QString chooseHexFile(const QString& t, const QString& f) override
    {
        ++asked;
        title = t;
        filter = f;
        return answer;
    }
};

// Passes every call on and keeps what the run asked of the link.
class CountingLink final : public vantrel::platform::BootLink {
public:
    explicit CountingLink(vantrel::platform::BootLink& inner) : inner_(inner) { }

    std::map<std::int32_t, std::int32_t> open; // handle -> timeout, while open
    int opens = 0;
    std::vector<std::int32_t> openTimeouts;
    std::vector<std::vector<std::uint8_t>> rawSent;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> eepromWrites; // address, value
    std::vector<std::pair<std::uint32_t, std::uint8_t>> configWrites;
    int calls = 0;

    std::int32_t openPIC(std::int32_t id, std::int32_t flags, std::int32_t timeoutMs) override
    {
        ++calls;
        ++opens;
        openTimeouts.push_back(timeoutMs);
        const auto h = inner_.openPIC(id, flags, timeoutMs);
        if (h > 0)
            open[h] = timeoutMs;
        return h;
    }
    void closePIC(std::int32_t handle) override
    {
        ++calls;
        open.erase(handle);
        inner_.closePIC(handle);
    }
    std::int16_t sendRawData(std::int32_t h, std::span<const std::uint8_t> data, std::uint8_t length) override
    {
        ++calls;
        const auto n = std::min<std::size_t>(length, data.size());
        rawSent.emplace_back(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
        return inner_.sendRawData(h, data, length);
    }
    std::int16_t readRawData(std::int32_t h, std::span<std::uint8_t> buffer, std::uint8_t& length) override
    {
        ++calls;
        if (rawPiece == 0)
            return inner_.readRawData(h, buffer, length);
        // What the device sends, handed out rawPiece bytes at a time.
        if (rawPending.empty()) {
            std::array<std::uint8_t, 257> all{};
            std::uint8_t n = length;
            const auto got = inner_.readRawData(h, all, n);
            if (got <= 0)
                return got;
            rawPending.assign(all.begin(), all.begin() + got);
        }
        const std::size_t n = std::min({rawPiece, rawPending.size(), std::size_t{length}, buffer.size()});
        std::copy_n(rawPending.begin(), n, buffer.begin());
        rawPending.erase(rawPending.begin(), rawPending.begin() + static_cast<std::ptrdiff_t>(n));
        length = static_cast<std::uint8_t>(n);
        return static_cast<std::int16_t>(n);
    }
    std::size_t rawPiece = 0; // when set, raw replies come in pieces of this many bytes
    std::vector<std::uint8_t> rawPending;
    std::int16_t sendGetPacket(std::int32_t h, std::span<std::uint8_t> packet, std::uint8_t sendLength,
                               std::uint8_t maxReply, std::uint8_t waitFactor) override
    {
        ++calls;
        if (packet[0] == 7)
            configWrites.emplace_back(packet[2] | (packet[3] << 8U) | (packet[4] << 16U), packet[5]);
        return inner_.sendGetPacket(h, packet, sendLength, maxReply, waitFactor);
    }
    std::int16_t readPIC(std::int32_t h, const vantrel::platform::BootRecord& r, std::span<std::uint8_t> d) override
    {
        ++calls;
        return inner_.readPIC(h, r, d);
    }
    std::int16_t writePIC(std::int32_t h, const vantrel::platform::BootRecord& r,
                          std::span<const std::uint8_t> d) override
    {
        ++calls;
        if (r.command == 5)
            eepromWrites.emplace_back(r.address, d[0]);
        return inner_.writePIC(h, r, d);
    }

private:
    vantrel::platform::BootLink& inner_;
};

// The firmware image of the tests: an application from 0x000200 whose
// entry is a GOTO, code up to 0x000A00, configuration and EEPROM data.
struct Image {
    std::map<std::uint32_t, std::uint8_t> program; // address -> byte
    std::string text;
};

inline Image firmwareImage(std::uint32_t from = 0x0200, std::uint32_t to = 0x0A00)
{
    Image image;
    std::string& t = image.text;
    for (std::uint32_t a = from; a < to; a += 32) {
        std::vector<std::uint8_t> data(32);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>((a + i) * 7 + (a >> 8U));
        if (a == from) {
            data[0] = 0x40;
            data[1] = 0xEF; // GOTO
        }
        for (std::size_t i = 0; i < data.size(); ++i)
            image.program[a + static_cast<std::uint32_t>(i)] = data[i];
        t += hexRecord(static_cast<std::uint16_t>(a), 0, data) + "\r\n";
    }
    t += hexRecord(0, 4, {0x00, 0x30}) + "\r\n" + hexRecord(0, 0, {0x00, 0x0C, 0x1F, 0x1E}) + "\r\n";
    t += hexRecord(0, 4, {0x00, 0xF0}) + "\r\n" + hexRecord(0, 0, {1, 2, 3, 4}) + "\r\n";
    t += kHexEnd + "\r\n";
    return image;
}

class RunFixture : public ::testing::Test {
protected:
    static vantrel::sim::DeviceSetup deviceSetup()
    {
        vantrel::sim::DeviceSetup s;
        s.restartTime = std::chrono::milliseconds(1000);
        return s;
    }

    void SetUp() override { makeDevice(deviceSetup()); }
    void TearDown() override
    {
        // The simulator warns of writes into its boot block, among others.
        EXPECT_TRUE(sim->warnings.empty()) << sim->warnings.front();
    }

    void makeDevice(const vantrel::sim::DeviceSetup& setup)
    {
        if (sim) {
            EXPECT_TRUE(sim->warnings.empty()) << sim->warnings.front();
        }
        counting.reset();
        link.reset();
        sim.reset(); // the device before saves its state before the next one reads it
        sim = std::make_unique<SimulatedDevice>(setup, stateFolder);
        link = std::make_unique<vantrel::platform::UsbBootLink>(*sim->recording);
        counting = std::make_unique<CountingLink>(*link);
        clock.setOnAdvance([this](std::chrono::milliseconds d) { sim->time.advance(d); });
    }

    // A new device as it leaves production, and no message shown yet.
    void freshDevice()
    {
        makeDevice(deviceSetup());
        prompter.clearShown();
    }

    // Writes the image into the program folder; its path.
    std::string writeImage(const std::string& text, const std::string& name = "Vantrel_V2.70.hex")
    {
        writeAll(folder / name, text);
        return (folder / name).string();
    }

    // The load step and the run, as the program makes them.
    RunOutcome runLoader(const std::string& arguments)
    {
        prompter.answerUnscripted(vantrel::services::MessageResult::Ok);
        const ParameterFile ini(folder.path());
        const auto settings = loadStep(arguments, ini, prompter);
        if (!settings) {
            ADD_FAILURE() << "the load step refused " << arguments;
            return RunOutcome::Failed;
        }
        view = RecordingView{};
        ProgrammingRun run(*settings, ini, {folder.path(), folder.path()},
                           RunServices{view, dialog, prompter, clock, *counting, {}});
        current = &run;
        const RunOutcome outcome = run.run();
        current = nullptr;
        EXPECT_TRUE(counting->open.empty()) << "a connection was left open";
        return outcome;
    }

    std::string vantrelLine(const std::string& hexPath, const std::string& extra = {}) const
    {
        return "LANGUE=English ;device=vantrel;try_both;USBID=1;prg=" + hexPath + ";firmware=270" + extra;
    }

    std::vector<Box> shown() const { return boxes(prompter); }

    void powerCycle()
    {
        ASSERT_TRUE(sim->simulator->powerCycle(1));
        sim->time.advance(std::chrono::milliseconds(1000));
    }

    // The firmware's version reply (major, minor); empty when it does not answer.
    std::vector<std::uint8_t> firmwareVersion() const
    {
        const auto reply = vantrel::sim::test::exchange(*sim->usb, 1, vantrel::sim::test::request({0xF0}), 11);
        if (reply.size() != 11)
            return {};
        return {reply[1], reply[3]};
    }

    vantrel::sim::BootLoaderCore& memory() const { return sim->core(); }

    ProgramFolder folder;
    std::filesystem::path stateFolder; // where the device keeps its state files; none when empty
    std::unique_ptr<SimulatedDevice> sim;
    std::unique_ptr<vantrel::platform::UsbBootLink> link;
    std::unique_ptr<CountingLink> counting;
    vantrel::test::VirtualClock clock;
    RecordingView view;
    ScriptedDialog dialog;
    vantrel::test::ScriptedPrompter prompter;
    ProgrammingRun* current = nullptr;
};

} // namespace flashwright::test
