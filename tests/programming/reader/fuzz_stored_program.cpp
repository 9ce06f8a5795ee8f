// Stored programs of any content (the EEPROM from address 48): the reader
// always ends, and when it saves the program, config.xml loads again and
// gives back as many conditions as were read.

#include "core/config/ConfigStore.h"
#include "core/config/MemoryListControl.h"
#include "core/link/MultiUsb.h"
#include "core/protocol/EepromMap.h"
#include "core/requests/DeviceRequests.h"
#include "programming/reader/StoredProgramReader.h"
#include "simulator/device/InProcessUsb.h"
#include "simulator/device/Simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace vantrel;

// Time stands still: both clocks return a constant, and sleep and wait return at once. Pauses in
// the link or the reader therefore cost the fuzzer nothing, but a time limit measured with
// steadyNow() would never run out.
class NoPauseClock final : public services::Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); }
    [[nodiscard]] std::chrono::steady_clock::time_point steadyNow() const override { return {}; }
    void sleep(std::chrono::milliseconds) override {}
    void wait(std::chrono::milliseconds) override {}
    void processEvents() override {}
};

// Answers Ok to whatever is asked and keeps no record, so a message about a failed read or save
// cannot hold up a run.
class AnyAnswer final : public services::Prompter {
public:
    services::MessageResult message(const QString&, const QString&, services::MessageButtons,
                                    services::MessageIcon) override
    {
        return services::MessageResult::Ok;
    }
};

class PlainTexts final : public services::Translator {
public:
    QString traduction(const QString&, const QString& text, const QString&) override { return text; }
};

// Saves without flushing to disk: the fuzzer writes thousands of files.
class PlainWriter final : public core::config::FileWriter {
public:
    services::Message replaceFile(const QString& path, const QByteArray& data) override
    {
        // Truncating first matters because the new file may be shorter than the old one. A write
        // that stores fewer bytes than given counts as a failure too, and a non-empty message
        // reports it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
            return services::Message(QStringLiteral("not written"));
        return {};
    }
};

const QByteArray kConfig = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Configuration>\n  <CONDITIONS/>\n</Configuration>\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The folder is shared by the runs of one process, so config.xml is put back to the empty
    // section at the start of each run; otherwise one input could pass or fail because of the
    // program saved by the one before.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.xml"));
    {
        // The inner block closes the file, and so flushes it, before the store opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(kConfig) != kConfig.size())
            std::abort();
    }

    sim::DeviceSetup setup;
    // Input byte 0 lands at EE_PROGRAMME and the following ones behind it. Input longer than the
    // room up to the end of the EEPROM is cut off, so no address lies outside the device.
    const std::size_t room = protocol::kEepromSize - protocol::EE_PROGRAMME;
    for (std::size_t i = 0; i < size && i < room; ++i)
        setup.eepromBytes.emplace_back(static_cast<std::uint16_t>(protocol::EE_PROGRAMME + i), data[i]);
    sim::VirtualTimeSource time;
    std::string error;
    auto simulator = sim::Simulator::create(time, {setup}, {}, error);
    if (!simulator)
        std::abort();
    sim::InProcessUsb usb(*simulator);

    AnyAnswer prompter;
    NoPauseClock clock;
    PlainTexts plain;
    core::ConnectionState state;
    core::MultiUsb link(usb, state, clock, prompter);
    const services::Texts texts(plain, [] { return QStringLiteral("English"); });
    core::DeviceRequests requests(link, texts, clock);
    core::config::ConfigStore store(core::config::ProgramFolder(dir.path()), prompter, std::make_unique<PlainWriter>());
    programming::ProgramStore programs(store);
    core::config::MemoryListControl sorties;
    sorties.addItem(0, QStringLiteral("Valve"), 1);

    programming::StoredProgramReader reader(requests, programs, texts, prompter, clock, sorties);
    const auto result = reader.litProgramme();
    // The other results are valid outcomes for arbitrary bytes and need no further check. What is
    // tested for them is that litProgramme() returned at all.
    if (result.resultat == programming::ResultatLecture::Enregistre) {
        programming::Conditions back;
        if (!programs.litConditions(back, nullptr))
            std::abort(); // the saved config.xml does not load again
        // Loading skips a condition named MASTER in any letter case, so those are left out of the
        // expected count: the names A, Master and B would have to come back as 2.
        int expected = 0;
        for (const auto& c : result.programme)
            expected += c->nom.toUpper() == QStringLiteral("MASTER") ? 0 : 1;
        if (back.count() != expected)
            std::abort();
    }
    return 0;
}
