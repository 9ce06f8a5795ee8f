#pragma once

// What the program editor works with, as the main window gives it, over a
// copy of the shipped config.xml (holding a program of the caller's) and
// one device simulated in this process, with waits that cost no time: for
// the screenshot command and the benchmark. Nothing here is part of
// Vantrel itself.

#include "core/config/ConfigStore.h"
#include "core/config/MemoryListControl.h"
#include "core/config/Traduction.h"
#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "demo/mainwindow/DemoSession.h"
#include "programming/editor/EditeurProgrammation.h"
#include "programming/storage/ProgramStore.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "ui/services/QtServices.h"

#include <memory>

namespace vantrel::demo {

class EditorSession {
public:
    // Throws std::runtime_error when config.xml cannot be copied or the
    // program stored, or the device cannot be simulated.
    explicit EditorSession(const programming::Conditions& program);

    // The language list holds English then Français; the state texts
    // follow the language chosen.
    void chooseLanguage(int index);

    [[nodiscard]] programming::ProgrammationServices services(programming::Imprimante& imprimante);
    [[nodiscard]] core::ConnectionState& state() { return state_; }
    [[nodiscard]] programming::Conditions& conditions() { return conditions_; }
    [[nodiscard]] core::config::ConfigStore& store() { return store_; }

private:
    ConfigCopy config_{false};
    ui::QtPrompter prompter_{QStringLiteral("Vantrel")};
    core::config::ConfigStore store_;
    core::config::Traduction traduction_{store_};
    programming::ProgramStore programs_{store_};
    sim::VirtualTimeSource deviceTime_;
    QuickClock clock_{deviceTime_};
    std::unique_ptr<sim::Simulator> simulator_;
    std::unique_ptr<sim::InProcessUsb> usb_;
    core::ConnectionState state_;
    core::config::MemoryListControl langues_;
    core::config::MemoryListControl valeurSortieLogique_;
    std::unique_ptr<core::MultiUsb> link_;
    std::unique_ptr<core::DeviceRequests> requests_;
    ui::QtFileDialogs fileDialogs_;
    programming::Conditions conditions_;
};

} // namespace vantrel::demo
