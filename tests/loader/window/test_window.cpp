// The loader window and the program's sequence: the controls and their
// names, the open dialog's filters, the usage text without arguments, and
// a window that will not close while the device is being written.

#include "loader/window/FlashwrightProgram.h"
#include "loader/window/FrmMain.h"
#include "loader/window/QtHexFileDialog.h"
#include "tests/loader/run/RunFixture.h"

#include <QLabel>
#include <QProgressBar>

namespace flashwright {
namespace {

using test::Box;
using vantrel::services::MessageIcon;

TEST(FrmMain, HasItsControlsAndShowsTheProgressBarOnlyWhenTold)
{
    FrmMain window;
    window.show();
    EXPECT_EQ(window.objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Programmation"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("txtOpStatus"));
    auto* progress = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(status, nullptr);
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    const int height = window.height();

    window.setStatus(ProgrammingRun::kStatusErasing);
    window.showProgressBar();
    window.setProgressRange(0, 0x7DFF);
    window.setProgressValue(0x4000);
    EXPECT_EQ(status->text(), ProgrammingRun::kStatusErasing);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->maximum(), 0x7DFF);
    EXPECT_EQ(progress->value(), 0x4000);
    EXPECT_EQ(window.height(), height) << "the window keeps its size when the bar appears";
}

TEST(QtHexFileDialog, TurnsTheFilterIntoQtNameFilters)
{
    EXPECT_EQ(QtHexFileDialog::nameFilters(QStringLiteral("INHEX32 Files (*.HEX)|*.HEX|All Files (*.*)|*.*")),
              QStringLiteral("INHEX32 Files (*.HEX);;All Files (*.*)"));
    EXPECT_EQ(QtHexFileDialog::nameFilters(QStringLiteral("Images|*.HEX")), QStringLiteral("Images (*.HEX)"));
}

TEST(FlashwrightProgram, OptionTextIsTheArgumentsJoinedByBlanks)
{
    EXPECT_EQ(optionText({QStringLiteral("LANGUE=English"),
                          QStringLiteral(";device=vantrel;try_both;USBID=1;prg=/fw/VANTREL_V2.70.hex;firmware=270")}),
              QStringLiteral("LANGUE=English ;device=vantrel;try_both;USBID=1;prg=/fw/VANTREL_V2.70.hex;firmware=270"));
    EXPECT_EQ(optionText({}), QString());
    EXPECT_EQ(optionText({QString()}), QString());
    EXPECT_EQ(optionText({QStringLiteral(" ")}), QStringLiteral(" "));
}

class ProgramTest : public test::RunFixture {
protected:
    int exec(const QString& options)
    {
        prompter.answerUnscripted(vantrel::services::MessageResult::Ok);
        FlashwrightProgram program(
            window,
            {{folder.path(), folder.path()}, prompter, dialog, clock, [this] {
                 return LinkChoice{std::shared_ptr<vantrel::platform::BootLink>(counting.get(), [](auto*) {}), {}, {}};
             }});
        const int status = program.exec(options);
        outcome = program.outcome();
        return status;
    }

    FrmMain window;
    RunOutcome outcome = RunOutcome::Failed;
};

TEST_F(ProgramTest, WithoutArgumentsShowsTheUsageTextAndNoWindow)
{
    EXPECT_EQ(exec(QString()), 1);
    ASSERT_EQ(shown().size(), 1U);
    EXPECT_EQ(shown()[0], (Box{usageText(), MessageIcon::None}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(counting->calls, 0);
}

TEST_F(ProgramTest, NoUsbLibraryIsACriticalMessage)
{
    const std::string path = writeImage(test::firmwareImage().text);
    prompter.answerUnscripted(vantrel::services::MessageResult::Ok);
    FlashwrightProgram program(window, {{folder.path(), folder.path()}, prompter, dialog, clock, [] {
                                            return LinkChoice{nullptr, {}, "VANTREL_USB=\"x\" is not a USB choice"};
                                        }});
    EXPECT_EQ(program.exec(QString::fromStdString(vantrelLine(path))), 1);
    EXPECT_EQ(shown(),
              std::vector<Box>{Box(QStringLiteral("VANTREL_USB=\"x\" is not a USB choice"), MessageIcon::Critical)});
}

TEST_F(ProgramTest, TheWindowStaysOpenWhileTheDeviceIsWrittenAndClosesAtTheEnd)
{
    const std::string path = writeImage(test::firmwareImage().text);
    int refused = 0;
    clock.setEventHook([&] {
        auto* status = window.findChild<QLabel*>(QStringLiteral("txtOpStatus"));
        if (status->text() == ProgrammingRun::kStatusProgramming && window.isVisible()) {
            window.close();
            refused += window.isVisible() ? 1 : 0;
        }
    });
    EXPECT_EQ(exec(QString::fromStdString(vantrelLine(path))), 0);
    EXPECT_EQ(outcome, RunOutcome::Completed);
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(shown(), std::vector<Box>{Box(QStringLiteral("Programming complete."), MessageIcon::Information)});
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("txtOpStatus"))->text(), ProgrammingRun::kStatusLeaving);
}

} // namespace
} // namespace flashwright
