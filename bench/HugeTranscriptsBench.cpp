// The main window's detail pane, offscreen, opening hostile transcripts: 200 MB and 1 GB of
// lines, one line of 10 MB, and 100,000 speakers. For each: the longest single turn of the event loop from
// the selection until the whole text is shown (target ≤ 50 ms), the time until the first lines
// are shown (target ≤ 300 ms), the growth of resident memory against the file's size
// (target ≤ 3×), and the longest turn while the window leaves it for the recorder. A second set starts the program itself on each transcript, sends SIGTERM once
// the view says it has written the first rows of the whole text and has more to write, and
// reports the time until the program has ended (target ≤ 1 s) and whether the signal was served
// before the text was whole.
// No program a user would otherwise run shows a transcript this way, so nothing runs beside it.
// Run with QT_QPA_PLATFORM=offscreen; the files are written once into the temporary folder.

#include "App/AppModel.h"
#include "App/AppWindows.h"
#include "AudioSystem/AudioHardware.h"
#include "BenchFiles.h"
#include "EventLoopTurns.h"
#include "HostileTranscripts.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/MainWindowFrame.h"
#include "MainWindow/MainWindowNavigation.h"
#include "MainWindow/MainWindowSelection.h"
#include "MainWindow/RecordingDetailModel.h"
#include "MainWindow/RecordingDetailPart.h"
#include "MainWindow/RecordingDetailView.h"
#include "MainWindow/RecordingTranscriptView.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "QtBenchMain.h"
#include "ResidentMemory.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <csignal>
#include <functional>
#include <memory>

namespace {

constexpr int kPatienceMs = pm::bench::kTurnPatienceMs;

using Kind = pm::bench::HostileTranscript;

// The recording of one kind in the kept folder: its (empty) audio and its transcript.
QString keptRecording(const QString& folder, Kind kind)
{
    static const char* names[] = {"2026-03-04 10.00 Huge", "2026-03-04 11.00 Long line", "2026-03-04 12.00 Speakers",
                                  "2026-03-04 13.00 Gigabyte"};
    const QString base = folder + u'/' + QLatin1String(names[int(kind)]);
    if (!QFile::exists(base + QStringLiteral(".complete"))) {
        QFile transcript(base + QStringLiteral(".txt"));
        transcript.open(QIODevice::WriteOnly);
        pm::bench::writeHostileTranscript(transcript, kind);
        transcript.close();
        QFile(base + QStringLiteral(".m4a")).open(QIODevice::WriteOnly);
        QFile(base + QStringLiteral(".complete")).open(QIODevice::WriteOnly);
    }
    return base;
}

constexpr Kind kKinds[] = {Kind::huge, Kind::longLine, Kind::speakers, Kind::gigabyte};

// The kept folder with every recording, which every opening waits to see listed.
QString recordingsFolder()
{
    const QString folder = pm::bench::folder("HugeTranscripts") + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    for (const Kind kind : kKinds)
        keptRecording(folder, kind);
    return folder;
}

struct Window {
    explicit Window(const QString& folder)
    {
        pm::AppModel::Services services;
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-huge-transcripts"));
        services.hardware = &hardware;
        model = std::make_unique<pm::AppModel>(std::move(services));
        model->settings().setOutputFolder(folder);
        pm::MainWindowController::Services windowServices = pm::MainWindowController::Services::standard(*model);
        windowDefaults = pm::UserDefaults::suite(QStringLiteral("bench-huge-transcripts-standard"));
        // Each opening starts from no remembered recording, as the window would reopen it.
        windowDefaults->removeAll();
        windowServices.defaults = windowDefaults.get();
        windowServices.record = [](const pm::ActivityEntry&) {};
        windowServices.parts.detail = pm::RecordingDetailPart::make(*model, windows, made);
        controller = std::make_unique<pm::MainWindowController>(*model, analyses, std::move(windowServices));
        made = controller.get();
    }

    pm::RecordingTranscriptView* transcriptView() const
    {
        return controller->window()->findChild<pm::RecordingTranscriptView*>();
    }

    std::shared_ptr<pm::UserDefaults> windowDefaults;
    pm::AudioGraph graph;
    pm::AudioHardware hardware{graph, {}};
    std::unique_ptr<pm::AppModel> model;
    pm::AnalysisStates analyses;
    const pm::AppWindows windows;
    pm::MainWindowController* made = nullptr;
    std::unique_ptr<pm::MainWindowController> controller;
};

void opening(benchmark::State& state, Kind kind)
{
    const QString folder = recordingsFolder();
    const QString base = keptRecording(folder, kind);
    const qint64 bytes = QFileInfo(base + QStringLiteral(".txt")).size();
    for (auto _ : state) {
        Window window(folder);
        window.controller->show();
        pm::bench::turnUntil([&] { return window.controller->library().items().size() >= std::size(kKinds); });
        const qint64 before = pm::bench::statusKB("VmRSS");
        pm::bench::resetPeak();
        QElapsedTimer clock;
        clock.start();
        pm::bench::TurnProbe probe;
        window.controller->navigation().setSelection(pm::MainWindowSelection::recording(base + QStringLiteral(".m4a")));
        pm::bench::turnUntil([&] {
            const pm::RecordingTranscriptView* view = window.transcriptView();
            return view && view->segmentCount() > 0 && view->isVisible();
        });
        window.transcriptView()->repaint();
        const qint64 firstLines = clock.elapsed();
        // A large file's first lines come as a preview: the text is whole once the load is done.
        pm::bench::turnUntil([&] {
            const auto* detail = window.controller->window()->findChild<pm::RecordingDetailView*>();
            return detail && detail->model().loadCount() > 0 && window.transcriptView()->isComplete();
        });
        const qint64 whole = clock.elapsed();
        state.counters["first_lines_ms"] = double(firstLines);
        state.counters["whole_text_ms"] = double(whole);
        state.counters["longest_turn_ms"] = double(probe.longestMs());
        state.counters["longest_turn_ended_at_ms"] = double(probe.longestEndedMs());
        const qint64 peak = pm::bench::statusKB("VmHWM");
        // Leaving it for the recorder lets go of the whole transcript.
        probe.takeLongestMs();
        window.controller->navigation().setSelection(pm::MainWindowSelection::recorder());
        pm::bench::turnUntil([&] { return window.transcriptView() == nullptr; });
        state.counters["longest_turn_leaving_ms"] = double(probe.takeLongestMs());
        state.counters["file_MB"] = double(bytes) / 1e6;
        state.counters["memory_growth_MB"] = double(peak - before) / 1e3;
        state.counters["memory_per_file_byte"] = double(peak - before) * 1e3 / double(bytes);
        state.counters["peak_resident_per_file_byte"] = double(peak) * 1e3 / double(bytes);
    }
}

// What the transcript view logs once it has written the first rows of a text and has more to
// write, and once the text is whole; what the program logs when it serves the signal.
constexpr char kWritesOn[] = "has more rows to write";
constexpr char kWroteAll[] = "wrote the transcript";
constexpr char kServed[] = "quits on a termination signal";
// Far longer than reading and writing the largest text takes.
constexpr int kWritePatienceMs = 30'000;

// The program started on the transcript (the window reopens the remembered recording), sent
// SIGTERM while it writes the text: the time until it has ended, and whether the signal was
// served before the text was whole.
void terminating(benchmark::State& state, Kind kind)
{
    const QString folder = recordingsFolder();
    const QString base = keptRecording(folder, kind);
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            const QString path = home.path() + u'/' + QLatin1String(name);
            QDir().mkpath(path);
            environment.insert(QLatin1String(name), path);
        }
        QTemporaryDir runtime(QStringLiteral("/tmp/pm-runtime-XXXXXX"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("parleyminder.app.*.debug=true"));
        const QString config = home.path() + QStringLiteral("/XDG_CONFIG_HOME/Parleyminder");
        QDir().mkpath(config);
        QFile defaults(config + QStringLiteral("/com.northwick.parleyminder.json"));
        defaults.open(QIODevice::WriteOnly);
        defaults.write(QJsonDocument(QJsonObject{{QStringLiteral("outputFolder"), folder},
                                                 {QStringLiteral("mainWindowRecording"), base + QStringLiteral(".m4a")}})
                           .toJson());
        defaults.close();

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), {});
        QByteArray said;
        // A text written in one slice never says so: the signal then comes after the write.
        QDeadlineTimer deadline(kWritePatienceMs);
        while (!said.contains(kWritesOn) && !deadline.hasExpired()
               && program.waitForReadyRead(int(deadline.remainingTime())))
            said += program.readAllStandardError();
        const qsizetype writing = said.indexOf(kWritesOn);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(kPatienceMs);
        state.counters["exit_after_SIGTERM_ms"] = double(clock.elapsed());
        state.counters["exited_normally"] = ended && program.exitStatus() == QProcess::NormalExit
                                                    && program.exitCode() == 0;
        said += program.readAllStandardError();
        // Served mid-write: after the view said it had more to write, before it said the text was whole.
        const qsizetype served = writing < 0 ? -1 : said.indexOf(kServed, writing);
        const qsizetype whole = writing < 0 ? -1 : said.indexOf(kWroteAll, writing);
        state.counters["signal_served_mid_write"] = served >= 0 && (whole < 0 || served < whole);
        if (!ended)
            program.kill();
    }
}

BENCHMARK_CAPTURE(opening, huge_200MB, Kind::huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(opening, huge_1GB, Kind::gigabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(opening, one_10MB_line, Kind::longLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(opening, speakers_100000, Kind::speakers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, huge_200MB, Kind::huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, huge_1GB, Kind::gigabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, one_10MB_line, Kind::longLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, speakers_100000, Kind::speakers)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QApplication>(argc, argv);
}
