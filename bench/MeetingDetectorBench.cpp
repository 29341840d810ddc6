// One evaluation of the call detector over 300 audio processes (a third of them belonging to
// watched apps, half of them recording or playing). Target: under 1 ms.

#include "AudioSystem/AudioHardware.h"
#include "AudioTestSupport.h"
#include "Detection/MeetingDetector.h"
#include "Foundation/MainQueue.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include "BenchTiming.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kProcesses = 300;
// Pids no process has: above the kernel's largest.
constexpr int kFirstPid = 0x7FFF0000;

double g_total = 0;
long g_runs = 0;

// Each third process gets a watched ID, the list taken in turn: process 0 has the first, 3 the
// second, 9 the fourth, 12 the first again. That makes 100 of the 300, 25 for each ID.
QString applicationID(int i)
{
    static const QStringList watched{"us.zoom.Zoom", "com.slack.Slack", "com.google.Chrome", "com.microsoft.teams"};
    return i % 3 == 0 ? watched.at(i / 3 % watched.size()) : QStringLiteral("org.example.App%1").arg(i);
}

pm::GraphSnapshot processes()
{
    using State = pm::GraphNode::State;
    pm::AudioTest::GraphBuilder graph;
    for (int i = 0; i < kProcesses; ++i) {
        const auto client = uint32_t(1000 + i);
        // Even processes run both their streams, so the watched ones among them are the multiples
        // of 6, 50 in all.
        const State state = i % 2 == 0 ? State::running : State::idle;
        // Clients take 1000 to 1299 and nodes 5000 to 5599, two per process (process 2 has 5004
        // and 5005), so no ID is used twice.
        graph.client(client, kFirstPid + i, QStringLiteral("App %1").arg(i))
            .clientProperty(client, pm::PipeWireKeys::kApplicationId, applicationID(i))
            .node(5000 + 2 * i, pm::PipeWireKeys::kStreamInputClass, "in", "In", state, client)
            .node(5001 + 2 * i, pm::PipeWireKeys::kStreamOutputClass, "out", "Out", state, client);
    }
    return graph.snapshot();
}

void evaluate(benchmark::State& state)
{
    pm::AudioGraph graph;
    graph.applySnapshot(processes());
    pm::AudioHardware hardware(graph, {});
    // The scheduler passed in drops the work it is given and returns an empty function, so nothing
    // delayed runs between the passes.
    pm::MeetingDetector detector(hardware, [](double, std::function<void()>) { return [] {}; }, {}, {});
    detector.start();
    if (detector.monitor().processes().size() != kProcesses)
        state.SkipWithError("processes lost");
    const QSet<QString> enabled = detector.enabledAppIDs();
    for (auto _ : state) {
        // The set handed back is the one read before the loop, so the input is the same for each
        // pass.
        g_total += pm::bench::seconds([&] { detector.setEnabledAppIDs(enabled); });
        ++g_runs;
    }
    // Without a call found, the time would be that of a detector with nothing to report.
    if (detector.appsInCall().isEmpty())
        state.SkipWithError("no calls seen");
}

} // namespace

BENCHMARK(evaluate)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    // The mean over all passes, trial runs of the benchmark library included, since the totals are
    // never reset: 0.5 s over 1,000 passes prints 0.500 ms.
    std::printf("evaluation of %d processes: %.3f ms (target 1)\n", kProcesses, g_total / double(g_runs) * 1e3);
    return 0;
}
