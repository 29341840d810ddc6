// The main window over a folder of 5,000 and one of 20,000 real recordings (1 s of AAC each),
// offscreen: tagged as the recorder leaves them, or copied in without any identity (another
// machine's files), which the library tags. A first launch, from the first show until every
// duration is in, every file tagged and every row of the sidebar measured, and a second launch
// over the same folder, which finds the durations kept by the first. Each reports the longest
// turn of the main thread's event loop, the main thread's CPU time and the whole time. Then one
// recording changed in the library, until the sidebar is regrouped and painted. Run with
// QT_QPA_PLATFORM=offscreen.

#include "App/AppModel.h"
#include "AudioSystem/AudioHardware.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/MainWindowFrame.h"
#include "MainWindow/MainWindowView.h"
#include "MainWindow/RecordingRowDelegate.h"
#include "MainWindow/RecordingsColumn.h"
#include "Platform/Paths.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "EventLoopTurns.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QListView>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct Window {
    explicit Window(const QString& folder)
    {
        pm::AppModel::Services services;
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-main-window"));
        services.hardware = &hardware;
        model = std::make_unique<pm::AppModel>(std::move(services));
        model->settings().setOutputFolder(folder);
        pm::MainWindowController::Services windowServices = pm::MainWindowController::Services::standard(*model);
        windowServices.defaults = pm::UserDefaults::suite(QStringLiteral("bench-main-window-standard")).get();
        windowServices.record = [](const pm::ActivityEntry&) {};
        controller = std::make_unique<pm::MainWindowController>(*model, analyses, std::move(windowServices));
    }

    pm::RecordingLibrary& library() const { return controller->library(); }
    void paintSidebar() const { controller->view()->sidebar()->repaint(); }
    const pm::RecordingRowDelegate& rowDelegate() const
    {
        const auto* column = static_cast<const pm::RecordingsColumn*>(controller->view()->sidebar());
        return *static_cast<const pm::RecordingRowDelegate*>(column->list()->itemDelegate());
    }
    bool settled(int recordings) const
    {
        const pm::RecordingLibrary& listed = library();
        return listed.items().size() == recordings && !listed.isRefreshing()
            && std::all_of(listed.items().begin(), listed.items().end(), [](const auto& item) { return item.duration; })
            && !rowDelegate().estimatesPending() && !rowDelegate().relayoutPending();
    }

    pm::AudioGraph graph;
    pm::AudioHardware hardware{graph, {}};
    std::unique_ptr<pm::AppModel> model;
    pm::AnalysisStates analyses;
    std::unique_ptr<pm::MainWindowController> controller;
};

// Copies of one 1 s recording, one every 40 minutes going back, made untagged; `tag` has a
// window tag them as the recorder would have.
class RecordingsFolder {
public:
    explicit RecordingsFolder(int count) : m_count(count)
    {
        use();
        m_folder = m_dir.path() + QStringLiteral("/Recordings");
        QDir().mkpath(m_folder);
        m_tone = m_dir.path() + QStringLiteral("/tone.m4a");
        m_ready = QProcess::execute(QStringLiteral("ffmpeg"),
                                    {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1",
                                     "-c:a", "aac", m_tone})
            == 0;
        untag();
    }

    // Every file a fresh copy, without identity attributes or tags; no durations kept.
    void untag()
    {
        QDateTime date(QDate(2026, 3, 4), QTime(18, 0));
        for (int i = 0; m_ready && i < m_count; ++i) {
            const QString file = m_folder + date.toString(QStringLiteral("/yyyy-MM-dd HH.mm"))
                + QStringLiteral(" Call %1.m4a").arg(i);
            QFile::remove(file);
            m_ready = QFile::copy(m_tone, file);
            date = date.addSecs(-40 * 60);
        }
        forgetDurations();
        m_tagged = false;
    }

    // Tagged by a first window, durations forgotten.
    void tag()
    {
        if (!m_ready || m_tagged)
            return;
        Window tagging(m_folder);
        tagging.controller->show();
        pm::bench::turnUntil([&] { return tagging.settled(m_count); });
        m_ready = tagging.settled(m_count);
        m_tagged = true;
        tagging.controller.reset();
        forgetDurations();
    }

    // The launches that follow keep their durations beside this folder.
    void use() const { qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8()); }
    int count() const { return m_count; }
    const QString& path() const { return m_folder; }
    bool ready() const { return m_ready; }
    void forgetDurations() const { QDir(pm::Paths::caches()).removeRecursively(); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    QString m_folder;
    QString m_tone;
    bool m_ready = false;
    bool m_tagged = false;
};

// Made once per size, on first use.
RecordingsFolder& recordings(int count)
{
    static std::map<int, std::unique_ptr<RecordingsFolder>> folders;
    std::unique_ptr<RecordingsFolder>& folder = folders[count];
    if (!folder)
        folder = std::make_unique<RecordingsFolder>(count);
    folder->use();
    return *folder;
}

// One launch, from the first show until every duration is in and every file tagged. Copied in:
// a first launch finds the files untagged, a second one finds them as the first left them.
void launch(benchmark::State& state, bool durationsKept, bool copiedIn)
{
    RecordingsFolder& folder = recordings(int(state.range(0)));
    const int count = folder.count();
    if (copiedIn)
        folder.untag();
    else
        folder.tag();
    if (!folder.ready()) {
        state.SkipWithError("the recordings couldn't be made (is ffmpeg installed?)");
        return;
    }
    if (durationsKept) {
        // A first launch keeps the durations for the measured ones.
        Window first(folder.path());
        first.controller->show();
        pm::bench::turnUntil([&] { return first.settled(count); });
    }
    double longest = 0, cpu = 0, reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!durationsKept && copiedIn)
            folder.untag();
        else if (!durationsKept)
            folder.forgetDurations();
        Window window(folder.path());
        const double cpuBefore = pm::bench::threadCPUSeconds();
        state.ResumeTiming();
        pm::bench::TurnProbe turns;
        window.controller->show();
        pm::bench::turnUntil([&] { return window.settled(count); });
        window.paintSidebar();
        state.PauseTiming();
        cpu += pm::bench::threadCPUSeconds() - cpuBefore;
        longest = std::max(longest, double(turns.longestMs()));
        reads += window.library().durationReadCount();
        if (!window.settled(count))
            state.SkipWithError("the durations didn't all come in");
        if (durationsKept && window.library().durationReadCount() != 0)
            state.SkipWithError("a second launch opened audio files");
        window.controller.reset();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["longest_turn_ms"] = longest;
    state.counters["main_cpu_s"] = cpu / iterations;
    state.counters["audio_files_read"] = reads / iterations;
}

void firstLaunch(benchmark::State& state) { launch(state, false, false); }
void secondLaunch(benchmark::State& state) { launch(state, true, false); }
void firstLaunchCopiedIn(benchmark::State& state) { launch(state, false, true); }
void secondLaunchCopiedIn(benchmark::State& state) { launch(state, true, true); }

void oneRecordingChanged(benchmark::State& state)
{
    RecordingsFolder& folder = recordings(int(state.range(0)));
    folder.tag();
    if (!folder.ready()) {
        state.SkipWithError("the recordings couldn't be made (is ffmpeg installed?)");
        return;
    }
    Window window(folder.path());
    window.controller->show();
    pm::RecordingLibrary& library = window.library();
    pm::bench::turnUntil([&] { return window.settled(folder.count()); });
    window.paintSidebar();
    int round = 0;
    for (auto _ : state) {
        // The newest recording moves to another day and back, in turns.
        const pm::RecordingLibrary::Item before = library.items().first();
        pm::RecordingLibrary::Item after = before;
        after.date = before.date.addDays(++round % 2 ? -1 : 1);
        library.recordingChanged(before.url, after);
        QCoreApplication::processEvents();
        window.paintSidebar();
    }
}

BENCHMARK(firstLaunch)->ArgName("recordings")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(secondLaunch)->ArgName("recordings")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(firstLaunchCopiedIn)->ArgName("recordings")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(secondLaunchCopiedIn)->ArgName("recordings")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(oneRecordingChanged)->ArgName("recordings")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QApplication>(argc, argv);
}
