// Flashwright end to end: the program's whole sequence with the command
// line that Vantrel builds, through the simulator client to a running
// vantrel-devsim. The simulator's state files show what reached the
// device; after a power cycle the device answers with its new version.

#include "bench/common/BenchSupport.h"
#include "core/services/SystemClock.h"
#include "loader/window/FlashwrightProgram.h"
#include "loader/window/FrmMain.h"
#include "platform/usb/SimClientUsb.h"
#include "simulator/bootloader/Pic18Part.h"
#include "tests/loader/run/RunFixture.h"

#include <QLabel>

#include <memory>
#include <thread>

namespace flashwright {
namespace {

using namespace std::chrono_literals;
using test::Box;
using vantrel::services::MessageIcon;
namespace fs = std::filesystem;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(FLASHWRIGHT_SHIPPED_INI, dir / "Flashwright.INI");
        fs::create_directories(dir / "fw");
        hexPath = (dir / "fw/VANTREL_V2.70.hex").string();
        test::writeAll(hexPath, image.text);
        socket = (dir / "devsim.sock").string();
        usbChoice = "sim:" + socket;
    }

    void startDevsim(const std::string& devicesJson = {})
    {
        std::vector<std::string> args = {VANTREL_DEVSIM,           "--socket",     socket, "--state",
                                         (dir / "state").string(), "--restart-ms", "200"};
        if (!devicesJson.empty()) {
            test::writeAll(dir / "devices.json", devicesJson);
            args.insert(args.end(), {"--devices", (dir / "devices.json").string()});
        }
        devsim = std::make_unique<vantrel::bench::ChildProcess>(std::move(args));
        ASSERT_TRUE(devsim->started());
        for (int i = 0; i < 200; ++i) {
            if (usb.control("list"))
                return;
            std::this_thread::sleep_for(25ms);
        }
        FAIL() << "vantrel-devsim did not start on " << socket;
    }

    // Flashwright's sequence with the arguments as Vantrel passes them.
    int runFlashwright(const QStringList& arguments)
    {
        prompter.clearShown();
        prompter.answerUnscripted(vantrel::services::MessageResult::Ok);
        FrmMain window;
        test::ScriptedDialog dialog;
        vantrel::services::SystemClock clock;
        FlashwrightProgram program(window, {{dir.path(), dir.path()}, prompter, dialog, clock, [this] {
                                                return usbLink([this](const char* name) {
                                                    return std::string(name) == "VANTREL_USB" ? usbChoice.c_str()
                                                                                              : nullptr;
                                                });
                                            }});
        const int status = program.exec(optionText(arguments));
        lastStatus = window.findChild<QLabel*>(QStringLiteral("txtOpStatus"))->text();
        return status;
    }

    // Vantrel starts the loader with its option text as one argument.
    QStringList vantrelArguments() const
    {
        return {
            QString::fromStdString("LANGUE=English ;device=vantrel;try_both;USBID=1;prg=" + hexPath + ";firmware=270")};
    }
    // The same line split at its blanks, as a shell would pass it.
    QStringList shellArguments() const { return vantrelArguments().front().split(QLatin1Char(' ')); }

    // Power-cycles the device and waits for its firmware's version reply
    // (major, minor); empty when it stays in its boot loader.
    std::vector<std::uint8_t> powerCycleAndAskVersion()
    {
        const auto answer = usb.control("power-cycle 1");
        EXPECT_TRUE(answer && answer->ok) << (answer ? answer->text : "no answer");
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(100ms);
            const auto reply = vantrel::sim::test::exchange(usb, 1, vantrel::sim::test::request({0xF0}), 11, 100ms);
            if (reply.size() == 11)
                return {reply[1], reply[3]};
        }
        return {};
    }

    std::string stateFile(const char* name) const { return test::readAll(dir / "state/1" / name); }

    void expectImageInFlash() const
    {
        const std::string flash = stateFile("flash.bin");
        ASSERT_EQ(flash.size(), 0x8000U);
        for (std::uint32_t a = 0x0200; a <= 0x7FFF; ++a) {
            const auto it = image.program.find(a);
            const int expected = a >= 0x7FF0 ? 0x55 : it != image.program.end() ? it->second : 0xFF;
            ASSERT_EQ(static_cast<std::uint8_t>(flash[a]), expected) << "at 0x" << std::hex << a;
        }
    }

    test::TempDir dir;
    test::Image image = test::firmwareImage(0x0200, 0x2000);
    std::string hexPath, socket, usbChoice;
    std::unique_ptr<vantrel::bench::ChildProcess> devsim; // stopped when the test ends
    vantrel::platform::SimClientUsb usb{(dir / "devsim.sock").string()};
    vantrel::test::ScriptedPrompter prompter;
    QString lastStatus;
};

const Box kComplete{QStringLiteral("Programming complete."), MessageIcon::Information};

TEST_F(EndToEnd, VantrelsCommandLineWritesTheImageAndTheDeviceRunsTheNewVersion)
{
    startDevsim();

    EXPECT_EQ(runFlashwright(vantrelArguments()), 0);

    EXPECT_EQ(test::boxes(prompter), std::vector<Box>{kComplete});
    EXPECT_EQ(lastStatus, ProgrammingRun::kStatusLeaving);
    expectImageInFlash();
    const std::string eeprom = stateFile("eeprom.bin");
    ASSERT_EQ(eeprom.size(), 32768U);
    EXPECT_EQ(eeprom[0xFF], 0x00);
    EXPECT_EQ(eeprom[0x7FFF], 0x00);
    const auto& defaults = vantrel::sim::kPic18F4550.configDefaults;
    EXPECT_EQ(stateFile("config.bin"), std::string(defaults.begin(), defaults.end()))
        << "VANTREL has no configuration bytes to write";
    EXPECT_EQ(powerCycleAndAskVersion(), (std::vector<std::uint8_t>{2, 70}));
}

TEST_F(EndToEnd, FailureAtARowLeavesTheBootLoaderAndASecondRunSucceeds)
{
    startDevsim(R"({"devices": [{"uniqueId": 1, "bootload": {"faults": ["write,at=5"]}}]})");
    EXPECT_EQ(runFlashwright(vantrelArguments()), 1);
    EXPECT_EQ(test::boxes(prompter), std::vector<Box>{Box(QStringLiteral("Write error!"), MessageIcon::Critical)});
    EXPECT_TRUE(powerCycleAndAskVersion().empty()) << "the device must stay in its boot loader";

    EXPECT_EQ(runFlashwright(shellArguments()), 0);
    EXPECT_EQ(test::boxes(prompter), std::vector<Box>{kComplete});
    expectImageInFlash();
    EXPECT_EQ(powerCycleAndAskVersion(), (std::vector<std::uint8_t>{2, 70}));
}

TEST_F(EndToEnd, RefusedBootloadAndIdentifyOnly)
{
    startDevsim(R"({"devices": [{"uniqueId": 1, "bootload": {"requiredLoader": [2, 5]}},)"
                R"( {"uniqueId": 2, "firmware": "2.75"}]})");
    EXPECT_EQ(runFlashwright(vantrelArguments()), 1);
    EXPECT_EQ(test::boxes(prompter),
              std::vector<Box>{Box(QStringLiteral("Device refused to enter bootload: you are trying to\r\n"
                                                  "install an older, incompatible firmware version, OR\r\n"
                                                  "you are using an incompatible version of this program.\r\n"
                                                  "Current version is 2.71\r\n"
                                                  "Product code 12\r\n"
                                                  "Required programming software V2.5"),
                                   MessageIcon::Critical)});

    EXPECT_EQ(runFlashwright({QStringLiteral("usbid=2;idonly")}), 0);
    const auto boxes = test::boxes(prompter);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes[0].first.startsWith(QStringLiteral("Device = PIC18F4550 (Code = 90) REV 7\rCONFIG bits: ")))
        << boxes[0].first.toStdString();
    EXPECT_EQ(boxes[0].second, MessageIcon::None);
}

} // namespace
} // namespace flashwright
