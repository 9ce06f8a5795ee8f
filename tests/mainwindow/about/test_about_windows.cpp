// The About box and the splash window offscreen: what they show, how they
// close, and the About box's system information button.

#include "mainwindow/about/AboutBox.h"
#include "mainwindow/about/SplashScreen.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/WidgetApplication.h"
#include "ui/services/QtServices.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

using mainwindow::about::AboutBox;
using mainwindow::about::SplashScreen;
using namespace std::chrono_literals;

// Makes the application before the fixture's widgets.
struct WithApplication {
    WithApplication() { widgetApplication(); }
};

class AboutWindows : public ::testing::Test, private WithApplication {
protected:
    // Runs one About box with act once it is on the screen; false when it
    // is still open afterwards.
    bool runAbout(const std::function<void(AboutBox&)>& act)
    {
        bool closed = false;
        mainwindow::about::showAbout(&owner, {registry, processes, prompter}, [&](AboutBox& box) {
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            act(box);
            closed = !box.isVisible();
        });
        return closed;
    }

    QWidget owner;
    platform::MemoryRegistry registry;
    platform::RecordingProcessLauncher processes;
    ScriptedPrompter prompter;
};

TEST_F(AboutWindows, AboutBoxShowsTitleVersionAndPicture)
{
    QPointer<AboutBox> shown;
    const bool closed = runAbout([&](AboutBox& box) {
        shown = &box;
        EXPECT_EQ(box.objectName(), "frmAbout");
        EXPECT_EQ(box.parentWidget(), &owner);
        EXPECT_EQ(box.windowTitle(), "About Vantrel");
        EXPECT_EQ(box.lblTitle()->text(), "Vantrel");
        EXPECT_EQ(box.lblVersion()->text(),
                  "Version " + mainwindow::about::versionText(mainwindow::about::programVersion()));
        EXPECT_TRUE(box.lblDescription()->text().isEmpty());
        EXPECT_TRUE(box.lblDisclaimer()->text().isEmpty());
        EXPECT_FALSE(box.image1()->pixmap().isNull());
        EXPECT_EQ(box.cmdOK()->text(), "OK");
        EXPECT_TRUE(box.cmdOK()->isDefault());
        EXPECT_EQ(box.cmdSysInfo()->text(), "&System Info...");
        for (const char* name :
             {"lblTitle", "lblVersion", "lblDescription", "lblDisclaimer", "Image1", "cmdOK", "cmdSysInfo"})
            EXPECT_NE(box.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        QTest::mouseClick(box.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(shown.isNull()); // gone once closed

    // Every opening is a new box; Enter and Escape press OK.
    EXPECT_TRUE(runAbout([](AboutBox& box) { QTest::keyClick(&box, Qt::Key_Return); }));
    EXPECT_TRUE(runAbout([](AboutBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }));
}

TEST_F(AboutWindows, SystemInfoButtonStartsTheToolOrSaysItIsUnavailable)
{
    prompter.expect(QStringLiteral("System Information Is Unavailable At This Time"));
    bool closed = runAbout([](AboutBox& box) { QTest::mouseClick(box.cmdSysInfo(), Qt::LeftButton); });
    EXPECT_FALSE(closed); // the box stays open after the message
    EXPECT_TRUE(processes.starts.empty());

    registry.set(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                 std::string("/usr/bin/sysinfo-tool", 22));
    closed = runAbout([](AboutBox& box) { QTest::mouseClick(box.cmdSysInfo(), Qt::LeftButton); });
    EXPECT_FALSE(closed);
    ASSERT_EQ(processes.starts.size(), 1U);
    EXPECT_EQ(processes.starts[0].program, "/usr/bin/sysinfo-tool");
}

class Splash : public AboutWindows {
protected:
    // A splash shown as the main window shows it, watched in watch.
    SplashScreen& show()
    {
        owner.show();
        SplashScreen* splash = mainwindow::about::showSplash(&owner);
        watch = splash;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(splash));
        return *splash;
    }

    // Lets the closed window go, as the event loop does.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<SplashScreen> watch;
};

TEST_F(Splash, ShownWithoutWaitingWithItsTimerStarted)
{
    SplashScreen& splash = show();
    EXPECT_EQ(splash.objectName(), "frmSplash");
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.isModal());
    EXPECT_FALSE(splash.image1()->pixmap().isNull());
    EXPECT_EQ(splash.image1()->objectName(), "Image1");
    EXPECT_EQ(splash.timer1()->objectName(), "Timer1");
    EXPECT_EQ(splash.timer1()->interval(), 2000);
    EXPECT_TRUE(splash.timer1()->isActive());

    // The first tick closes it, and it goes.
    QMetaObject::invokeMethod(splash.timer1(), "timeout");
    EXPECT_FALSE(splash.isVisible());
    settle();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(Splash, ClickOnThePictureClosesAtOnceAndTheTimerDoesNothingMore)
{
    SplashScreen& splash = show();
    QTest::mouseClick(splash.image1(), Qt::LeftButton);
    ASSERT_TRUE(watch);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.timer1()->isActive());
    // A tick that was already due changes nothing: the window stays closed.
    QMetaObject::invokeMethod(splash.timer1(), "timeout");
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(owner.isVisible());
    settle();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(Splash, KeyPressClosesIt)
{
    SplashScreen& splash = show();
    QTest::keyClick(&splash, Qt::Key_Space);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.timer1()->isActive());
    settle();
    EXPECT_TRUE(watch.isNull());
}

// Answers the message box in front with OK once until() holds, from inside
// the box's own event loop; parent is what the box was parented to.
class AnswerWhen {
public:
    explicit AnswerWhen(std::function<bool()> until) : until_(std::move(until))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(0);
    }

    QPointer<QWidget> parent;
    bool answered = false;

private:
    void tick()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // A box whose condition never comes is answered all the same, so
        // that the test fails instead of waiting for ever.
        if (!until_() && ++ticks_ < 100000)
            return;
        EXPECT_LT(ticks_, 100000) << "the condition never held while the box was open";
        parent = box->parentWidget();
        answered = true;
        timer_.stop();
        box->button(QMessageBox::Ok)->click();
    }

    std::function<bool()> until_;
    QTimer timer_;
    int ticks_ = 0;
};

// A message that comes while the splash is up (the lock message of a save
// at Quit, a link failure): the splash's time runs out and it goes while the
// box still waits for its answer. The box must belong to a window that
// outlives it, never to the splash that took it down with it.
TEST_F(Splash, AMessageShownWhileItIsUpOutlivesItsTimer)
{
    ui::QtPrompter boxes(QStringLiteral("Vantrel"));
    SplashScreen& splash = show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
    ASSERT_EQ(QApplication::activeWindow(), &splash);

    splash.timer1()->start(0); // runs out inside the box's loop
    AnswerWhen answer([this] { return watch.isNull(); });
    EXPECT_EQ(boxes.message(QStringLiteral("config.xml is locked"), QString(), services::MessageButtons::Ok,
                            services::MessageIcon::Exclamation),
              services::MessageResult::Ok);
    EXPECT_TRUE(answer.answered);
    EXPECT_TRUE(watch.isNull()); // the splash went while the box was open
    EXPECT_EQ(answer.parent, &owner);
    EXPECT_TRUE(owner.isVisible());
}

// Whatever was parented to the splash stays when the splash closes; the
// splash goes once the last such window has gone.
TEST_F(Splash, TakesNoOtherWindowWithItWhenItCloses)
{
    SplashScreen& splash = show();
    auto* dialog = new QDialog(&splash);
    const QPointer<QDialog> alive = dialog;
    dialog->show();
    splash.unload();
    settle();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(watch);
    EXPECT_FALSE(splash.isVisible());

    delete dialog;
    settle();
    EXPECT_TRUE(watch.isNull());
}

// Boxes and the file and print dialogs open over the modal dialog in front,
// else over the program's own top window behind the active one, never over
// a window that goes away by itself.
TEST_F(Splash, DialogsOpenOverTheModalDialogOrTheTopWindow)
{
    SplashScreen& splash = show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
    EXPECT_EQ(ui::dialogParent(), &owner);

    QDialog modal(&owner);
    modal.setModal(true);
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
    EXPECT_EQ(ui::dialogParent(), &modal);

    modal.setAttribute(Qt::WA_DeleteOnClose); // may go while a box is open
    EXPECT_EQ(ui::dialogParent(), &owner);
    modal.setAttribute(Qt::WA_DeleteOnClose, false);
}

} // namespace
} // namespace vantrel::test
