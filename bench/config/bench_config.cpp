// How long a translation lookup takes on the shipped config.xml, with the
// look at the file that every lookup makes (the document parsed last is
// used again while the file is unchanged): one hit, and the 200 caption
// lookups of translating windows. Beside them, in the same run, what the
// file's lock costs: the 200 captions against the same lookups made on
// the same document without the store's lock machinery (a lookup that
// finds its text takes no lock), and 200 texts learnt (each a change of
// the file under its lock) against the same learning saved without the
// lock, as the program did before it had one. And, without a goal, the
// 200 captions when each lookup parses the whole file again.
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
#include <functional>
#include <vector>

using namespace vantrel::core::config;
using Clock = std::chrono::steady_clock;

namespace {

// The 200-caption figure of the program before the lock, measured on the
// build machine with this benchmark (medians of five runs from 10.7 to
// 19.6 ms: the machine is shared, so the ratio that counts is the one
// measured in the same run).
constexpr double kBeforeTheLockMs = 11.4;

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

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double msOf(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool report(const char* what, double measured, double goal, const char* detail)
{
    const bool met = measured < goal;
    std::printf("%-52s %9.4f ms   goal < %5.1f ms   %s   (%s)\n", what, measured, goal, met ? "met" : "MISSED", detail);
    return met;
}

bool reportRatio(const char* what, double ratio, double goal, const char* detail)
{
    const bool met = ratio <= goal;
    std::printf("%-52s %9.3f x    goal <= %4.2f x    %s   (%s)\n", what, ratio, goal, met ? "met" : "MISSED", detail);
    return met;
}

// The lookup in document: the language's entries walked in document
// order. Nothing of the lock is involved.
QString lookUpIn(const XmlDocument& document, const QString& language, const QString& text)
{
    const xml::UpperKey languageKey(language);
    const xml::UpperKey wanted(xml::trimSpaces(text));
    const pugi::xml_node lang = xml::languageElement(document.root().child("MESSAGES"), languageKey);
    for (pugi::xml_node entry = xml::firstElement(lang); entry; entry = xml::nextElement(entry)) {
        const pugi::xml_node source = xml::firstElement(entry);
        if (source && wanted.matches(xml::textUtf8(source).c_str())) {
            return xml::text(xml::nextElement(source));
        }
    }
    return text;
}

// The lookup as a read of the store makes it, without the lock.
QString lookUpWithoutLock(ConfigStore& store, const QString& language, const QString& text)
{
    return lookUpIn(*store.read(), language, text);
}

// The lookup parsing the whole file again, as before the document was kept.
QString lookUpReparsed(ConfigStore& store, const QString& language, const QString& text)
{
    return lookUpIn(*store.load(), language, text);
}

// Learning as the program did it before the lock: load, append a copy of
// the first entry, save through the writer, with no lock.
void learnWithoutLock(ConfigStore& store, FileWriter& writer, const QString& language, const QString& text)
{
    auto document = store.load();
    const pugi::xml_node lang = xml::languageElement(document->root().child("MESSAGES"), xml::UpperKey(language));
    const pugi::xml_node learnt = xml::appendElementCopy(lang, xml::firstElement(lang));
    const pugi::xml_node key = xml::elementAt(learnt, 0);
    xml::setText(key, text);
    xml::setText(xml::nextElement(key), text);
    (void)writer.replaceFile(document->path(), document->serialize());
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
    QFile::setPermissions(config, QFile::permissions(config) | QFileDevice::WriteOwner);
    QFile original(source);
    if (!original.open(QIODevice::ReadOnly)) {
        return 2;
    }
    const QByteArray originalBytes = original.readAll();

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

    // 200 captions in a row, each with its design caption as default,
    // alternately through the store and without the lock.
    std::vector<double> runs;
    std::vector<double> runsWithoutLock;
    std::vector<double> runsReparsed;
    for (int run = 0; run < 40; ++run) {
        runs.push_back(msOf([&] {
            for (int i = 0; i < 200; ++i) {
                const QString& key = keys.at(i % keys.size());
                (void)traduction.traduction(language, key, key);
            }
        }));
        runsWithoutLock.push_back(msOf([&] {
            for (int i = 0; i < 200; ++i) {
                (void)lookUpWithoutLock(store, language, keys.at(i % keys.size()));
            }
        }));
        if (run % 4 == 0) {
            runsReparsed.push_back(msOf([&] {
                for (int i = 0; i < 200; ++i) {
                    (void)lookUpReparsed(store, language, keys.at(i % keys.size()));
                }
            }));
        }
    }
    if (QFile(config).size() != size || prompter.failed) {
        std::fprintf(stderr, "the lookups changed config.xml: a key of the benchmark was not found\n");
        return 2;
    }

    // 200 texts that the file lacks, learnt one after the other from the
    // shipped file, alternately under the lock and without it.
    const auto restore = [&] {
        QFile file(config);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(originalBytes) == originalBytes.size();
    };
    AtomicFileWriter writer;
    std::vector<double> learnt;
    std::vector<double> learntWithoutLock;
    for (int run = 0; run < 5; ++run) {
        if (!restore()) {
            return 2;
        }
        learnt.push_back(msOf([&] {
            for (int i = 0; i < 200; ++i) {
                (void)traduction.traduction(language, QStringLiteral("New text %1").arg(i), QString());
            }
        }));
        if (!restore()) {
            return 2;
        }
        learntWithoutLock.push_back(msOf([&] {
            for (int i = 0; i < 200; ++i) {
                learnWithoutLock(store, writer, language, QStringLiteral("New text %1").arg(i));
            }
        }));
    }
    if (prompter.failed || !store.litConf(QStringLiteral("DAYLIGHT_SAVING")).isNumber()) {
        return 2;
    }

    std::printf("bench_config: %s (%lld bytes, %lld entries per language)\n", qPrintable(source),
                static_cast<long long>(size), static_cast<long long>(keys.size()));
    bool met = report("one Traduction hit, look at the file included", median(hits), 0.3, "median of 3000");
    const double captions = median(runs);
    met = report("200 captions translated in a row", captions, 60.0, "median of 40 runs") && met;
    std::printf("%-52s %9.4f ms   (the same lookups without the lock, same run)\n", "", median(runsWithoutLock));
    met = reportRatio("200 captions: with the lock / without, same run", captions / median(runsWithoutLock), 1.2,
                      "medians of 40 alternating runs")
        && met;
    std::printf("%-52s %9.4f ms   (each lookup parsing the whole file again, median of %zu runs)\n", "",
                median(runsReparsed), runsReparsed.size());
    std::printf("%-52s %9.4f ms   (measured on the build machine before the lock, reparsing, another day)\n", "",
                kBeforeTheLockMs);
    // Learning has no goal of its own: a text is learnt once, ever. Taking
    // the lock flushes the lock file to disk, as every save flushes the file.
    std::printf("%-52s %9.4f ms   (without the lock: %.4f ms, %.2f x; medians of 5 alternating runs)\n",
                "200 texts learnt, each saved under the lock", median(learnt), median(learntWithoutLock),
                median(learnt) / median(learntWithoutLock));
    return met ? 0 : 1;
}
