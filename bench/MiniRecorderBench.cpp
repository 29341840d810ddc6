// The Mini Recorder showing a recording while the levels change ten times a second for 60 s,
// as the level timer drives them: the program's CPU time stays at or below 3 % of one core
// and its resident memory grows by at most 1 MB. Run under a display (xvfb-run).

#include "App/AppModel.h"
#include "App/RecordingRoad.h"
#include "AudioSystem/AudioHardware.h"
#include "Foundation/Clock.h"
#include "Foundation/MainQueue.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "UI/Pasteboard.h"
#include "UI/RecorderPanelController.h"
#include "LevelSweep.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace {

using pm::bench::cpuSeconds;
using pm::bench::turnEventLoop;

constexpr int kSeconds = 60;
constexpr int kLevelMilliseconds = 100;
constexpr double kCPUTarget = 3.0;        // per cent of one core
constexpr double kMemoryTarget = 1024.0;  // KiB

double g_cpuPercent = 0;
double g_memoryGrowth = 0;

double residentKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void showRecording(benchmark::State& state)
{
    for (auto _ : state) {
        pm::AudioGraph graph;
        pm::AudioHardware hardware(graph, {});
        pm::AppModel::Services services;
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-mini-recorder"));
        services.hardware = &hardware;
        pm::AppModel::Recorder* recorder = nullptr;
        services.recorder = [&recorder] { return recorder; };
        pm::PublishedStates states;
        pm::AppModel model(std::move(services), states);
        model.settings().setRecordingNoticeAcknowledged(true);
        states.recorder.setMicrophoneName(QStringLiteral("Built-in Microphone"));
        states.recorder.setState(pm::AppModel::RecorderState::recording(QDateTime::currentDateTimeUtc()));
        pm::RecordingRoad::Services roadServices;
        roadServices.hardware = &hardware;
        pm::RecordingRoad road(model, states.recorder, roadServices);
        recorder = &road;

        pm::RecorderPanelServices panelServices;
        panelServices.pasteboard = &pm::Pasteboard::general();
        panelServices.clock = &pm::Clock::system();
        panelServices.countdowns = pm::Countdowns::timers(qApp);
        panelServices.signedIn = [] { return false; };
        pm::RecorderPanelController panel(model, states.panel, pm::RecorderOperations::standard(model, road), panelServices,
                                          *pm::UserDefaults::suite(QStringLiteral("bench-mini-recorder-frame")));
        panel.show();
        // The first layout and paints are not part of the steady state.
        turnEventLoop(2000);

        pm::bench::LevelSweep levels(model.levels(), kLevelMilliseconds);
        const double cpuBefore = cpuSeconds();
        const double memoryBefore = residentKiB();
        levels.start();
        turnEventLoop(kSeconds * 1000);
        levels.stop();
        g_cpuPercent = (cpuSeconds() - cpuBefore) / kSeconds * 100.0;
        g_memoryGrowth = residentKiB() - memoryBefore;
        if (!levels.keptUp(kSeconds))
            state.SkipWithError("the level timer fell behind");
    }
    state.counters["cpu_percent"] = g_cpuPercent;
    state.counters["rss_growth_KiB"] = g_memoryGrowth;
}

} // namespace

BENCHMARK(showRecording)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The benchmark's settings go to a folder of its own, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    std::printf("Mini Recorder showing a recording, levels at 10 Hz for %d s: CPU %.2f %% of one core (target %.0f), "
                "resident memory growth %.0f KiB (target %.0f)\n",
                kSeconds, g_cpuPercent, kCPUTarget, g_memoryGrowth, kMemoryTarget);
    return 0;
}
