// The device's replies of any content, as the link and the main window
// decode them: the device choice's probes (the old version reply without a
// CRC, the version, the serial number), the full read of every setting (the
// serial number, the version, the clock correction, the fast clock, the
// counters, the daylight-saving bytes, the delay, the threshold, the live
// values, the stored program from address 48, the programming date, the
// device clock), then up to three ticks of the live polling. The requests
// go through the real link to a scripted device whose every reply comes
// from the fuzz input, in turn:
//
//   mode byte  0, 6, 7  a good reply: the payload the request expects, its CRC
//              1        no reply
//              2        that payload with a wrong CRC
//              3        a length byte L (0 to 31), then L bytes as they are
//              4        a length byte L, L payload bytes and their CRC: a
//                       good frame of the wrong length
//              5        no reply now: the good reply comes with the next
//                       request instead (late)
//
// Missing payload bytes are 0; once the input is used up the device answers
// no more. Time is virtual: no pause is real.
//
// Whatever the replies: the link leaves no handle open and uses none that
// is closed, the busy flag and the busy pointer come back, and config.xml
// still loads.

#include "core/clock/DeviceClock.h"
#include "core/config/ConfigStore.h"
#include "core/config/MemoryListControl.h"
#include "core/controls/MemoryControls.h"
#include "core/devicechoice/DeviceChoice.h"
#include "core/link/MultiUsb.h"
#include "core/protocol/DeviceProtocol.h"
#include "core/requests/DeviceRequests.h"
#include "mainwindow/daylight/DaylightSaving.h"
#include "mainwindow/read/LivePolling.h"
#include "mainwindow/read/SettingsRead.h"
#include "programming/reader/StoredProgramReader.h"
#include "programming/storage/ProgramStore.h"
#include "tests/core/config/ConfigTestSupport.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/core/devicechoice/ChoiceDoubles.h"
#include "tests/support/PassThroughTranslator.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ScriptedUsb.h"
#include "tests/support/VirtualClock.h"

#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace vantrel;
using core::config::MemoryListControl;
using core::controls::MemoryCheckControl;
using core::controls::MemoryPlainControl;
using core::controls::MemoryProgressControl;
using core::controls::MemoryTextControl;
using core::controls::MemoryTimerControl;
using vantrel::test::Bytes;

// The replies, taken from the fuzz input one after the other.
class ReplySource {
public:
    ReplySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { }

    std::optional<Bytes> next(const Bytes& request)
    {
        if (late_) {
            std::optional<Bytes> reply = std::move(late_);
            late_.reset();
            return reply;
        }
        if (pos_ >= size_)
            return std::nullopt; // the device is gone
        // The 12-byte request of old firmware is answered without a CRC.
        const bool old = request.size() == protocol::kOldVersionRequestLength;
        const std::size_t n = old ? protocol::kOldVersionReplyLength
                                  : protocol::replyPayloadLength(request.empty() ? 0 : request[0]).value_or(8);
        const auto good = [&](std::size_t length) {
            const Bytes payload = take(length);
            return old ? payload : vantrel::test::withCrc(payload);
        };
        switch (data_[pos_++] & 7U) {
        case 1: return std::nullopt;
        case 2: {
            Bytes frame = vantrel::test::withCrc(take(n));
            frame.back() = static_cast<std::uint8_t>(frame.back() ^ 0x01U);
            return frame;
        }
        case 3: return take(length());
        case 4: return vantrel::test::withCrc(take(length()));
        case 5: late_ = good(n); return std::nullopt;
        default: return good(n);
        }
    }

private:
    std::size_t length() { return pos_ < size_ ? data_[pos_++] & 0x1FU : 0; }

    Bytes take(std::size_t count)
    {
        Bytes bytes(count, 0);
        for (std::size_t i = 0; i < count && pos_ < size_; ++i)
            bytes[i] = data_[pos_++];
        return bytes;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::optional<Bytes> late_;
};

// The main window's controls that the read fills, as memory doubles.
struct Window {
    MemoryListControl langues, sorties, valeurSortieLogique, listeSennet;
    std::array<MemoryListControl, 2> mois, semaine, jour, heure;
    MemoryCheckControl enableDaylightSaving, checkClockSpeed, continu;
    MemoryTextControl daylightAdjustment{QStringLiteral("0")};
    std::array<MemoryPlainControl, 11> daylightInputs;
    MemoryTextControl valeurNumeroSerie, numeroSerie, ils, version, frameMaintenance, batterieTexte,
        valeurManualAction{QStringLiteral("2")}, minBat, dateProgrammation, txtCurrentTime, nomSortie;
    std::array<MemoryPlainControl, 5> batterie;
    MemoryProgressControl progressBar3;
    std::array<MemoryTextControl, 3> valeurHorloge;
    std::array<MemoryTextControl, 5> ctnText;
    MemoryPlainControl lire;
    MemoryTimerControl timerEntree;
    vantrel::test::RecordingCursor cursor;
    vantrel::test::RecordingControls deviceControls;
    vantrel::test::RecordingFirmware firmware;

    mainwindow::DaylightControls daylight()
    {
        std::vector<core::controls::Control*> inputs;
        for (auto& input : daylightInputs)
            inputs.push_back(&input);
        return {enableDaylightSaving, daylightAdjustment,     {&mois[0], &mois[1]}, {&semaine[0], &semaine[1]},
                {&jour[0], &jour[1]}, {&heure[0], &heure[1]}, std::move(inputs)};
    }

    mainwindow::ReadControls read()
    {
        return {valeurNumeroSerie,
                numeroSerie,
                {&batterie[0], &batterie[1], &batterie[2], &batterie[3], &batterie[4]},
                ils,
                version,
                frameMaintenance,
                progressBar3,
                batterieTexte,
                {&valeurHorloge[0], &valeurHorloge[1], &valeurHorloge[2]},
                checkClockSpeed,
                {&ctnText[0], &ctnText[1], &ctnText[2], &ctnText[3], &ctnText[4]},
                valeurManualAction,
                minBat,
                valeurSortieLogique,
                dateProgrammation,
                txtCurrentTime,
                nomSortie,
                lire};
    }
};

// The device choice, the full read and the polling against a device whose
// reply to each request the responder device gives; aborts when a check
// fails.
void readEverything(const vantrel::test::ScriptedUsb::Responder& device)
{
    static const QByteArray shipped = fuzz::shippedConfig();
    static QTemporaryDir dir;
    fuzz::writeFile(QDir(dir.path()).filePath(QStringLiteral("config.xml")), shipped);

    vantrel::test::ScriptedUsb usb;
    usb.setResponder(device);
    vantrel::test::VirtualClock clock;
    vantrel::test::ScriptedPrompter prompter;
    prompter.answerUnscripted(services::MessageResult::Ok);
    vantrel::test::PassThroughTranslator translator;
    core::ConnectionState state;

    Window w;
    const services::Texts texts(translator, [&w] { return w.langues.text(); });
    core::MultiUsb link(usb, state, clock, prompter);
    core::DeviceRequests requests(link, texts, clock);
    core::DeviceClock deviceClock(requests, clock);
    core::config::ConfigStore store(core::config::ProgramFolder(dir.path()), prompter,
                                    std::make_unique<core::config::testing::RenamingWriter>());
    store.setClock(clock);
    programming::ProgramStore programs(store);

    w.langues.addItem(0, QStringLiteral("English"), 0);
    w.langues.setSelectedIndex(0);
    w.valeurSortieLogique.addItem(0, QStringLiteral("Close"), 0);
    w.valeurSortieLogique.addItem(1, QStringLiteral("Open"), 1);
    store.remplitListe(QStringLiteral("English"), QStringLiteral("ListeSorties"), w.sorties);
    mainwindow::DaylightSaving heureEte(store, requests, prompter, texts, w.daylight());
    w.enableDaylightSaving.onClick = [&heureEte] { heureEte.enableDaylightSavingClick(); };
    (void)heureEte.dayLightSaving(mainwindow::DaylightSaving::Mode::FillLists);

    programming::StoredProgramReader reader(requests, programs, texts, prompter, clock, w.sorties);
    mainwindow::SettingsRead read(requests, deviceClock, heureEte, reader, texts, w.cursor, w.read());
    w.checkClockSpeed.onClick = [&read] { read.checkClockSpeedClick(); };
    mainwindow::LivePolling polling(
        state, read, w.cursor, [] { return false; }, mainwindow::PollingControls{w.lire, w.continu, w.timerEntree});
    w.timerEntree.onTick = [&polling] { polling.timerEntreeTimer(); };
    core::DeviceChoice choice(link, requests, clock, prompter, texts, w.listeSennet, w.deviceControls, w.firmware,
                              w.cursor, [] {});

    choice.formLoad();
    polling.lireClick();
    // Continu ticked after the read, as the polling runs once it is on.
    w.continu.setValue(1);
    w.continu.onClick = [&polling] { polling.continuClick(); };
    w.timerEntree.setEnabled(true);
    for (int tick = 0; tick < 3 && w.timerEntree.tick(); ++tick) { }

    if (usb.openHandles() != 0 || usb.misuses() != 0)
        std::abort(); // a handle left open, or one used after it was closed
    if (state.busy() || w.cursor.depth != 0)
        std::abort(); // the busy flag or the busy pointer did not come back
    programming::Conditions back;
    if (!programs.litConditions(back, nullptr))
        std::abort(); // config.xml no longer loads
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReplySource replies(data, size);
    readEverything([&replies](std::int32_t, const Bytes& request) { return replies.next(request); });
    return 0;
}
