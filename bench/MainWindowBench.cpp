// The main window over a folder of 5,000 and one of 20,000 real recordings (1 s of AAC each;
// times PM_BENCH_SCALE), offscreen: tagged as the recorder leaves them, or copied in without
// any identity (another machine's files), which the library tags. A first launch, from the
// first show until every duration is in, every file tagged and every row of the sidebar
// measured, and a second launch over the same folder, which finds the durations kept by the
// first. A window over an empty folder is shown before them, as the program's tray is before
// its window: what a process loads once is loaded then. Each reports the longest turn of the
// main thread's event loop, the main thread's CPU time and the whole time. Then one recording
// changed in the library, until the sidebar is regrouped and painted. One size's folder is on
// disk at a time, made on a few threads; how long that took is printed. Run with
// QT_QPA_PLATFORM=offscreen.

#include "App/AppModel.h"
#include "AudioSystem/AudioHardware.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Frame/MainWindowController.h"
#include "MainWindow/Frame/MainWindowFrame.h"
#include "MainWindow/Frame/MainWindowView.h"
#include "MainWindow/Sidebar/RecordingRowDelegate.h"
#include "MainWindow/Sidebar/RecordingsColumn.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "Recording/RecordingTags.h"
#include "BenchFiles.h"
#include "BenchScale.h"
#include "EventLoopTurns.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

struct Window {
    explicit Window(const QString& folder)
    {
        pm::AppModel::Services services;
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-main-window"));
        services.hardware = &hardware;
        model = std::make_unique<pm::AppModel>(std::move(services), states);
        model->settings().setOutputFolder(folder);
        pm::MainWindowController::Services windowServices = pm::MainWindowController::Services::standard(*model);
        windowServices.defaults = pm::UserDefaults::suite(QStringLiteral("bench-main-window-standard")).get();
        // What the window did to the files on disk: tagged them, couldn't, or renamed them.
        windowServices.record = [this](const pm::ActivityEntry& entry) {
            if (entry.category == pm::ActivityEntry::Category::recording)
                ++recordingNotes;
        };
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
        // The durations last: once they seem in, they are looked at over the whole list.
        return listed.items().size() == recordings && !listed.isRefreshing() && !rowDelegate().estimatesPending()
            && !rowDelegate().relayoutPending() && durationsIn();
    }
    // Looked at every 2 ms while the durations come in: from the first item that lacked one
    // the last time, and over the whole list once none seems to. Looking at the whole list
    // each time cost the main thread a scan of the library per look, more than the window's
    // own work at a hundred thousand recordings. The list is known by its address: a copy
    // kept here would make the library copy it on its next change.
    bool durationsIn() const
    {
        const QList<pm::RecordingLibrary::Item>& items = library().items();
        if (items.constData() != m_lookedAt) {
            m_lookedAt = items.constData();
            m_durationsUpTo = 0;
        }
        while (m_durationsUpTo < items.size() && items[m_durationsUpTo].duration)
            ++m_durationsUpTo;
        if (m_durationsUpTo < items.size())
            return false;
        if (std::all_of(items.begin(), items.end(), [](const auto& item) { return item.duration.has_value(); }))
            return true;
        m_durationsUpTo = 0;
        return false;
    }

    pm::AudioGraph graph;
    pm::AudioHardware hardware{graph, {}};
    pm::PublishedStates states;
    std::unique_ptr<pm::AppModel> model;
    pm::AnalysisStates analyses;
    std::unique_ptr<pm::MainWindowController> controller;
    int recordingNotes = 0;
    mutable const pm::RecordingLibrary::Item* m_lookedAt = nullptr;
    mutable qsizetype m_durationsUpTo = 0;
};

// Copies of one 1 s recording, one every 40 minutes going back: untagged, or each tagged as the
// recorder leaves it. Made on a few threads. It knows what the last window left, so that a case
// that needs the same starts from it instead of a launch of its own.
class RecordingsFolder {
public:
    enum class Tags { none, recorder, library };

    explicit RecordingsFolder(int count)
    {
        use();
        m_folder = m_dir.path() + QStringLiteral("/Recordings");
        QDir().mkpath(m_folder);
        m_tone = m_dir.path() + QStringLiteral("/tone.m4a");
        m_ready = QProcess::execute(QStringLiteral("ffmpeg"),
                                    {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1",
                                     "-c:a", "aac", m_tone})
            == 0;
        QDateTime date(QDate(2026, 3, 4), QTime(18, 0));
        for (int i = 0; i < count; ++i) {
            m_names.append(date.toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QStringLiteral(" Call %1").arg(i));
            date = date.addSecs(-40 * 60);
        }
    }

    // Every file a fresh copy, without identity attributes or tags; no durations kept.
    void untag()
    {
        m_ready = m_ready && made("untagged", [this](qsizetype index) { return freshCopy(index); });
        m_tags = Tags::none;
        forgetDurations();
    }

    // Every file a fresh copy tagged as the recorder tags what it records, with an identity of
    // its own; no durations kept.
    void tag()
    {
        if (m_tags == Tags::recorder)
            return;
        m_ready = m_ready && made("tagged", [this](qsizetype index) {
            if (!freshCopy(index))
                return false;
            try {
                const pm::RecordingIdentity identity{QUuid::createUuid(), pm::RecordingIdentity::Role::recording()};
                pm::RecordingTags::write(identity, m_names[index], file(index), std::nullopt, {});
                return true;
            } catch (const pm::AppError&) {
                return false;
            }
        });
        m_tags = Tags::recorder;
        forgetDurations();
    }

    // A window over the folder settled or gave up: if it did, it kept the durations and tagged
    // what it found untagged.
    void launched(bool settled)
    {
        m_durationsKept = settled;
        if (settled && m_tags == Tags::none)
            m_tags = Tags::library;
    }

    // The launches that follow keep their durations beside this folder.
    void use() const { qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8()); }
    int count() const { return int(m_names.size()); }
    const QString& path() const { return m_folder; }
    bool ready() const { return m_ready; }
    Tags tags() const { return m_tags; }
    bool durationsKept() const { return m_durationsKept; }
    void forgetDurations()
    {
        QDir(pm::Paths::caches()).removeRecursively();
        m_durationsKept = false;
    }

private:
    QString file(qsizetype index) const { return m_folder + u'/' + m_names[index] + QStringLiteral(".m4a"); }

    // A new file, so that none of the last one's attributes stay.
    bool freshCopy(qsizetype index) const
    {
        const QString target = file(index);
        QFile::remove(target);
        try {
            pm::Files::copyToNewFile(m_tone, target);
            return true;
        } catch (const pm::AppError&) {
            return false;
        }
    }

    bool made(const char* kind, const std::function<bool(qsizetype)>& make) const
    {
        QElapsedTimer timer;
        timer.start();
        const bool made = pm::bench::madeInParallel(m_names.size(), make);
        std::fprintf(stderr, "%lld %s recordings made in %.1f s\n", static_cast<long long>(m_names.size()), kind,
                     double(timer.elapsed()) / 1e3);
        return made;
    }

    QTemporaryDir m_dir;
    QStringList m_names;   // base names
    QString m_folder;
    QString m_tone;
    bool m_ready = false;
    Tags m_tags = Tags::none;
    bool m_durationsKept = false;
};

// One size's folder at a time, made on first use: the disk holds no more than the largest.
RecordingsFolder& recordings(int count)
{
    static std::unique_ptr<RecordingsFolder> folder;
    if (!folder || folder->count() != count) {
        folder.reset();
        folder = std::make_unique<RecordingsFolder>(count);
    }
    folder->use();
    return *folder;
}

// The first window of a process loads what every later one finds loaded (image plugins, the
// style, fonts), as the program has for its tray before its window first opens: one is shown
// over an empty folder before the first measured launch, and its longest turn printed.
void warmUp()
{
    static bool warm = false;
    if (std::exchange(warm, true))
        return;
    QTemporaryDir empty;
    Window window(empty.path());
    pm::bench::TurnProbe turns;
    window.controller->show();
    pm::bench::turnUntil([&] { return window.settled(0); });
    std::fprintf(stderr, "the process's first window, over an empty folder: longest turn %lld ms\n",
                 static_cast<long long>(turns.longestMs()));
}

// One launch, from the first show until every duration is in and every file tagged. Copied in:
// a first launch finds the files untagged, a second one finds them as the first left them.
// Only that first launch has files to tag: the others measure a library with nothing to adopt.
void launch(benchmark::State& state, bool durationsKept, bool copiedIn)
{
    using Tags = RecordingsFolder::Tags;
    RecordingsFolder& folder = recordings(int(state.range(0)));
    const int count = folder.count();
    const bool tagging = copiedIn && !durationsKept;
    if (!copiedIn)
        folder.tag();
    if (durationsKept && !(folder.durationsKept() && folder.tags() == (copiedIn ? Tags::library : Tags::recorder))) {
        // A first launch keeps the durations for the measured ones.
        if (copiedIn)
            folder.untag();
        Window first(folder.path());
        first.controller->show();
        pm::bench::turnUntil([&] { return first.settled(count); });
        folder.launched(first.settled(count));
    }
    if (!folder.ready()) {
        state.SkipWithError("the recordings couldn't be made (is ffmpeg installed?)");
        return;
    }
    warmUp();
    double longest = 0, cpu = 0, reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (tagging)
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
        folder.launched(window.settled(count));
        cpu += pm::bench::threadCPUSeconds() - cpuBefore;
        longest = std::max(longest, double(turns.longestMs()));
        std::fprintf(stderr, "launch: longest turn %lld ms, ended %lld ms after the show (monotonic clock: %lld ms)\n",
                     static_cast<long long>(turns.longestMs()), static_cast<long long>(turns.longestEndedMs()),
                     static_cast<long long>(turns.longestEndedMonotonicMs()));
        reads += window.library().durationReadCount();
        const char* fault = nullptr;
        if (!folder.ready())
            fault = "the recordings couldn't be made";
        else if (!window.settled(count))
            fault = "the durations didn't all come in";
        else if (durationsKept && window.library().durationReadCount() != 0)
            fault = "a second launch opened audio files";
        else if (tagging && window.recordingNotes == 0)
            fault = "the library tagged none of the files copied in";
        else if (!tagging && window.recordingNotes != 0)
            fault = "the library tagged files that had their tags already";
        window.controller.reset();
        // The timing stays paused: a skipped case may not resume it.
        if (fault) {
            state.SkipWithError(fault);
            break;
        }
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
    folder.launched(window.settled(folder.count()));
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

// Each size's cases one after the other, the tagged ones first, so that its folder is made and
// tagged once. One launch each at a larger scale: a first launch copied in tags every file.
void registerCases()
{
    const int iterations = pm::bench::scale() > 1 ? 1 : 3;
    for (const qint64 size : {5000, 20000}) {
        const qint64 count = size * pm::bench::scale();
        const auto add = [count](const char* name, void (*run)(benchmark::State&)) {
            return benchmark::RegisterBenchmark(name, run)->ArgName("recordings")->Arg(count)->Unit(benchmark::kMillisecond);
        };
        add("firstLaunch", firstLaunch)->Iterations(iterations);
        add("secondLaunch", secondLaunch)->Iterations(iterations);
        add("oneRecordingChanged", oneRecordingChanged);
        add("firstLaunchCopiedIn", firstLaunchCopiedIn)->Iterations(iterations);
        add("secondLaunchCopiedIn", secondLaunchCopiedIn)->Iterations(iterations);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerCases();
    pm::bench::runBenchmarks<QApplication>(argc, argv);
}
