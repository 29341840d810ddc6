// The main window's recorder pane shown during a recording while the levels change ten times
// a second for 60 s: the program's CPU time stays at or below 3 % of one core. And one update
// of the pane after a change of the app model takes at most 2 ms. Run under a display
// (xvfb-run).

#include "Account/ParleyminderAccountModel.h"
#include "App/AppModel.h"
#include "App/RecordingRoad.h"
#include "AudioSystem/AudioHardware.h"
#include "Foundation/Clock.h"
#include "Library/DroppedAudioFiles.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Recorder/RecorderView.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "UI/Pasteboard.h"
#include "LevelSweep.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using pm::bench::cpuSeconds;
using pm::bench::turnEventLoop;

constexpr int kSeconds = 60;
constexpr int kLevelMilliseconds = 100;
constexpr double kCPUTarget = 3.0;     // per cent of one core
constexpr double kUpdateTarget = 2.0;  // milliseconds

double g_cpuPercent = 0;
double g_updateMilliseconds = 0;

// A recording in progress shown in the pane, with the objects the main window would own.
struct ShownPane {
    pm::AudioGraph graph;
    pm::AudioHardware hardware{graph, {}};
    pm::PublishedStates states;
    std::unique_ptr<pm::AppModel> model;
    std::unique_ptr<pm::RecordingRoad> road;
    std::unique_ptr<pm::ParleyminderAccountModel> account;
    pm::MainWindowNavigation navigation{pm::ShownRecordingMemory::inMemory()};
    pm::DroppedAudioFiles dropped{[] { return 60.0; }};
    std::unique_ptr<pm::RecorderView> view;

    ShownPane()
    {
        pm::AppModel::Services services;
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-recorder-pane"));
        services.hardware = &hardware;
        // A key for the default model: the pane shows no offer, which would ask the gateway.
        auto secrets = std::make_shared<pm::MemorySecrets>();
        secrets->write(QStringLiteral("sk-or-bench"), pm::Credential::openRouter);
        services.jobs.credentials = pm::CredentialStore{secrets, {}};
        services.recorder = [this] { return road.get(); };
        model = std::make_unique<pm::AppModel>(std::move(services), states);
        model->settings().setTranscriptionModel({pm::Route::openRouter, QStringLiteral("openai/whisper-large-v3")});
        states.recorder.setMicrophoneName(QStringLiteral("Built-in Microphone"));
        states.recorder.setState(pm::AppModel::RecorderState::recording(QDateTime::currentDateTimeUtc()));
        pm::RecordingRoad::Services roadServices;
        roadServices.hardware = &hardware;
        road = std::make_unique<pm::RecordingRoad>(*model, states.recorder, roadServices);
        account = std::make_unique<pm::ParleyminderAccountModel>(
            pm::ParleyminderGateway(), pm::CredentialStore{std::make_shared<pm::MemorySecrets>(), {}},
            pm::ModelCatalog::shared(), model->settings(), pm::ParleyminderAccountModel::Services{});

        pm::RecorderPanelServices panelServices;
        panelServices.pasteboard = &pm::Pasteboard::general();
        panelServices.clock = &pm::Clock::system();
        panelServices.countdowns = pm::Countdowns::timers(qApp);
        panelServices.signedIn = [] { return false; };
        view = std::make_unique<pm::RecorderView>(pm::RecorderView::Objects{*model, navigation, dropped, *account},
                                                  pm::RecorderOperations::standard(*model, *road), panelServices);
        view->resize(720, 900);
        view->show();
    }
};

void showRecording(benchmark::State& state)
{
    for (auto _ : state) {
        ShownPane pane;
        // The first layout and paints are not part of the steady state.
        turnEventLoop(2000);
        pm::bench::LevelSweep levels(pane.model->levels(), kLevelMilliseconds);
        const double cpuBefore = cpuSeconds();
        levels.start();
        turnEventLoop(kSeconds * 1000);
        levels.stop();
        g_cpuPercent = (cpuSeconds() - cpuBefore) / kSeconds * 100.0;
        if (!levels.keptUp(kSeconds))
            state.SkipWithError("the level timer fell behind");
    }
    state.counters["cpu_percent"] = g_cpuPercent;
}

// One update after the recording's title changed: the values computed again and the bound
// title set.
void updateAfterAChange(benchmark::State& state)
{
    ShownPane pane;
    turnEventLoop(500);
    int round = 0;
    double total = 0;
    for (auto _ : state) {
        pane.states.recorder.setRecordingTitle(QStringLiteral("Standup %1").arg(++round));
        const auto start = std::chrono::steady_clock::now();
        pane.view->viewModel().values().update();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    g_updateMilliseconds = total / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["update_ms"] = g_updateMilliseconds;
}

} // namespace

BENCHMARK(showRecording)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(updateAfterAChange)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The benchmark's settings go to a folder of its own, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    std::printf("Recorder pane showing a recording, levels at 10 Hz for %d s: CPU %.2f %% of one core (target %.0f); "
                "one update after a model change %.3f ms (target %.0f)\n",
                kSeconds, g_cpuPercent, kCPUTarget, g_updateMilliseconds, kUpdateTarget);
    return 0;
}
