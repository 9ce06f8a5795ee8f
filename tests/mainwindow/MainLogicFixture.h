#pragma once

// The main window's logic without its window: a program folder with the
// shipped config.xml, one simulated device behind the link on virtual time,
// and the window's controls as memory doubles, with the daylight-saving
// settings, the read and the live polling built over them as the window
// builds them.

#include "core/controls/MemoryControls.h"
#include "mainwindow/daylight/DaylightSaving.h"
#include "mainwindow/maintenance/Maintenance.h"
#include "mainwindow/write/SettingsWrite.h"
#include "programming/transfer/ProgramTransfer.h"
#include "mainwindow/read/LivePolling.h"
#include "mainwindow/read/ManualDelay.h"
#include "mainwindow/read/SettingsRead.h"
#include "programming/reader/StoredProgramReader.h"
#include "tests/core/devicechoice/ChoiceDoubles.h"
#include "tests/programming/DeviceFixture.h"

#include <QLocale>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::mainwindow::test {

using core::config::MemoryListControl;
using core::controls::MemoryCheckControl;
using core::controls::MemoryPlainControl;
using core::controls::MemoryProgressControl;
using core::controls::MemoryTextControl;
using core::controls::MemoryTimerControl;

class MainLogicTest : public programming::test::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        copyConfigFrom(core::config::testing::shippedConfigPath());
        langues.addItem(0, QStringLiteral("English"), 0);
        langues.addItem(1, QStringLiteral("Français"), 1);
        langues.setSelectedIndex(0);
        valeurSortieLogique.addItem(0, QStringLiteral("Close"), 0);
        valeurSortieLogique.addItem(1, QStringLiteral("Open"), 1);
        store().remplitListe(QStringLiteral("English"), QStringLiteral("ListeSorties"), sorties);
        valeurManualAction.onChange = [this] {
            if (const auto borne = bornageDelaiManuel(valeurManualAction.text(), region.locale()))
                valeurManualAction.setText(*borne);
        };
    }

    // The device (see DeviceFixture::makeDevice), then the logic over it.
    void build(std::uint16_t address = 0, const std::vector<std::uint8_t>& bytes = {})
    {
        maintenance.reset();
        write.reset();
        transfer.reset();
        polling.reset();
        read.reset();
        reader.reset();
        daylight.reset();
        makeDevice(address, bytes);
        std::vector<core::controls::Control*> inputs;
        for (auto& input : daylightInputs)
            inputs.push_back(&input);
        daylight = std::make_unique<DaylightSaving>(store(), *requests, prompter, texts(),
                                                    DaylightControls{enableDaylightSaving,
                                                                     daylightAdjustment,
                                                                     {&mois[0], &mois[1]},
                                                                     {&semaine[0], &semaine[1]},
                                                                     {&jour[0], &jour[1]},
                                                                     {&heure[0], &heure[1]},
                                                                     std::move(inputs)},
                                                    region);
        enableDaylightSaving.onClick = [this] { daylight->enableDaylightSavingClick(); };
        reader = std::make_unique<programming::StoredProgramReader>(*requests, programs(), texts(), prompter, clock,
                                                                    sorties);
        read = std::make_unique<SettingsRead>(*requests, *deviceClock, *daylight, *reader, texts(), cursor,
                                              ReadControls{valeurNumeroSerie,
                                                           numeroSerie,
                                                           {&batterie[0], &batterie[1], &batterie[2], &batterie[3],
                                                            &batterie[4]},
                                                           ils,
                                                           version,
                                                           frameMaintenance,
                                                           progressBar3,
                                                           batterieTexte,
                                                           {&valeurHorloge[0], &valeurHorloge[1], &valeurHorloge[2]},
                                                           checkClockSpeed,
                                                           {&ctnText[0], &ctnText[1], &ctnText[2], &ctnText[3],
                                                            &ctnText[4]},
                                                           valeurManualAction,
                                                           minBat,
                                                           valeurSortieLogique,
                                                           dateProgrammation,
                                                           txtCurrentTime,
                                                           nomSortie,
                                                           lire},
                                              region);
        checkClockSpeed.onClick = [this] { read->checkClockSpeedClick(); };
        polling = std::make_unique<LivePolling>(
            state, *read, cursor, [this] { return modalOpen; }, PollingControls{lire, continu, timerEntree});
        continu.onClick = [this] { polling->continuClick(); };
        timerEntree.onTick = [this] { polling->timerEntreeTimer(); };
        transfer = std::make_unique<programming::ProgramTransfer>(
            *requests, [this](std::uint8_t flag) { mah(flag); }, programs(), messages, texts(), langues,
            [this] { ecrire.setEnabled(true); }, region);
        std::vector<core::controls::Control*> attente;
        for (auto& control : attenteControls)
            attente.push_back(&control);
        write = std::make_unique<SettingsWrite>(SettingsWrite::Links{*requests, *read, *daylight, *polling, *transfer,
                                                                     program, [this](std::uint8_t flag) { mah(flag); },
                                                                     messages, texts(), region},
                                                WriteControls{valeurManualAction,
                                                              valeurNumeroSerie,
                                                              minBat,
                                                              {&ctnText[0], &ctnText[1], &ctnText[2], &ctnText[3],
                                                               &ctnText[4]},
                                                              progressBar2,
                                                              test,
                                                              std::move(attente)});
        test.onTick = [this] { write->testTimer(); };
        maintenance = std::make_unique<Maintenance>(*requests, messages, texts(),
                                                    MaintenanceControls{valeurSortieLogique, arretProgramme,
                                                                        valeurHorloge[2], test},
                                                    region);
        arretProgramme.onClick = [this] { maintenance->arretProgrammeClick(); };
        daylight->dayLightSaving(DaylightSaving::Mode::FillLists);
        trace.clear();
    }

    // The message boxes of the write and the maintenance commands: the
    // scripted prompter, with what the wait's controls were when each came.
    class SnapshotPrompter final : public services::Prompter {
    public:
        SnapshotPrompter(services::Prompter& inner, std::function<bool()> enabled)
            : inner_(inner), enabled_(std::move(enabled))
        {
        }
        services::MessageResult message(const QString& text, const QString& title, services::MessageButtons buttons,
                                        services::MessageIcon icon) override
        {
            controlsEnabledAtMessage.push_back(enabled_());
            return inner_.message(text, title, buttons, icon);
        }
        std::vector<bool> controlsEnabledAtMessage;

    private:
        services::Prompter& inner_;
        std::function<bool()> enabled_;
    };

    // The requests sent to the device since the last call, as "CC A" (the
    // command code, then for EEPROM reads and writes the address in
    // decimal), one per exchange attempt.
    std::vector<std::string> requestsSent()
    {
        std::vector<std::string> sent;
        for (const std::string& line : trace) {
            if (line.rfind("> 1 ", 0) != 0)
                continue;
            const std::string code = line.substr(4, 2);
            const int low = std::stoi(line.substr(7, 2), nullptr, 16);
            if (code == "FE") // a 16-bit address
                sent.push_back(code + " " + std::to_string(low + 256 * std::stoi(line.substr(10, 2), nullptr, 16)));
            else if (code == "FF") // one address byte, then the value
                sent.push_back(code + " " + std::to_string(low));
            else
                sent.push_back(code);
        }
        trace.clear();
        return sent;
    }

    MemoryListControl valeurSortieLogique;
    std::array<MemoryListControl, 2> mois, semaine, jour, heure;
    MemoryCheckControl enableDaylightSaving;
    MemoryTextControl daylightAdjustment{QStringLiteral("0")};
    std::array<MemoryPlainControl, 11> daylightInputs;
    MemoryTextControl valeurNumeroSerie, numeroSerie{QStringLiteral("--")}, ils, version{QStringLiteral("--")},
        frameMaintenance{QStringLiteral("Maintenance")}, batterieTexte{QStringLiteral("--")},
        valeurManualAction{QStringLiteral("2")}, minBat{QStringLiteral("7,2")}, dateProgrammation{QStringLiteral("--")},
        txtCurrentTime{QStringLiteral("--")}, nomSortie{QStringLiteral("Sortie")};
    std::array<MemoryPlainControl, 5> batterie;
    MemoryProgressControl progressBar3;
    std::array<MemoryTextControl, 3> valeurHorloge;
    std::array<MemoryTextControl, 5> ctnText{MemoryTextControl{QStringLiteral("0")},
                                             MemoryTextControl{QStringLiteral("0")},
                                             MemoryTextControl{QStringLiteral("0")},
                                             MemoryTextControl{QStringLiteral("0")},
                                             MemoryTextControl{QStringLiteral("0")}};
    MemoryCheckControl checkClockSpeed;
    MemoryPlainControl lire;
    MemoryCheckControl continu;
    MemoryTimerControl timerEntree;
    vantrel::test::RecordingCursor cursor;
    bool modalOpen = false;

    MemoryPlainControl ecrire;
    MemoryProgressControl progressBar2;
    MemoryTimerControl test;
    MemoryCheckControl arretProgramme;
    std::array<MemoryPlainControl, 16> attenteControls;
    programming::Conditions program; // the program the application holds
    SnapshotPrompter messages{prompter, [this] {
                                  for (const auto& control : attenteControls) {
                                      if (!control.isEnabled())
                                          return false;
                                  }
                                  return true;
                              }};

    std::unique_ptr<DaylightSaving> daylight;
    std::unique_ptr<programming::StoredProgramReader> reader;
    std::unique_ptr<SettingsRead> read;
    std::unique_ptr<LivePolling> polling;
    std::unique_ptr<programming::ProgramTransfer> transfer;
    std::unique_ptr<SettingsWrite> write;
    std::unique_ptr<Maintenance> maintenance;
};

} // namespace vantrel::mainwindow::test
