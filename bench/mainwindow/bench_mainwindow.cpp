// How quickly the main window answers: its construction with the first
// translation of every caption, a change of language (every caption looked
// up in config.xml, which is reloaded for each), and the device scan's own
// work beyond its fixed pauses (one second per device, which the
// simulated clock lets pass at once).

#include "demo/mainwindow/DemoSession.h"
#include "mainwindow/window/ConnectDialog.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace vantrel;
using Steady = std::chrono::steady_clock;

double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

bool report(const char* what, double measured, double goal, const char* detail)
{
    const bool met = measured < goal;
    std::printf("%-44s %9.2f ms   goal < %6.1f ms   %s   (%s)\n", what, measured, goal, met ? "met" : "MISSED", detail);
    return met;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const demo::ConfigCopy config(true);
    if (!config.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(config.error()));
        return 1;
    }
    bool met = true;

    std::vector<double> start;
    std::vector<double> change;
    for (int i = 0; i < 9; ++i) {
        const auto t0 = Steady::now();
        demo::Session session(config.folder(), {});
        session.window().changeTextes(QStringLiteral("English"), mainwindow::MainScreen::LanguageList::Fill);
        start.push_back(msSince(t0));
        const auto t1 = Steady::now();
        session.chooseLanguage(i % 2 == 0 ? QStringLiteral("Français") : QStringLiteral("English"));
        change.push_back(msSince(t1));
    }
    met = report("window built and translated", medianMs(start), 200, "median of 9, ~90 captions") && met;
    met = report("change of language", medianMs(change), 100, "median of 9, Langue saved too") && met;

    std::vector<sim::DeviceSetup> devices;
    for (std::int32_t id = 1; id <= 8; ++id)
        devices.push_back(demo::vantrelDevice(id, 90601000 + id, 400));
    std::vector<double> scans;
    for (int i = 0; i < 9; ++i) {
        demo::Session session(config.folder(), devices);
        session.window().setDialogRunner([](mainwindow::ConnectDialog& dialog) { dialog.reject(); });
        const auto t0 = Steady::now();
        session.window().mnuConnectClick();
        scans.push_back(msSince(t0));
    }
    met = report("scan of 8 devices beyond its 8 s of pauses", medianMs(scans), 50,
                 "median of 9, 48 exchanges in process") && met;
    return met ? 0 : 1;
}
