// What drives the application from outside its windows: a later launch with a link, from its
// start until the running copy has opened the link (p95 of 50, target 200 ms), and one
// rebuild of the tray menu over a scripted app model (target 1 ms).

#include "BenchTiming.h"
#include "ProgramCopy.h"
#include "UI/MenuBarContent.h"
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
pm::bench::Timing g_rebuild;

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

void trayMenuRebuild(benchmark::State& state)
{
    pm::test::ShellRig rig;
    pm::MenuBarContent content(rig.model(), *rig.commands, [](QMenu& menu) {
        for (const char* name : {"Follow the call app", "System default", "Built-in Microphone", "Headset"})
            menu.addAction(QString::fromLatin1(name));
    });
    rig.model().setCurrentMeeting(pm::test::meetingIn("zoom"));
    for (auto _ : state) {
        const double seconds = pm::bench::seconds([&content] { content.rebuild(); });
        g_rebuild.total += seconds;
        ++g_rebuild.runs;
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(laterLaunchWithALink)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kLaunches);
BENCHMARK(trayMenuRebuild)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("later launch with a link until handled: p95 %.1f ms over %zu (target 200)\n",
                percentile95(g_linkLaunches) * 1e3, g_linkLaunches.size());
    std::printf("tray menu rebuild %.3f ms (target 1)\n", g_rebuild.mean() * 1e3);
    return 0;
}
