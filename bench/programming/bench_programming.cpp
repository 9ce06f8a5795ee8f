// bench_programming: what the output program costs the user.
//   - a committed edit: the program of six conditions written into the
//     shipped config.xml (load, rewrite, save in one step), and read back
//     as the editor does when it opens; goal under 20 ms each, so an edit
//     is never felt;
//   - the largest program the editor makes (six time windows, 20
//     exchanges) sent to a simulated device, and read back from it (103
//     EEPROM reads), with the link's real pauses; goal under 1 s for the
//     transfer and under 3 s for the read.

#include "bench/common/BenchSupport.h"
#include "core/clock/DeviceClock.h"
#include "core/config/ConfigStore.h"
#include "core/config/MemoryListControl.h"
#include "core/link/MultiUsb.h"
#include "core/requests/DeviceRequests.h"
#include "core/services/SystemClock.h"
#include "programming/reader/StoredProgramReader.h"
#include "programming/storage/ProgramStore.h"
#include "programming/transfer/ProgramTransfer.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"
#include "simulator/standard/StandardBehaviours.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace vantrel;
using namespace vantrel::programming;

// Confirms the transfer; any other message is a failure of the bench.
class ConfirmingPrompter final : public services::Prompter {
public:
    services::MessageResult message(const QString& text, const QString&, services::MessageButtons buttons,
                                    services::MessageIcon) override
    {
        if (buttons != services::MessageButtons::OkCancel) {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
            failed = true;
        }
        return services::MessageResult::Ok;
    }
    bool failed = false;
};

class PlainTexts final : public services::Translator {
public:
    QString traduction(const QString&, const QString& text, const QString&) override { return text; }
};

Conditions sixWindows()
{
    Conditions program;
    for (int i = 0; i < 6; ++i) {
        Condition c;
        c.nom = QStringLiteral("Electro Vanne Bist. 1-%1").arg(i + 1);
        c.sortie = 3;
        c.valeur = i % 2;
        c.temporisation = 3600;
        c.jour = JOUR_PLAGE;
        c.heure = static_cast<std::int16_t>(6 + i);
        c.plageFinJour = JOUR_PLAGE;
        c.plageFinHeure = static_cast<std::int16_t>(7 + i);
        c.plageFinMinute = 30;
        program.add(c);
    }
    return program;
}

bool report(const char* what, double measuredMs, double goalMs, const char* detail)
{
    const bool met = measuredMs < goalMs;
    std::printf("%-40s %9.2f ms   goal < %6.0f ms   %s   (%s)\n", what, measuredMs, goalMs, met ? "met" : "MISSED",
                detail);
    return met;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()
        || !QFile::copy(QStringLiteral(VANTREL_SHIPPED_CONFIG_PATH), QDir(dir.path()).filePath(QStringLiteral("config.xml")))) {
        std::fprintf(stderr, "cannot copy the shipped config.xml into a temporary folder\n");
        return 2;
    }
    ConfirmingPrompter prompter;
    core::config::ConfigStore store{core::config::ProgramFolder(dir.path()), prompter};
    ProgramStore programs(store);
    const Conditions program = sixWindows();
    bool ok = true;

    const auto save = bench::measure([&] { return programs.sauveConditions(program); }, 200);
    ok = report("commit: six conditions into config.xml", save.medianUs / 1000, 20, "median of 200") && ok;
    const auto load = bench::measure(
        [&] {
            Conditions back;
            core::config::MemoryListControl list;
            return programs.litConditions(back, &list) && back.count() == 6;
        },
        200);
    ok = report("editor opening: six conditions read", load.medianUs / 1000, 20, "median of 200") && ok;

    // The device, in process, with the link's real pauses.
    sim::SystemTimeSource time;
    sim::Simulator::Options options;
    options.behaviours = sim::standardBehaviours();
    std::string error;
    auto simulator = sim::Simulator::create(time, {sim::DeviceSetup{}}, std::move(options), error);
    if (!simulator) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    sim::InProcessUsb usb(*simulator);
    core::ConnectionState state;
    services::SystemClock clock;
    core::MultiUsb link(usb, state, clock, prompter);
    PlainTexts plain;
    core::config::MemoryListControl langues;
    langues.addItem(0, QStringLiteral("English"), 0);
    langues.setSelectedIndex(0);
    core::config::MemoryListControl sorties;
    sorties.addItem(0, QStringLiteral("Bistable valve"), 0);
    const services::Texts texts(plain, [&] { return langues.text(); });
    core::DeviceRequests requests(link, texts, clock);
    core::DeviceClock deviceClock(requests, clock);
    ProgramTransfer transfer(requests, [&](std::uint8_t flag) { (void)deviceClock.mah(flag); }, programs, prompter,
                             texts, langues, [] {});
    StoredProgramReader reader(requests, programs, texts, prompter, clock, sorties);

    const auto send = bench::measure([&] { return envoye(transfer.envoiConditions(program)); }, 3);
    ok = report("transfer: six windows to the device", send.medianUs / 1000, 1000, "median of 3, 20 exchanges")
         && ok;
    const auto read = bench::measure(
        [&] {
            const auto result = reader.litProgramme();
            return result.resultat == ResultatLecture::Enregistre && result.programme.count() == 6;
        },
        3);
    ok = report("read-back: six windows from the device", read.medianUs / 1000, 3000, "median of 3, 103 reads")
         && ok;

    if (save.failures + load.failures + send.failures + read.failures > 0 || prompter.failed) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    return ok ? 0 : 1;
}
