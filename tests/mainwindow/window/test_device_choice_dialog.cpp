// The device-choice dialog at start-up, driven as the user drives it: the
// rows it lists and what the main window finds when it has closed.

#include "tests/mainwindow/window/MainScreenFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>

namespace vantrel::test {
namespace {

using ::testing::ElementsAre;

// What the main window finds when the dialog has closed.
struct Closed {
    // 1 is also the number expected when the dialog closes without a device, so usbID says nothing
    // on its own and has to be read together with bUsbConnected.
    std::int32_t usbID;
    bool bUsbConnected;
    bool timeOut;
    // One expectation for all three buttons: the tests here expect them to be enabled or disabled
    // together.
    bool deviceButtons; // Lire, Ecrire, SetTime
    // Kept apart from deviceButtons because the two differ: after a cancel the buttons are off
    // while mnuPLC stays on.
    bool mnuPLC;
    bool nmuBootLoad;
};

class DeviceChoiceDialogTest : public MainScreenTest {
protected:
    // Call it after startUp or mnuConnectClick has returned. The checks don't stop at the first
    // mismatch, so one run reports every field that is wrong.
    void expectClosed(const Closed& e)
    {
        const core::ConnectionState& state = window->connectionState();
        EXPECT_EQ(state.usbID, e.usbID);
        EXPECT_EQ(state.bUsbConnected, e.bUsbConnected);
        EXPECT_EQ(state.timeOut, e.timeOut);
        for (const char* name : {"Lire", "Ecrire", "SetTime"})
            EXPECT_EQ(control<QPushButton>(name)->isEnabled(), e.deviceButtons) << name;
        EXPECT_EQ(control<QAction>("mnuPLC")->isEnabled(), e.mnuPLC);
        EXPECT_EQ(control<QAction>("nmuBootLoad")->isEnabled(), e.nmuBootLoad);
    }

    // Reads "--" as long as no device has been read, which is how the tests tell a refused or
    // cancelled choice from a completed one.
    QString versionShown() { return control<QLabel>("Version")->text(); }
};

// Below the 2.70 the program asks for. The minor number is shown with two digits, so {2, 5, 0}
// reads 2.05, not 2.5.
sim::DeviceSetup oldFirmware(std::int32_t id)
{
    sim::DeviceSetup setup = device(id);
    setup.firmware = sim::FirmwareVersion{2, 5, 0};
    return setup;
}

TEST_F(DeviceChoiceDialogTest, OneCurrentDeviceIsListedWithItsSerialNumberAndChosen)
{
    open({device(5)});
    onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
    window->startUp();
    // The parentheses hold the product code, then come the firmware and boot loader versions, and
    // the serial number after the arrow.
    EXPECT_THAT(dialogRows, ElementsAre("Vantrel : (12) 2.71     BL V 103-->240005"));
    expectClosed({5, true, false, true, true, true});
    EXPECT_EQ(versionShown(), "(12) 2.71"); // the chosen device is read
    // One device makes exactly one pause of a second, in virtual time, and reading the chosen
    // device adds none.
    EXPECT_THAT(clock.waits(), ElementsAre(std::chrono::milliseconds(1000)));
    EXPECT_EQ(cursor.shown, 2); // the scan, then the read of the chosen device
    // Every busy cursor that was shown has been taken back.
    EXPECT_EQ(cursor.depth, 0);
}

TEST_F(DeviceChoiceDialogTest, TheDialogIsShownWhileTheDevicesAreLookedForWithItsInputsDisabled)
{
    open({device(5), device(6)});
    int pauses = 0;
    // The dialog is created inside startUp, so the hook has to be in place beforehand and look the
    // dialog up afresh at each pause.
    clock.setEventHook([&] {
        auto* dialog = window->findChild<mainwindow::ConnectDialog*>();
        ASSERT_NE(dialog, nullptr);
        ++pauses;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->listeSennet()->isEnabled());
        EXPECT_FALSE(dialog->exitEtalonnage()->isEnabled());
    });
    onDialog([&](mainwindow::ConnectDialog& dialog) {
        // The scan is over and the inputs are enabled from here on. Left in place, the hook would
        // fail its checks at any later pause.
        clock.setEventHook({});
        EXPECT_TRUE(dialog.listeSennet()->isEnabled());
        EXPECT_TRUE(dialog.exitEtalonnage()->isEnabled());
        clickRow(dialog, 0);
    });
    window->startUp();
    EXPECT_GE(pauses, 2) << "a pause after each device's probe";
    expectClosed({5, true, false, true, true, true});
}

TEST_F(DeviceChoiceDialogTest, OldFirmwareIsListedAloneAndItsUpdateIsForThatDevice)
{
    open({oldFirmware(3), device(4)});
    prompter.expect("must be updated to v2.70 or higher", services::MessageResult::Ok);
    openDialog.answers.push_back(QStringLiteral("/fw/VANTREL_V2.71.hex"));
    onDialog([](mainwindow::ConnectDialog& dialog) { clickRow(dialog, 0); });
    window->startUp();
    // ElementsAre demands the full list, so this also proves that device 4, with current firmware,
    // was left out.
    EXPECT_THAT(dialogRows, ElementsAre("Warning: firmware V2.70 or higher is required Vantrel : (12) 2.05"));
    ASSERT_EQ(processes.starts.size(), 1U);
    // USBID=3 is the clicked device, and firmware=271 matches the V2.71 in the name of the chosen
    // file.
    EXPECT_THAT(processes.starts[0].arguments,
                ElementsAre("LANGUE=English ;device=vantrel;try_both;USBID=3;prg=/fw/VANTREL_V2.71.hex;firmware=271"));
    // The loader was given 3, yet the window itself is back at 1 and not connected. mnuPLC is off
    // here, unlike after a plain cancel.
    expectClosed({1, false, true, false, false, true});
    EXPECT_EQ(versionShown(), "--"); // nothing is read
}

TEST_F(DeviceChoiceDialogTest, AnotherProductIsListedOnlyWithViewAll)
{
    sim::DeviceSetup other = device(7);
    other.productCode = 19;
    other.firmware = sim::FirmwareVersion{2, 114, 0};
    open({device(1), other});
    std::vector<QString> before;
    onDialog([&](mainwindow::ConnectDialog& dialog) {
        // Filled by the fixture before this function runs, so these are the rows from before "View
        // All".
        before = dialogRows;
        QTest::mouseClick(dialog.viewAll(), Qt::LeftButton);
        ASSERT_EQ(dialog.listeSennet()->count(), 2);
        // The row of another product carries its own name and code and ends without a serial
        // number.
        EXPECT_EQ(dialog.listeSennet()->item(1)->text(), "Fennic 33 : (19) 2.114     BL V 103");
        // The device named before the rescan is highlighted, not chosen.
        EXPECT_EQ(dialog.listeSennet()->currentRow(), 0);
        EXPECT_TRUE(dialog.isVisible());
        clickRow(dialog, 1);
    });
    window->startUp();
    EXPECT_THAT(before, ElementsAre("Vantrel : (12) 2.71     BL V 103-->240001"));
    expectClosed({7, true, false, true, true, true});
    EXPECT_EQ(versionShown(), "(19) 2.114");
}

TEST_F(DeviceChoiceDialogTest, ADeviceWhoseSerialNumberCannotBeReadIsNotListed)
{
    sim::DeviceSetup unreadable = device(2);
    unreadable.serialUnreadable = true;
    open({unreadable, device(3)});
    prompter.expect("Vantrel not responding (Time Out)");
    // Escape closes the dialog without a choice, with the same outcome as the Cancel button.
    onDialog([](mainwindow::ConnectDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    window->startUp();
    EXPECT_THAT(dialogRows, ElementsAre("Vantrel : (12) 2.71     BL V 103-->240003"));
    expectClosed({1, false, true, false, true, true});
}

TEST_F(DeviceChoiceDialogTest, CancelLeavesWithoutADeviceAndTheEditorUsable)
{
    open({device(1)});
    onDialog([](mainwindow::ConnectDialog& dialog) {
        // The list taking the focus makes a row current: that is no choice.
        dialog.listeSennet()->setFocus();
        // Lets the focus change take effect before the check that the dialog is still open.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.exitEtalonnage(), Qt::LeftButton);
    });
    window->startUp();
    expectClosed({1, false, true, false, true, true});
    EXPECT_EQ(versionShown(), "--");

    // The dialog again from the menu: a new one, with "View All" clear and
    // captions of its own.
    onDialog([](mainwindow::ConnectDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Sennet list");
        EXPECT_EQ(dialog.objectName(), "frmConnect");
        EXPECT_FALSE(dialog.viewAll()->isChecked());
        EXPECT_EQ(dialog.viewAll()->text(), "View All");
        EXPECT_EQ(dialog.exitEtalonnage()->text(), "Cancel");
        // The button is element 0 of a control array; a control of its own would have index -1.
        EXPECT_EQ(ui::controlIndex(*dialog.exitEtalonnage()), 0);
        clickRow(dialog, 0);
    });
    window->mnuConnectClick();
    // usbID is 1 as it was after the cancel; this time the connection is real, which only the
    // other fields show.
    expectClosed({1, true, false, true, true, true});
    EXPECT_EQ(versionShown(), "(12) 2.71");
}

} // namespace
} // namespace vantrel::test
