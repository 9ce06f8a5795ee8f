// The device choice's probes, scan and choice against simulated devices:
// what the list holds, which frames go out, and what the connection state
// and the main window's controls are left with.

#include "core/config/MemoryListControl.h"
#include "core/devicechoice/DeviceChoice.h"
#include "tests/core/devicechoice/ChoiceDoubles.h"
#include "tests/core/SimulatedDevices.h"
#include "tests/support/PermissionDeniedUsb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using core::DeviceControl;
using core::RowKind;
using ::testing::ElementsAre;

class DeviceChoiceTest : public SimulatedDevicesTest {
protected:
    void attachDevices(const std::vector<sim::DeviceSetup>& devices)
    {
        attach(devices);
        choice = std::make_unique<core::DeviceChoice>(*link, *requests, clock, prompter, texts(), liste, controls, firmware,
                                                      cursor, [this] { ++unloads; });
        liste.onSelect = [this] { choice->listeSennetClick(); };
    }

    // Selects a row as the user's click does.
    void choose(int row) { liste.setSelectedIndex(row); }

    [[nodiscard]] std::vector<QString> texts_() const
    {
        std::vector<QString> result;
        for (const auto& entry : liste.entries())
            result.push_back(entry.text);
        return result;
    }

    core::config::MemoryListControl liste;
    RecordingControls controls;
    RecordingCursor cursor;
    RecordingFirmware firmware;
    int unloads = 0;
    std::unique_ptr<core::DeviceChoice> choice;
};

sim::DeviceSetup oldFirmware(std::int32_t id)
{
    sim::DeviceSetup setup = device(id);
    setup.firmware = sim::FirmwareVersion{2, 5, 0};
    return setup;
}

TEST_F(DeviceChoiceTest, ProbesSendTheOldRequestFirstThenTheCurrentOneAndTheSerialNumber)
{
    attachDevices({device(7)});
    choice->formLoad();
    EXPECT_THAT(bus->takeRequests(),
                ElementsAre("> 7 F0 00 00 00 00 00 00 00 00 00 00 00", // old request, no CRC: no answer
                            "> 7 F0 00 00 00 00 00 00 00 00 00 00 00 00 00 5B F1", requestLine(7, {0xFE, 16}),
                            requestLine(7, {0xFE, 17}), requestLine(7, {0xFE, 18}), requestLine(7, {0xFE, 19})));
    EXPECT_THAT(clock.waits(), ElementsAre(1000ms)); // one second per device in the first pass
    EXPECT_THAT(texts_(), ElementsAre("Vantrel : (12) 2.71     BL V 103-->240007"));
    EXPECT_EQ(cursor.shown, 1);
    EXPECT_EQ(cursor.depth, 0);
    EXPECT_EQ(choice->nbAppareils(), 1);
    EXPECT_EQ(state.usbID, 1); // back to the device named before the scan
}

TEST_F(DeviceChoiceTest, VersionTextsOfBothProbes)
{
    sim::DeviceSetup ancien = oldFirmware(3);
    ancien.firmware = sim::FirmwareVersion{2, 5, 0};
    sim::DeviceSetup courant = device(4);
    courant.firmware = sim::FirmwareVersion{3, 5, 0};
    courant.bootLoader = std::array<std::uint8_t, 2>{1, 3};
    attachDevices({ancien, courant});
    EXPECT_EQ(choice->litVersionAvantV270(3).texte, "Vantrel : (12) 2.05");
    EXPECT_EQ(choice->litVersionAvantV270(4).texte, ""); // no answer, and nothing shown
    EXPECT_TRUE(state.timeOut);
    // Four blanks before "BL" after a minor version below 10, five after one of 10 or more.
    EXPECT_EQ(choice->litVersion(4).texte, "Vantrel : (12) 3.05    BL V 103");
    EXPECT_EQ(prompter.count(), 0U);
}

TEST_F(DeviceChoiceTest, OldFirmwareRowStartsTheUpdateOfItsOwnDevice)
{
    // The device chosen before (1) has current firmware; the old one is 255,
    // an ID that a marker must not be taken for.
    attachDevices({device(1), oldFirmware(255)});
    state.usbID = 1;
    choice->formLoad();
    ASSERT_THAT(texts_(), ElementsAre("Warning : you must Upgrade to Firmware V2.70 or higher  Vantrel : (12) 2.05"));
    EXPECT_EQ(choice->rows().at(0).kind, RowKind::OldFirmware);
    EXPECT_EQ(liste.selectedIndex(), -1);

    prompter.expect("must be updated to v2.70 or higher", services::MessageResult::Ok);
    choose(0);
    EXPECT_THAT(firmware.calls, ElementsAre(std::pair{false, 255}));
    EXPECT_EQ(prompter.shown().at(0).title, "Vantrel");
    EXPECT_EQ(prompter.shown().at(0).buttons, services::MessageButtons::OkCancel);
    EXPECT_EQ(prompter.shown().at(0).icon, services::MessageIcon::Critical);
    EXPECT_TRUE(state.timeOut);
    EXPECT_EQ(state.usbID, 1);
    EXPECT_EQ(controls.enabled(DeviceControl::NmuBootLoad), true);
    EXPECT_EQ(unloads, 1);
}

TEST_F(DeviceChoiceTest, UniqueIdsThatLookLikeMarkersAreUsableDevices)
{
    attachDevices({device(254), device(255)});
    choice->formLoad();
    ASSERT_EQ(liste.count(), 2);
    choose(1);
    EXPECT_EQ(prompter.count(), 0U);
    EXPECT_EQ(state.usbID, 255);
    EXPECT_TRUE(state.bUsbConnected);
    EXPECT_FALSE(state.timeOut);
    EXPECT_TRUE(firmware.calls.empty());
}

TEST_F(DeviceChoiceTest, ChoosingAUsableRowClearsTheLastProbesTimeOut)
{
    // The last device in the library's order does not answer: its probe
    // leaves timeOut set, which must not keep the chosen one from being read.
    sim::DeviceSetup silent = device(2);
    silent.silent = true;
    attachDevices({device(1), silent});
    prompter.expect("Vantrel Absent (Time Out)");
    choice->formLoad();
    EXPECT_TRUE(state.timeOut);
    ASSERT_EQ(liste.count(), 1);
    choose(0);
    EXPECT_FALSE(state.timeOut);
    EXPECT_EQ(state.usbID, 1);
}

// A device that this user may not open is not listed and not taken for
// an absent one: each scan says once what to do about it.
TEST_F(DeviceChoiceTest, DeviceThatMayNotBeOpenedIsToldOncePerScan)
{
    attachDevices({device(1), device(2)});
    PermissionDeniedUsb denying(*bus->usb);
    denying.deny(2);
    link = std::make_unique<core::MultiUsb>(denying, state, clock, prompter);
    requests = std::make_unique<core::DeviceRequests>(*link, texts(), clock);
    choice = std::make_unique<core::DeviceChoice>(*link, *requests, clock, prompter, texts(), liste, controls, firmware,
                                                  cursor, [this] { ++unloads; });

    prompter.expect(QStringLiteral("Vantrel cannot be opened: access denied.\nNo permission"));
    choice->formLoad();
    EXPECT_THAT(texts_(), ElementsAre("Vantrel : (12) 2.71     BL V 103-->240001"));
    EXPECT_EQ(prompter.count(), 1U);
    for (const std::string& frame : bus->takeRequests())
        EXPECT_FALSE(frame.rfind("> 2 ", 0) == 0) << frame;

    prompter.expect(QStringLiteral("access denied"));
    choice->viewAllClick(true);
    EXPECT_EQ(liste.count(), 1);
    EXPECT_EQ(prompter.count(), 2U);

    // Allowed now (the udev rule, and the device plugged in again): listed.
    denying.deny(2, false);
    choice->viewAllClick(false);
    EXPECT_THAT(texts_(), ElementsAre("Vantrel : (12) 2.71     BL V 103-->240001",
                                      "Vantrel : (12) 2.71     BL V 103-->240002"));
    EXPECT_EQ(prompter.count(), 2U);
}

TEST_F(DeviceChoiceTest, SerialNumbersAsSignedValuesAndFailedBytesShowNone)
{
    sim::DeviceSetup erased = device(1);
    erased.serialNumber = -1; // 0xFFFFFFFF
    sim::DeviceSetup damaged = device(2);
    attachDevices({erased, damaged});
    bus->fault("bad-crc,device=2,addr=17,next=3");
    prompter.expect("Vantrel Absent (CRC error)");
    choice->formLoad();
    EXPECT_THAT(texts_(), ElementsAre("Vantrel : (12) 2.71     BL V 103-->-1", "Vantrel : (12) 2.71     BL V 103"));
}

TEST_F(DeviceChoiceTest, ViewAllAddsOtherProductsAndDevicesWhoseRepliesFailTheirCrc)
{
    sim::DeviceSetup autre = device(5);
    autre.productCode = 19;
    autre.firmware = sim::FirmwareVersion{2, 114, 0};
    sim::DeviceSetup abime = device(6);
    attachDevices({device(1), autre, abime});
    bus->fault("bad-crc,device=6,every=1");
    prompter.expect("Vantrel Absent (CRC error)");
    choice->formLoad();
    EXPECT_EQ(liste.count(), 1);

    prompter.expect("Vantrel Absent (CRC error)");
    choice->viewAllClick(true);
    EXPECT_THAT(texts_(), ElementsAre("Vantrel : (12) 2.71     BL V 103-->240001", "Fennic 33 : (19) 2.114     BL V 103",
                                      "Generic Sennet : (0) 0.00    BL V 00"));
    // No serial number is read for another product.
    for (const std::string& frame : bus->takeRequests())
        EXPECT_FALSE(frame.rfind("> 5 FE", 0) == 0) << frame;

    prompter.expect("Vantrel Absent (CRC error)");
    choice->viewAllClick(false);
    EXPECT_EQ(liste.count(), 1);
    EXPECT_EQ(unloads, 0);
}

TEST_F(DeviceChoiceTest, RescanHighlightsTheDeviceChosenBeforeWithoutChoosingIt)
{
    attachDevices({device(1), device(2), device(3)});
    state.usbID = 2;
    choice->formLoad();
    EXPECT_EQ(liste.selectedIndex(), 1);
    EXPECT_GE(liste.selectionEvents(), 1); // the selection was raised, and ignored
    EXPECT_EQ(unloads, 0);
    EXPECT_EQ(controls.enabled(DeviceControl::Lire), false);
    EXPECT_FALSE(state.bUsbConnected);

    // A saved ID of 0 is not restored: the last device's ID stays.
    state.usbID = 0;
    choice->viewAllClick(true);
    EXPECT_EQ(state.usbID, 3);
}

TEST_F(DeviceChoiceTest, EventsDuringAScanOrAfterTheDialogClosedAreIgnored)
{
    attachDevices({device(1)});
    // A click while the first pass waits (the window processes its events).
    clock.setEventHook([this] {
        choice->exitEtalonnageClick();
        choice->viewAllClick(true);
    });
    choice->formLoad();
    clock.setEventHook({});
    EXPECT_EQ(unloads, 0);
    EXPECT_EQ(liste.count(), 1);

    choice->exitEtalonnageClick();
    EXPECT_EQ(unloads, 1);
    choose(0);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(state.bUsbConnected);
}

} // namespace
} // namespace vantrel::test
