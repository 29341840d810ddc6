// What drives the application from outside its windows: a later launch with a link, from its
// start until the running copy has opened the link (p95 of 50, target 150 ms), and the tray
// menu brought up to date after a change of a scripted app model (target 1 ms): the menu is
// built once, so this update takes the place of the rebuild the target was set for.

#include "BenchTiming.h"
#include "ProgramCopy.h"
#include "UI/MenuBarContent.h"
#include "UI/MicrophonePicker.h"
#include "UI/ShellRig.h"

#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLaunches = 50;

using pm::bench::Copy;
using pm::bench::Home;

std::vector<double> g_linkLaunches;
pm::bench::Timing g_update;

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * 0.95))];
}

void laterLaunchWithALink(benchmark::State& state)
{
    Home home(QStringLiteral("parleyminder.app.launch.debug=true\nparleyminder.app.links.debug=true"));
    Copy first(home);
    if (!first.launched())
        return state.SkipWithError("the program didn't launch");
    for (auto _ : state) {
        const qsizetype before = first.saidSize();
        bool handled = false;
        const double seconds = pm::bench::seconds([&] {
            Copy second(home, {"parleyminder://settings/transcription"});
            handled = second.finishedWell() && first.says("opens settings on", before);
        });
        if (!handled)
            return state.SkipWithError("the link was not handled");
        g_linkLaunches.push_back(seconds);
        state.SetIterationTime(seconds);
    }
}

void trayMenuUpdate(benchmark::State& state)
{
    pm::test::ShellRig rig;
    pm::MenuBarContent content(rig.model(), *rig.commands, [&rig](QMenu& menu) {
        pm::MicrophonePicker::fill(menu, rig.model(), rig.model().settings());
    });
    const pm::DetectedMeeting zoom = pm::test::meetingIn("zoom");
    bool inCall = false;
    for (auto _ : state) {
        // A call that starts or ends changes the status line and the tray item's symbol and
        // tooltip; the panel's visibility changes its item's title.
        inCall = !inCall;
        rig.states().call.setCurrentMeeting(inCall ? std::optional(zoom) : std::nullopt);
        rig.states().panel.setVisible(inCall);
        // The tray's view model and the microphone picker's update as the event loop turns.
        const double seconds = pm::bench::seconds([] { QCoreApplication::sendPostedEvents(); });
        g_update.total += seconds;
        ++g_update.runs;
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(laterLaunchWithALink)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLaunches);
BENCHMARK(trayMenuUpdate)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("later launch with a link until handled: p95 %.1f ms over %zu (target 150)\n",
                percentile95(g_linkLaunches) * 1e3, g_linkLaunches.size());
    std::printf("tray menu update after a change %.3f ms (target 1)\n", g_update.mean() * 1e3);
    return 0;
}
