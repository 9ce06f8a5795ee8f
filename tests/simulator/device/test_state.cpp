// What a device keeps: its EEPROM and device.json in the state folder,
// across a new simulator on the same folder; and which of the devices file
// and the saved state wins.

#include "simulator/device/DevicesFile.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "tests/simulator/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace vantrel::sim::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Starts a simulator on a state folder, changes a device, then starts another on the same folder
// to see what was kept. The folder name holds the process ID and the test name, so tests running
// side by side do not share state. The time source belongs to the fixture, so virtual time goes on
// between two simulators. One simulator is ended before the next one opens the folder.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("vantrel-state-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run may have left a folder of the same name, as process IDs are reused,
        // and its saved state would replace the fresh EEPROM image the tests start from.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns null when the simulator is refused. A caller that passes errorOut judges the result
    // itself; without it, a refusal fails the test.
    std::unique_ptr<Simulator> start(std::vector<DeviceSetup> setups, std::string* errorOut = nullptr)
    {
        std::string error;
        Simulator::Options options;
        options.stateFolder = folder;
        auto sim = Simulator::create(time, setups, options, error);
        if (errorOut != nullptr)
            *errorOut = error;
        else
            EXPECT_TRUE(sim) << error;
        return sim;
    }

    // Reads the file from disk on each call, so a test sees what has been saved, not what the
    // device holds in memory. A missing file makes parse throw.
    nlohmann::json deviceJson(std::int32_t id)
    {
        std::ifstream in(folder / std::to_string(id) / "device.json");
        return nlohmann::json::parse(in);
    }

    VirtualTimeSource time;
    fs::path folder;
};

TEST_F(StateTest, EepromAndClockSurviveANewSimulator)
{
    {
        // The block ends this simulator before the second one starts, so all that the second knows
        // comes from the folder.
        auto sim = start(defaultDevices());
        InProcessUsb usb(*sim);
        exchange(usb, 1, request({protocol::CMD_ECRIT_EEPROM, 45, 0x99}), 4);
        exchange(usb, 1, request({protocol::CMD_MAH, 2, 10, 30, 5, 24, 12, 13, 0}), 10);
        exchange(usb, 1, request({protocol::CMD_HORLOGE_RAPIDE, 1, 1}), 4);
        // The file holds the whole EEPROM, though only one cell was written by request.
        EXPECT_EQ(fs::file_size(folder / "1" / "eeprom.bin"), protocol::kEepromSize);
    }
    time.advance(10s);
    auto sim = start(defaultDevices());
    InProcessUsb usb(*sim);
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_LIT_EEPROM, 45}), 4).at(1), 0x99);
    // The 10 s passed with no simulator running, yet the clock counted them: 10:30:05 became
    // 10:30:15, or 0A 1E 0F.
    EXPECT_EQ(hexText(exchange(usb, 1, request({protocol::CMD_DATE_HEURE}), 9)).substr(0, 20), "F1 18 0C 0D 0A 1E 0F");
    EXPECT_EQ(exchange(usb, 1, request({protocol::CMD_HORLOGE_RAPIDE}), 4).at(1), 1);
    // Nothing is left half-written beside the state files.
    for (const auto& entry : fs::directory_iterator(folder / "1"))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(StateTest, DeviceJsonHoldsIdentityAndModeAndFollowsChanges)
{
    DeviceSetup setup;
    setup.uniqueId = 42;
    setup.productCode = 6;
    setup.firmware = FirmwareVersion{2, 5, 0};
    auto sim = start({setup});
    auto j = deviceJson(42);
    EXPECT_EQ(j["uniqueId"], 42);
    EXPECT_EQ(j["productCode"], 6);
    EXPECT_EQ(j["firmware"]["text"], "2.05");
    EXPECT_EQ(j["mode"], "firmware");
    sim->powerCycle(42);
    EXPECT_EQ(deviceJson(42)["mode"], "restarting");
    time.advance(3s);
    // The saved mode follows only once the simulator acts on the elapsed time, and no exchange
    // does that here.
    sim->tick();
    EXPECT_EQ(deviceJson(42)["mode"], "firmware");
    EXPECT_EQ(sim->device(42)->eepromByte(protocol::EE_COMPTEURS), 4) << "a power-on reset is counted";
}

TEST_F(StateTest, TheDevicesFileWinsForWhatItNamesTheStateForTheRest)
{
    DeviceSetup first;
    first.uniqueId = 3;
    first.firmware = FirmwareVersion{2, 71, 0};
    first.serialNumber = 1234;
    // The simulator lives only for this statement, so 2.80 has to reach the folder by the time it
    // ends.
    start({first})->device(3)->setFirmware(FirmwareVersion{2, 80, 0});

    // Named again: the devices file's version. EEPROM from the state, not
    // from the first-image settings.
    DeviceSetup named = first;
    named.serialNumber = 999;
    auto sim = start({named});
    EXPECT_EQ(sim->device(3)->identity().firmware.text(), "2.71");
    // The low bytes tell the two numbers apart: 1234 gives 0xD2 from the saved EEPROM, 999 would
    // give 0xE7.
    EXPECT_EQ(sim->device(3)->eepromByte(protocol::EE_NUMERO_SERIE), 1234 & 0xFF);
    // The named start ran with 2.71, so the version is changed again to give the last step a saved
    // value that differs from the default.
    sim->device(3)->setFirmware(FirmwareVersion{2, 80, 0});
    sim.reset();

    // Not named: the saved version (a firmware update) stays.
    DeviceSetup unnamed;
    unnamed.uniqueId = 3;
    EXPECT_EQ(start({unnamed})->device(3)->identity().firmware.text(), "2.80");
}

TEST_F(StateTest, UnusableSavedStateIsRefusedWithTheFileNamed)
{
    // Run only to create the state files; the simulator is gone before they are overwritten.
    start(defaultDevices());
    {
        std::ofstream(folder / "1" / "eeprom.bin", std::ios::trunc) << "short";
    }
    std::string error;
    EXPECT_FALSE(start(defaultDevices(), &error));
    EXPECT_NE(error.find("1/eeprom.bin: 5 bytes, expected 32768"), std::string::npos) << error;

    // With the short EEPROM file removed, only device.json can cause the second refusal.
    fs::remove(folder / "1" / "eeprom.bin");
    {
        // This is valid JSON that lacks the other fields, so the refusal is about content and not
        // syntax.
        std::ofstream(folder / "1" / "device.json", std::ios::trunc) << "{\"productCode\": 12}";
    }
    EXPECT_FALSE(start(defaultDevices(), &error));
    EXPECT_NE(error.find("1/device.json: unusable saved state"), std::string::npos) << error;
}

TEST_F(StateTest, BehavioursKeepTheirOwnStateFilesBesideTheEeprom)
{
    auto sim = start(defaultDevices());
    const Bytes flash{1, 2, 3};
    EXPECT_TRUE(sim->device(1)->saveFile("flash.bin", flash));
    EXPECT_EQ(sim->device(1)->loadFile("flash.bin"), flash);
    EXPECT_FALSE(sim->device(1)->loadFile("config.bin"));
    // From the folder of device 1 this name would lead to escape.bin in the state folder, where
    // the next check looks.
    EXPECT_FALSE(sim->device(1)->saveFile("../escape.bin", flash));
    EXPECT_FALSE(fs::exists(folder / "escape.bin"));
}

TEST_F(StateTest, DuplicateOrZeroUniqueIdsAreRefused)
{
    DeviceSetup a;
    a.uniqueId = 5;
    std::string error;
    EXPECT_FALSE(start({a, a}, &error));
    EXPECT_NE(error.find("two devices have the unique ID 5"), std::string::npos);
    // A zero ID is refused even for a single device.
    a.uniqueId = 0;
    EXPECT_FALSE(start({a}, &error));
}

} // namespace
} // namespace vantrel::sim::test
