// The main window's detail pane, offscreen, opening hostile transcripts: 200 MB and 1 GB of
// lines, one line of 10 MB, and 100,000 speakers. For each: the longest single turn of the event loop from
// the selection until the whole text is shown (target ≤ 50 ms), the time until the first lines
// are shown (target ≤ 300 ms), the growth of resident memory against the file's size
// (target ≤ 3×), and the longest turn while the window leaves it for the recorder.
// The same for hostile answers, a 50 MB answer and a list nested 100,000 levels deep.
// A second set runs each case in a process of its own (this program started again), the window
// alone, which serves SIGTERM as the program does: the signal goes from within the view's first
// slice that leaves rows to write (a transcript), or once the answer view's first slice from the
// background is shown, and the set reports the time until the process has ended (target ≤ 1 s),
// and fails when the signal was never sent or was served after the whole text was written.
// No program a user would otherwise run shows a transcript this way, so nothing runs beside it.
// Run with QT_QPA_PLATFORM=offscreen; the files are written once into the temporary folder.

#include "App/AppModel.h"
#include "App/AppWindows.h"
#include "App/TerminationSignal.h"
#include "AudioSystem/AudioHardware.h"
#include "BenchFiles.h"
#include "Foundation/BackgroundRelease.h"
#include "EventLoopTurns.h"
#include "HostileAnswers.h"
#include "HostileTranscripts.h"
#include "Library/RecordingSearch.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/MainWindowFrame.h"
#include "MainWindow/MainWindowNavigation.h"
#include "MainWindow/MainWindowSelection.h"
#include "MainWindow/MarkdownView.h"
#include "MainWindow/RecordingDetailModel.h"
#include "MainWindow/RecordingDetailPart.h"
#include "MainWindow/RecordingDetailView.h"
#include "MainWindow/RecordingTranscriptView.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "QtBenchMain.h"
#include "ResidentMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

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

// The whole transcript shown, then a word of every line typed into the search: the longest turn
// of the event loop until the view has every match (target ≤ 50 ms), and the time that took.
void finding(benchmark::State& state, Kind kind)
{
    const QString folder = recordingsFolder();
    const QString base = keptRecording(folder, kind);
    for (auto _ : state) {
        Window window(folder);
        window.controller->show();
        pm::bench::turnUntil([&] { return window.controller->library().items().size() >= std::size(kKinds); });
        window.controller->navigation().setSelection(pm::MainWindowSelection::recording(base + QStringLiteral(".m4a")));
        pm::bench::turnUntil([&] {
            const auto* detail = window.controller->window()->findChild<pm::RecordingDetailView*>();
            const pm::RecordingTranscriptView* view = window.transcriptView();
            return detail && detail->model().loadCount() > 0 && view && view->isComplete();
        });
        QElapsedTimer clock;
        clock.start();
        pm::bench::TurnProbe probe;
        window.controller->search().setText(QStringLiteral("roadmap"));
        pm::bench::turnUntil([&] { return !window.transcriptView()->matches().isEmpty(); });
        state.counters["all_matches_ms"] = double(clock.elapsed());
        state.counters["longest_turn_ms"] = double(probe.longestMs());
        state.counters["longest_turn_ended_at_ms"] = double(probe.longestEndedMs());
        state.counters["matches"] = double(window.transcriptView()->matches().size());
    }
}

using AnswerKind = pm::bench::HostileAnswer;

// Names the case a started copy of this program runs: "answer-opening <kind> 0",
// "answer-terminating <kind> <milliseconds into the write>" or "transcript-terminating <kind> 0".
constexpr char kCase[] = "PM_BENCH_CASE";

// The recording of one answer's kind in the kept folder of answers: its (empty) audio and the
// answer to "Summary".
QString keptAnswer(const QString& folder, AnswerKind kind)
{
    static const char* names[] = {"2026-03-04 13.00 Huge answer", "2026-03-04 14.00 Nested answer"};
    const QString base = folder + u'/' + QLatin1String(names[int(kind)]);
    if (!QFile::exists(base + QStringLiteral(".complete"))) {
        QFile answer(base + QStringLiteral(" - Summary.md"));
        answer.open(QIODevice::WriteOnly);
        pm::bench::writeHostileAnswer(answer, kind);
        answer.close();
        QFile(base + QStringLiteral(".m4a")).open(QIODevice::WriteOnly);
        QFile(base + QStringLiteral(".complete")).open(QIODevice::WriteOnly);
    }
    return base;
}

// The kept folder with both answers' recordings, which every opening waits to see listed.
QString answersFolder()
{
    const QString folder = pm::bench::folder("HugeTranscripts") + QStringLiteral("/Answers");
    QDir().mkpath(folder);
    for (const AnswerKind kind : {AnswerKind::huge, AnswerKind::nested})
        keptAnswer(folder, kind);
    return folder;
}

// The window on the answers' folder, both recordings listed, and the answer of the kind asked
// for: the answer view shown, once it is made.
struct AnswerWindow {
    explicit AnswerWindow(AnswerKind kind)
        : folder(answersFolder())
        , base(keptAnswer(folder, kind))
        , window(folder)
    {
        window.controller->show();
        pm::bench::turnUntil([&] { return window.controller->library().items().size() >= 2; });
    }
    void open() const
    {
        window.controller->navigation().open(base + QStringLiteral(".m4a"), false, answer());
    }
    QString answer() const { return base + QStringLiteral(" - Summary.md"); }
    pm::MarkdownView* view() const { return window.controller->window()->findChild<pm::MarkdownView*>(); }

    QString folder;
    QString base;
    Window window;
};

// In the started copy: the answer opened as in opening(), its figures as JSON on standard output.
int openAnswerHere(AnswerKind kind)
{
    AnswerWindow shown(kind);
    const qint64 bytes = QFileInfo(shown.answer()).size();
    const qint64 before = pm::bench::statusKB("VmRSS");
    pm::bench::resetPeak();
    QElapsedTimer clock;
    clock.start();
    pm::bench::TurnProbe probe;
    shown.open();
    pm::bench::turnUntil([&] { return shown.view() && shown.view()->rowCount() > 0 && shown.view()->isVisible(); });
    shown.view()->repaint();
    const qint64 firstLines = clock.elapsed();
    pm::bench::turnUntil([&] { return shown.view()->isComplete(); });
    QJsonObject counters{{QStringLiteral("first_lines_ms"), double(firstLines)},
                         {QStringLiteral("whole_text_ms"), double(clock.elapsed())},
                         {QStringLiteral("longest_turn_ms"), double(probe.longestMs())},
                         {QStringLiteral("longest_turn_ended_at_ms"), double(probe.longestEndedMs())}};
    const qint64 peak = pm::bench::statusKB("VmHWM");
    probe.takeLongestMs();
    shown.window.controller->navigation().setSelection(pm::MainWindowSelection::recorder());
    pm::bench::turnUntil([&] { return shown.view() == nullptr; });
    counters.insert(QStringLiteral("longest_turn_leaving_ms"), double(probe.takeLongestMs()));
    counters.insert(QStringLiteral("file_MB"), double(bytes) / 1e6);
    counters.insert(QStringLiteral("memory_growth_MB"), double(peak - before) / 1e3);
    counters.insert(QStringLiteral("memory_per_file_byte"), double(peak - before) * 1e3 / double(bytes));
    std::fputs(QJsonDocument(counters).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

// What a started copy says on standard error: when it sent itself SIGTERM (the monotonic clock's
// milliseconds, which every process reads alike), and, once it serves the signal, whether the
// whole text had been written by then.
constexpr char kSentAt[] = "signal sent at ";
constexpr char kServedMidWrite[] = "served mid-write";
constexpr char kServedAfter[] = "served after the write";
// How often a copy looks whether its text was written whole with no signal sent.
constexpr int kUnsentPollMs = 50;

bool terminationSent = false;

void sendTermination()
{
    terminationSent = true;
    QElapsedTimer now;
    now.start();
    std::fprintf(stderr, "%s%lld\n", kSentAt, static_cast<long long>(now.msecsSinceReference()));
    ::kill(::getpid(), SIGTERM);
}

// In a started copy: serves SIGTERM as the program does, saying whether the text was whole, and
// ends as the program ends, leaving what is let go of from then on to the system; ends by itself
// once the whole text is written with no signal sent.
int runUntilTerminated(const std::function<bool()>& written)
{
    pm::TerminationSignal termination;
    QObject::connect(&termination, &pm::TerminationSignal::received, qApp, [&written] {
        std::fprintf(stderr, "%s\n", written() ? kServedAfter : kServedMidWrite);
        QCoreApplication::quit();
    });
    QTimer unsent;
    QObject::connect(&unsent, &QTimer::timeout, qApp, [&written] {
        if (!terminationSent && written())
            QCoreApplication::quit();
    });
    unsent.start(kUnsentPollMs);
    const int status = QCoreApplication::exec();
    pm::BackgroundRelease::keepUntilExit();
    return status;
}

// In a started copy: the answer opened, and SIGTERM sent once the view's first slice from the
// background is shown, or `waitMs` later, while the rest is known to be still on its way.
int terminateAnswerHere(AnswerKind kind, int waitMs)
{
    AnswerWindow shown(kind);
    shown.open();
    pm::bench::turnUntil([&] { return shown.view() != nullptr; });
    pm::MarkdownView* view = shown.view();
    QObject::connect(view, &pm::MarkdownView::rowsAdded, view, [view, waitMs] {
        static bool first = true;
        if (std::exchange(first, false))
            QTimer::singleShot(waitMs, view, sendTermination);
    });
    // Empty and complete until the answer, read in the background, comes.
    return runUntilTerminated([view] { return view->isComplete() && view->rowCount() > 0; });
}

// What the transcript view logs once a slice of a text has written its first rows and left more
// to write.
constexpr char kWritesOn[] = "has more rows to write";

// Whether the whole transcript, not its preview, has come to the view.
std::function<bool()> wholeTranscriptCame;

// Sends SIGTERM from within the transcript view's first slice of the whole transcript that leaves
// rows to write: the view's log is the only word of it, said before any later slice.
void terminateWhenWritesOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg && !terminationSent && message.contains(QLatin1String(kWritesOn))
        && wholeTranscriptCame())
        sendTermination();
    Q_UNUSED(context);
}

// In a started copy: the transcript opened as in opening(), and SIGTERM sent while the view
// writes the whole of it.
int terminateTranscriptHere(Kind kind)
{
    const QString folder = recordingsFolder();
    const QString base = keptRecording(folder, kind);
    Window window(folder);
    window.controller->show();
    pm::bench::turnUntil([&] { return window.controller->library().items().size() >= std::size(kKinds); });
    wholeTranscriptCame = [&window] {
        const auto* detail = window.controller->window()->findChild<pm::RecordingDetailView*>();
        return detail && detail->model().loadCount() > 0;
    };
    QLoggingCategory::setFilterRules(QStringLiteral("parleyminder.app.transcriptview.debug=true"));
    qInstallMessageHandler(terminateWhenWritesOn);
    window.controller->navigation().setSelection(pm::MainWindowSelection::recording(base + QStringLiteral(".m4a")));
    return runUntilTerminated(
        [&window] { return wholeTranscriptCame() && window.transcriptView() && window.transcriptView()->isComplete(); });
}

void startCase(QProcess& program, const QString& name, int kind, int waitMs = 0)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kCase),
                       name + u' ' + QString::number(int(kind)) + u' ' + QString::number(waitMs));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {});
}

void answerOpening(benchmark::State& state, AnswerKind kind)
{
    answersFolder();
    for (auto _ : state) {
        QProcess program;
        startCase(program, QStringLiteral("answer-opening"), int(kind));
        if (!program.waitForFinished(kPatienceMs) || program.exitCode() != 0) {
            state.SkipWithError("the started copy failed");
            return;
        }
        const QJsonObject counters = QJsonDocument::fromJson(program.readAllStandardOutput()).object();
        for (auto counter = counters.begin(); counter != counters.end(); ++counter)
            state.counters[counter.key().toStdString()] = counter.value().toDouble();
    }
}

// A started copy sent SIGTERM while it writes a text: the time until it has ended (target ≤ 1 s);
// an error when the signal was never sent, was served after the whole text was written, or
// the copy took longer.
void terminatingCopy(benchmark::State& state, const QString& name, int kind, int waitMs)
{
    for (auto _ : state) {
        QProcess program;
        startCase(program, name, kind, waitMs);
        const bool ended = program.waitForFinished(kPatienceMs);
        QElapsedTimer now;
        now.start();
        const QByteArray said = program.readAllStandardError();
        const qsizetype sent = said.indexOf(kSentAt);
        const qint64 sentAt = sent < 0 ? -1 : said.mid(sent + qsizetype(std::strlen(kSentAt))).split('\n').value(0).toLongLong();
        const qint64 exitMs = now.msecsSinceReference() - sentAt;
        state.counters["exit_after_SIGTERM_ms"] = sent < 0 ? -1.0 : double(exitMs);
        state.counters["exited_normally"] = ended && program.exitStatus() == QProcess::NormalExit
                                                    && program.exitCode() == 0;
        state.counters["signal_served_mid_write"] = said.contains(kServedMidWrite);
        if (!ended)
            program.kill();
        if (sent < 0)
            state.SkipWithError("the signal was never sent: the text was written in one slice");
        else if (!said.contains(kServedMidWrite))
            state.SkipWithError("the signal was served after the whole text was written");
        else if (exitMs > 1000)
            state.SkipWithError("the program took more than a second to end after the signal");
    }
}

void terminating(benchmark::State& state, Kind kind)
{
    recordingsFolder();
    terminatingCopy(state, QStringLiteral("transcript-terminating"), int(kind), 0);
}

void answerTerminating(benchmark::State& state, AnswerKind kind, int waitMs)
{
    answersFolder();
    terminatingCopy(state, QStringLiteral("answer-terminating"), int(kind), waitMs);
}

// The case a started copy of this program runs, if it is one.
std::optional<int> runCaseHere()
{
    const QStringList asked = qEnvironmentVariable(kCase).split(u' ');
    if (asked.size() != 3)
        return std::nullopt;
    const int kind = asked.at(1).toInt();
    if (asked.at(0) == QLatin1String("answer-opening"))
        return openAnswerHere(AnswerKind(kind));
    if (asked.at(0) == QLatin1String("answer-terminating"))
        return terminateAnswerHere(AnswerKind(kind), asked.at(2).toInt());
    if (asked.at(0) == QLatin1String("transcript-terminating"))
        return terminateTranscriptHere(Kind(kind));
    return std::nullopt;
}

BENCHMARK_CAPTURE(opening, huge_200MB, Kind::huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(opening, huge_1GB, Kind::gigabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(opening, one_10MB_line, Kind::longLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(opening, speakers_100000, Kind::speakers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(finding, huge_1GB, Kind::gigabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, huge_200MB, Kind::huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, huge_1GB, Kind::gigabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, one_10MB_line, Kind::longLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(terminating, speakers_100000, Kind::speakers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(answerOpening, answer_50MB, AnswerKind::huge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(answerOpening, answer_nested_100000, AnswerKind::nested)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(answerTerminating, answer_50MB, AnswerKind::huge, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(answerTerminating, answer_50MB_2s_into_the_write, AnswerKind::huge, 2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(answerTerminating, answer_nested_100000, AnswerKind::nested, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kCase)) {
        QApplication app(argc, argv);
        pm::MainQueue::markMainThread();
        return runCaseHere().value_or(1);
    }
    pm::bench::runBenchmarks<QApplication>(argc, argv);
}
