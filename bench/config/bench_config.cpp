// How long a translation lookup takes on the shipped config.xml, with the
// reload of the whole file that every lookup makes: one hit, and the 200
// caption lookups of translating windows.
//
//   bench_config [config.xml]     the shipped file when none is given

#include "core/config/ConfigStore.h"
#include "core/config/Traduction.h"
#include "core/config/XmlNodes.h"

#include "core/services/Prompter.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vantrel::core::config;
using Clock = std::chrono::steady_clock;

namespace {

class SilentPrompter final : public vantrel::services::Prompter {
public:
    vantrel::services::MessageResult message(const QString& text, const QString&, vantrel::services::MessageButtons,
                                             vantrel::services::MessageIcon) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        failed = true;
        return vantrel::services::MessageResult::Ok;
    }
    bool failed = false;
};

double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

bool report(const char* what, double measured, double goal, const char* detail)
{
    const bool met = measured < goal;
    std::printf("%-44s %9.4f ms   goal < %5.1f ms   %s   (%s)\n", what, measured, goal, met ? "met" : "MISSED", detail);
    return met;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VANTREL_SHIPPED_CONFIG_PATH);
    QTemporaryDir dir;
    const QString config = QDir(dir.path()).filePath(QStringLiteral("config.xml"));
    if (!dir.isValid() || !QFile::copy(source, config)) {
        std::fprintf(stderr, "cannot copy %s into a temporary folder\n", qPrintable(source));
        return 2;
    }

    SilentPrompter prompter;
    ConfigStore store{ProgramFolder(dir.path()), prompter};
    Traduction traduction(store);

    // The caption keys of the file (entries keyed by a control name), in
    // the order of the file: what translating the windows looks up.
    QStringList keys;
    {
        const auto document = store.load();
        if (!document) {
            return 2;
        }
        const pugi::xml_node messages = document->root().child("MESSAGES");
        for (pugi::xml_node e = xml::firstElement(xml::firstElement(messages)); e; e = xml::nextElement(e)) {
            keys << xml::text(xml::elementAt(e, 0));
        }
    }
    const QString language = QStringLiteral("Français"); // the second language: the longer walk
    const qint64 size = QFile(config).size();

    // One hit: the last key of the language, so the lookup walks every entry.
    const QString lastKey = keys.back();
    std::vector<double> hits;
    for (int i = 0; i < 3000; ++i) {
        const auto start = Clock::now();
        const QString text = traduction.traduction(language, lastKey, QString());
        hits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (text.isEmpty()) {
            return 2;
        }
    }

    // 200 captions in a row, each with its design caption as default.
    std::vector<double> runs;
    for (int run = 0; run < 40; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < 200; ++i) {
            const QString& key = keys.at(i % keys.size());
            (void)traduction.traduction(language, key, key);
        }
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    if (QFile(config).size() != size || prompter.failed) {
        std::fprintf(stderr, "the lookups changed config.xml: a key of the benchmark was not found\n");
        return 2;
    }

    std::printf("bench_config: %s (%lld bytes, %lld entries per language)\n", qPrintable(source),
                static_cast<long long>(size), static_cast<long long>(keys.size()));
    bool met = report("one Traduction hit, reload of the file included", medianMs(hits), 0.3, "median of 3000");
    met = report("200 captions translated in a row", medianMs(runs), 60.0, "median of 40 runs") && met;
    return met ? 0 : 1;
}
