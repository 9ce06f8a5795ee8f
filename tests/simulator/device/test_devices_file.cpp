// The devices file: what it describes, and its errors, each naming the
// file, the device and the key.

#include "simulator/device/DevicesFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vantrel::sim::test {
namespace {

// Parses devices files given as text and compares the resulting setups or the error message. A
// good file yields an empty error and one setup for each device, in file order; a bad one yields a
// message and no devices at all. The first test goes through the accepted keys, the second through
// a table of faulty texts, and the last two read from disk with loadDevicesFile().
TEST(DevicesFile, ReadsEveryKey)
{
    const auto r = parseDevicesFile(R"({
      "comment": "two devices",
      "devices": [
        { "uniqueId": 10, "productCode": 12, "firmware": "2.71", "bootLoader": [1, 4], "battery": 317,
          "serialNumber": -1, "clockRate": 1.001, "restartMs": 500, "silent": false,
          "serialUnreadable": true, "output": 1, "ils": 9, "eeprom": { "27": 255, "30": 255 },
          "faults": ["bad-crc,every=5"], "comment": "the first" },
        { "uniqueId": -20, "firmware": { "major": 2, "minor": 5, "digit": 0 } }
      ]})",
                                    "devices.json");
    // ASSERT stops the test here, since the checks below index into a list that is empty after an
    // error.
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.devices.size(), 2U);
    const DeviceSetup& a = r.devices[0];
    EXPECT_EQ(a.uniqueId, 10);
    // The digits after the point are one number: "2.71" is major 2, minor 71. The short form "2.7"
    // is refused in the next test.
    EXPECT_EQ(a.firmware, (FirmwareVersion{2, 71, 0}));
    EXPECT_EQ(a.bootLoader, (std::array<std::uint8_t, 2>{1, 4}));
    EXPECT_EQ(a.battery, 317);
    EXPECT_EQ(a.serialNumber, -1);
    EXPECT_DOUBLE_EQ(a.clockRate, 1.001);
    EXPECT_EQ(a.restartTime, Millis(500));
    EXPECT_TRUE(a.serialUnreadable);
    EXPECT_EQ(a.output, 1);
    EXPECT_EQ(a.eepromBytes.size(), 2U);
    ASSERT_EQ(a.faults.size(), 1U);
    EXPECT_EQ(a.faults[0].kind, FaultKind::BadCrc);
    EXPECT_EQ(r.devices[1].uniqueId, -20);
    // The object form takes the digit as its own field; 2.5 with digit 0 counts as firmware that
    // answers only the old request.
    EXPECT_TRUE(r.devices[1].firmware->answersOldRequestOnly());
    // A key left out stays unset in the setup and is not replaced by a default at this stage.
    EXPECT_FALSE(r.devices[1].productCode);
}

TEST(DevicesFile, ErrorsNameTheFileTheDeviceAndTheKey)
{
    struct Case {
        const char* text;
        // A fragment looked for anywhere in the message, so a row needs to hold only the part it
        // is about.
        const char* error;
    };
    const Case cases[] = {
        {R"({"devices": [ {"uniqueId": 1,} ]})", "devices.json: line 1, column 30: not valid JSON"},
        {"{\n\"devices\": [\n{\"uniqueId\": 1}\n", "devices.json: line 4, column 1: not valid JSON"},
        {R"([1, 2])", "devices.json: must be a JSON object"},
        {R"({"devices": [ {"uniqueId": 1e999} ]})", "devices.json: not usable JSON (number overflow"},
        {R"({"device": []})", "devices.json: unknown key \"device\""},
        {R"({"devices": []})", "devices.json: key \"devices\": must be a non-empty list"},
        {R"({"devices": [ {"productCode": 12} ]})", "device 1: key \"uniqueId\": missing"},
        {R"({"devices": [ {"uniqueId": 0} ]})", "device 1 (uniqueId 0): key \"uniqueId\": must not be 0"},
        {R"({"devices": [ {"uniqueId": 4294967296} ]})", "key \"uniqueId\": must be a whole number"},
        {R"({"devices": [ {"uniqueId": 1}, {"uniqueId": 1} ]})", "device 2 (uniqueId 1): key \"uniqueId\": 1 is used"},
        {R"({"devices": [ {"uniqueId": 2, "productCode": 300} ]})",
         "device 1 (uniqueId 2): key \"productCode\": must be a whole number from 0 to 255, not 300"},
        {R"({"devices": [ {"uniqueId": 2, "firmware": "2.7"} ]})", "key \"firmware\": must be a version"},
        {R"({"devices": [ {"uniqueId": 2, "firmware": {"major": 2}} ]})", "key \"firmware\": needs \"major\" and"},
        {R"({"devices": [ {"uniqueId": 2, "bootLoader": [1]} ]})", "key \"bootLoader\": must be two bytes"},
        {R"({"devices": [ {"uniqueId": 2, "silent": 1} ]})", "key \"silent\": must be true or false"},
        {R"({"devices": [ {"uniqueId": 2, "clockRate": "fast"} ]})", "key \"clockRate\": must be a number"},
        {R"({"devices": [ {"uniqueId": 2, "eeprom": {"40000": 1}} ]})", "key \"eeprom\": address \"40000\""},
        {R"({"devices": [ {"uniqueId": 2, "eeprom": {"27": 256}} ]})", "key \"eeprom\": address 27: must be"},
        {R"({"devices": [ {"uniqueId": 2, "faults": ["silence"]} ]})", "key \"faults\": fault \"silence\""},
        {R"({"devices": [ {"uniqueId": 2, "faults": ["no-reply,device=3"]} ]})", "no device= here"},
        {R"({"devices": [ {"uniqueId": 2, "colour": "red"} ]})", "device 1 (uniqueId 2): key \"colour\": unknown key"},
    };
    for (const auto& c : cases) {
        const auto r = parseDevicesFile(c.text, "devices.json");
        // One bad device empties the whole list: with uniqueId 1 used twice, the first device is
        // dropped too.
        EXPECT_TRUE(r.devices.empty()) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << "\n  -> " << r.error;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the file name.
        EXPECT_EQ(r.error.rfind("devices.json: ", 0), 0U) << r.error;
    }
}

TEST(DevicesFile, TheShippedExampleIsValid)
{
    const char* data = std::getenv("VANTREL_TEST_DATA");
    // The variable must be set, or the test fails here; a path cannot be built from a null
    // pointer.
    ASSERT_NE(data, nullptr);
    const auto r = loadDevicesFile(std::filesystem::path(data) / "simulator" / "devices-example.json");
    ASSERT_EQ(r.error, "");
    EXPECT_GE(r.devices.size(), 4U);
}

TEST(DevicesFile, AMissingFileIsNamed)
{
    const auto r = loadDevicesFile("/nonexistent/devices.json");
    // The whole message is compared: the path stands as it was given, with no device or key after
    // it.
    EXPECT_EQ(r.error, "/nonexistent/devices.json: cannot be read");
}

} // namespace
} // namespace vantrel::sim::test
