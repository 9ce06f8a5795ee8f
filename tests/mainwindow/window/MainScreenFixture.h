#pragma once

// The main window offscreen over simulated devices in this process, on
// virtual time, with a copy of the shipped config.xml, scripted message
// boxes and open dialogs, and the process start recorded, for a user whose
// regional formats are the English (United Kingdom) ones unless the test
// chooses others (region).

#include "core/config/ConfigStore.h"
#include "core/config/Traduction.h"
#include "ui/widgets/Controls.h"
#include "mainwindow/window/ConnectDialog.h"
#include "mainwindow/window/MainScreen.h"
#include "mainwindow/read/LivePolling.h"
#include "mainwindow/read/SettingsRead.h"
#include "mainwindow/daylight/DaylightSaving.h"
#include "programming/storage/ProgramStore.h"
#include "platform/process/RecordingProcessLauncher.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/core/devicechoice/ChoiceDoubles.h"
#include "tests/core/SimulatedDevices.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedOpenDialog.h"
#include "tests/support/WidgetApplication.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace vantrel::test {

class MainScreenTest : public ::testing::Test {
protected:
    MainScreenTest() { widgetApplication(); }

    // Call first: the devices, then the window over them.
    // edit, when given, changes the shipped config.xml's bytes first.
    // external, when given, is the USB library to use in place of the
    // simulated devices (devices is then left empty).
    void open(const std::vector<sim::DeviceSetup>& devices, bool maintenance = false,
              const std::function<void(QByteArray&)>& edit = {}, platform::UsbDeviceLibrary* external = nullptr)
    {
        ASSERT_TRUE(folder.isValid());
        // A test may open the window more than once: the window before goes
        // first, while the store and the devices it uses are still there.
        window.reset();
        const QString config = folder.filePath(QStringLiteral("config.xml"));
        QFile::remove(config);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_SHIPPED_CONFIG_PATH), config));
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
        if (edit) {
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray bytes = file.readAll();
            file.close();
            edit(bytes);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        store = std::make_unique<core::config::ConfigStore>(core::config::ProgramFolder(folder.path()), prompter);
        if (maintenance) {
            ASSERT_TRUE(store->ecritConfiguration(QStringLiteral("Maintenance"), QStringLiteral("true")));
        }
        traduction = std::make_unique<core::config::Traduction>(*store);
        if (external == nullptr)
            bus = std::make_unique<SimulatedBus>(devices, clock);
        window = std::make_unique<mainwindow::MainScreen>(
            mainwindow::MainScreenServices{external != nullptr ? *external : *bus->usb, clock,
                                           windowPrompter != nullptr ? *windowPrompter : prompter, *store, *traduction,
                                           processes, openDialog, fileDialogs, cursor, registry,
                                           QStringLiteral("/opt/vantrel/bin"), region});
        window->setSplash([this] { ++splashes; });
        window->show();
    }

    // Runs the next device-choice dialog with act, once it has scanned.
    void onDialog(std::function<void(mainwindow::ConnectDialog&)> act)
    {
        window->setDialogRunner([this, act = std::move(act)](mainwindow::ConnectDialog& dialog) {
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            dialogRows.clear();
            for (int i = 0; i < dialog.listeSennet()->count(); ++i)
                dialogRows.push_back(dialog.listeSennet()->item(i)->text());
            act(dialog);
        });
    }

    // A click on a row of the list, as the user makes it.
    static void clickRow(mainwindow::ConnectDialog& dialog, int row)
    {
        QListWidget* list = dialog.listeSennet();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    template <class T>
    T* control(const char* name, int index = -1)
    {
        T* found = ui::findControl<T>(*window, QString::fromLatin1(name), index);
        EXPECT_NE(found, nullptr) << name << " " << index;
        return found;
    }

    QByteArray configBytes() const
    {
        QFile file(folder.filePath(QStringLiteral("config.xml")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    services::FixedRegionalSettings region{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    QTemporaryDir folder;
    VirtualClock clock;
    ScriptedPrompter prompter;
    // The window's message boxes go to prompter unless a test gives another.
    services::Prompter* windowPrompter = nullptr;
    std::unique_ptr<core::config::ConfigStore> store;
    std::unique_ptr<core::config::Traduction> traduction;
    std::unique_ptr<SimulatedBus> bus;
    platform::RecordingProcessLauncher processes;
    ScriptedOpenDialog openDialog;
    ScriptedFileDialogs fileDialogs;
    RecordingCursor cursor;
    platform::MemoryRegistry registry;
    std::unique_ptr<mainwindow::MainScreen> window;
    std::vector<QString> dialogRows;
    int splashes = 0;
};

} // namespace vantrel::test
