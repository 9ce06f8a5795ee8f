// Choosing the USB device library by VANTREL_USB, the libusb settings and
// their errors, and the unique ID taken from a serial-number string.

#include "platform/usb/LibusbDeviceLibrary.h"
#include "platform/usb/LibusbSettings.h"
#include "platform/usb/SimClientUsb.h"
#include "platform/usb/UsbDeviceLibraryFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vantrel::platform {
namespace {

// An environment of its own, so that the machine's does not leak in.
struct FakeEnvironment {
    std::map<std::string, std::string> values;
    EnvironmentLookup lookup() const
    {
        return [this](const char* name) -> const char* {
            const auto it = values.find(name);
            return it == values.end() ? nullptr : it->second.c_str();
        };
    }
};

TEST(UsbSelection, UnsetMeansLibusbWithTheDefaultIds)
{
    FakeEnvironment env;
    const auto choice = createUsbDeviceLibrary(env.lookup());
    ASSERT_TRUE(choice.library) << choice.error;
    auto* usb = dynamic_cast<LibusbDeviceLibrary*>(choice.library.get());
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->settings().ids, (std::vector<UsbId>{kDefaultUsbId}));
    EXPECT_EQ(choice.description, "USB devices 1209:2a50 (libusb)");
}

TEST(UsbSelection, SimSelectsTheSimulatorClientOnThatSocket)
{
    FakeEnvironment env;
    env.values["VANTREL_USB"] = "sim:/run/user/1000/devsim.sock";
    const auto choice = createUsbDeviceLibrary(env.lookup());
    ASSERT_TRUE(choice.library) << choice.error;
    auto* sim = dynamic_cast<SimClientUsb*>(choice.library.get());
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->socketPath(), "/run/user/1000/devsim.sock");
    EXPECT_EQ(choice.description, "device simulator at /run/user/1000/devsim.sock");
}

TEST(UsbSelection, AnythingElseIsRefusedNamingTheVariableAndTheForms)
{
    for (const char* value : {"", "sim:", "usb", "SIM:/tmp/s", "libusb"}) {
        FakeEnvironment env;
        env.values["VANTREL_USB"] = value;
        const auto choice = createUsbDeviceLibrary(env.lookup());
        EXPECT_FALSE(choice.library) << value;
        EXPECT_NE(choice.error.find("VANTREL_USB=\"" + std::string(value) + "\""), std::string::npos) << choice.error;
        EXPECT_NE(choice.error.find("sim:<socket path>"), std::string::npos);
        EXPECT_NE(choice.error.find("unset it"), std::string::npos);
    }
}

TEST(UsbSelection, VantrelUsbIdsOverridesTheIds)
{
    FakeEnvironment env;
    env.values["VANTREL_USB_IDS"] = "04d8:000c, ABCD:0001";
    const auto choice = createUsbDeviceLibrary(env.lookup());
    ASSERT_TRUE(choice.library) << choice.error;
    EXPECT_EQ(dynamic_cast<LibusbDeviceLibrary&>(*choice.library).settings().ids,
              (std::vector<UsbId>{{0x04D8, 0x000C}, {0xABCD, 0x0001}}));

    for (const char* bad : {"", "04d8", "04d8:", "04d8:000c,", "xyz:0001", "12345:0001", "04d8:000c;1209:0001"}) {
        env.values["VANTREL_USB_IDS"] = bad;
        const auto refused = createUsbDeviceLibrary(env.lookup());
        EXPECT_FALSE(refused.library) << bad;
        EXPECT_EQ(refused.error.rfind("VANTREL_USB_IDS: ", 0), 0U) << refused.error;
        EXPECT_NE(refused.error.find("vvvv:pppp"), std::string::npos);
    }
}

TEST(UsbSelection, TheSettingsFileIsReadWithItsErrorsNamed)
{
    LibusbSettings s;
    std::string error;
    ASSERT_TRUE(applyLibusbSettingsFile("# site settings\n"
                                        "ids = 1209:2a51   # the new batch\n"
                                        "interface = 1\n\n"
                                        "out_endpoint = 0x02\n"
                                        "in_endpoint = 0x82\n"
                                        "write_timeout_ms = 250\n",
                                        "usb.conf", s, error))
        << error;
    EXPECT_EQ(s.ids, (std::vector<UsbId>{{0x1209, 0x2A51}}));
    EXPECT_EQ(s.interfaceNumber, 1);
    EXPECT_EQ(s.outEndpoint, 0x02);
    EXPECT_EQ(s.inEndpoint, 0x82);
    EXPECT_EQ(s.writeTimeout, std::chrono::milliseconds(250));

    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"ids 1209:2a51", "usb.conf, line 1: expected key = value"},
                          Case{"\ninterface = 300", "usb.conf, line 2: interface: must be"},
                          Case{"out_endpoint = 0x81", "out_endpoint: must be an OUT endpoint"},
                          Case{"in_endpoint = 0x01", "in_endpoint: must be an IN endpoint"},
                          Case{"write_timeout_ms = 0", "write_timeout_ms: must be"},
                          Case{"colour = red", "usb.conf, line 1: unknown key \"colour\""},
                          Case{"ids = 1209", "usb.conf, line 1: ids: \"1209\" is not a vendor:product pair"}}) {
        LibusbSettings t;
        EXPECT_FALSE(applyLibusbSettingsFile(c.text, "usb.conf", t, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(UsbSelection, TheSettingsFileIsFoundByVariableThenInTheUsersConfig)
{
    const auto folder = std::filesystem::temp_directory_path() / ("vantrel-usbconf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "vantrel");
    std::ofstream(folder / "vantrel" / "usb.conf") << "ids = 1111:2222\n";
    std::ofstream(folder / "named.conf") << "ids = 3333:4444\n";
    FakeEnvironment env;
    env.values["XDG_CONFIG_HOME"] = folder.string();
    std::string error;
    auto s = loadLibusbSettings(env.lookup(), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->ids, (std::vector<UsbId>{{0x1111, 0x2222}}));

    env.values["VANTREL_USB_SETTINGS"] = (folder / "named.conf").string();
    s = loadLibusbSettings(env.lookup(), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->ids, (std::vector<UsbId>{{0x3333, 0x4444}}));

    env.values["VANTREL_USB_IDS"] = "5555:6666";
    s = loadLibusbSettings(env.lookup(), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->ids, (std::vector<UsbId>{{0x5555, 0x6666}})) << "the variable wins over the file";

    env.values["VANTREL_USB_SETTINGS"] = (folder / "missing.conf").string();
    EXPECT_FALSE(loadLibusbSettings(env.lookup(), error));
    EXPECT_NE(error.find("missing.conf: cannot be read (named by VANTREL_USB_SETTINGS)"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(UsbSelection, UniqueIdsComeFromTheSerialNumber)
{
    EXPECT_EQ(uniqueIdFromSerial("240117"), 240117);
    EXPECT_EQ(uniqueIdFromSerial("0000012"), 12);
    EXPECT_EQ(uniqueIdFromSerial("2147483647"), 2147483647);
    // Not a number from 1 to 2^31 - 1: a stable hash, never 0 or negative.
    for (const char* serial : {"2147483648", "0", "-5", "AB12", " 12", "", "VNT-000117"}) {
        const auto id = uniqueIdFromSerial(serial);
        EXPECT_GT(id, 0) << serial;
        EXPECT_EQ(id, uniqueIdFromSerial(serial)) << serial;
    }
    EXPECT_NE(uniqueIdFromSerial("AB12"), uniqueIdFromSerial("AB13"));
    EXPECT_NE(uniqueIdFromLocation("usb:1-4.2"), uniqueIdFromLocation("usb:1-4.3"));
}

TEST(UsbSelection, ThePermissionErrorNamesTheUdevRule)
{
    EXPECT_NE(LibusbDeviceLibrary::permissionFix().find("packaging/udev/70-vantrel.rules"), std::string::npos);
    const auto rule = std::filesystem::path(VANTREL_SOURCE_DIR) / "packaging" / "udev" / "70-vantrel.rules";
    std::ifstream in(rule);
    ASSERT_TRUE(in) << rule;
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    EXPECT_NE(text.find("ATTR{idVendor}==\"1209\", ATTR{idProduct}==\"2a50\""), std::string::npos)
        << "the rule matches the default IDs";
}

TEST(UsbSelection, LibusbWithoutDevicesListsNothingAndOpensNothing)
{
    // No device of these IDs is attached here (real USB or none at all).
    LibusbSettings settings;
    settings.ids = {{0xFFFE, 0xFFFD}};
    LibusbDeviceLibrary usb(settings);
    EXPECT_EQ(usb.deviceCount(), 0);
    EXPECT_EQ(usb.deviceUniqueId(0), 0);
    EXPECT_EQ(usb.openDevice(1), kInvalidHandle);
    EXPECT_FALSE(usb.lastError().empty());
    std::uint8_t buffer[4];
    EXPECT_FALSE(usb.write(kInvalidHandle, buffer));
    EXPECT_EQ(usb.read(7, buffer, std::chrono::milliseconds(10)), 0U);
    usb.close(7);
}

} // namespace
} // namespace vantrel::platform
