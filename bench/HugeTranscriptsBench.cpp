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
// Select All and Copy of the 50 MB answer, ten times: the longest turn (target ≤ 50 ms) and the
// time until the clipboard holds both forms. Moving from the 1 GB transcript to a small recording
// and back, ten times: the longest turn each way (target ≤ 50 ms). And the built program itself,
// over folders of its own, reopening the 1 GB transcript at launch: SIGTERM at 30 moments of
// its read (the program says how far it has read in a debug category off by default), the time
// until it has ended (target ≤ 1 s) and its status (0).
// Each case runs in a process of its own (this program started again for the one case), so
// that one case's memory and heap don't carry into the next. Each longest turn comes with when
// it ended, in milliseconds since the case began to measure.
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
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Frame/MainWindowController.h"
#include "MainWindow/Frame/MainWindowFrame.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/MainWindowSelection.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/Frame/RecordingDetailPart.h"
#include "MainWindow/RecordingPage/RecordingDetailView.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "ProgramCopy.h"
#include "QtBenchMain.h"
#include "Transcription/Transcript.h"
#include "UI/Pasteboard.h"
#include "ResidentMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <algorithm>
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

// A recording of a few lines, which the window moves to from a huge one.
constexpr int kSmallLines = 40;
QString smallRecording(const QString& folder)
{
    const QString base = folder + QStringLiteral("/2026-03-04 09.00 Small");
    if (!QFile::exists(base + QStringLiteral(".complete"))) {
        pm::Transcript text;
        for (int line = 0; line < kSmallLines; ++line)
            text.segments.append({double(line) * 4, QStringLiteral("Speaker %1").arg(line % 2 + 1),
                                  QStringLiteral("A short line of a short call.")});
        QFile transcript(base + QStringLiteral(".txt"));
        transcript.open(QIODevice::WriteOnly);
        transcript.write(text.render().toUtf8());
        QFile(base + QStringLiteral(".m4a")).open(QIODevice::WriteOnly);
        QFile(base + QStringLiteral(".complete")).open(QIODevice::WriteOnly);
    }
    return base;
}

constexpr qsizetype kRecordings = qsizetype(std::size(kKinds)) + 1;

// The kept folder with every recording, which every opening waits to see listed.
QString recordingsFolder()
{
    const QString folder = pm::bench::folder("HugeTranscripts") + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    for (const Kind kind : kKinds)
        keptRecording(folder, kind);
    smallRecording(folder);
    return folder;
}

struct Window {
    explicit Window(const QString& folder)
    {
        pm::AppModel::Services services;
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-huge-transcripts"));
        services.hardware = &hardware;
        model = std::make_unique<pm::AppModel>(std::move(services), states);
        model->settings().setOutputFolder(folder);
        pm::MainWindowController::Services windowServices = pm::MainWindowController::Services::standard(*model);
        windowDefaults = pm::UserDefaults::suite(QStringLiteral("bench-huge-transcripts-standard"));
        // Each opening starts from no remembered recording, as the window would reopen it.
        windowDefaults->removeAll();
        windowServices.defaults = windowDefaults.get();
        windowServices.record = [](const pm::ActivityEntry&) {};
        windowServices.parts = [this](pm::MainWindowController& made) {
            pm::MainWindowView::Parts parts;
            parts.detail = pm::RecordingDetailPart::make(*model, windows, made);
            return parts;
        };
        controller = std::make_unique<pm::MainWindowController>(*model, analyses, std::move(windowServices));
    }

    pm::RecordingTranscriptView* transcriptView() const
    {
        return controller->window()->findChild<pm::RecordingTranscriptView*>();
    }

    std::shared_ptr<pm::UserDefaults> windowDefaults;
    pm::AudioGraph graph;
    pm::AudioHardware hardware{graph, {}};
    pm::PublishedStates states;
    std::unique_ptr<pm::AppModel> model;
    pm::AnalysisStates analyses;
    pm::AppWindows windows;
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
        pm::bench::turnUntil([&] { return window.controller->library().items().size() >= kRecordings; });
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
        pm::bench::turnUntil([&] { return window.controller->library().items().size() >= kRecordings; });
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
    pm::bench::turnUntil([&] { return window.controller->library().items().size() >= kRecordings; });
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

// Whether the detail pane shows the whole of the recording's transcript, not a preview.
// The detail pane and how many loads it had ended.
struct Loads {
    const pm::RecordingDetailView* detail = nullptr;
    int count = 0;
};

Loads loadsOf(const Window& window)
{
    const auto* detail = window.controller->window()->findChild<pm::RecordingDetailView*>();
    return {detail, detail ? detail->model().loadCount() : 0};
}

// A load ended since `before` (in a pane made since, or in the same one), and the view shows the
// whole of the small transcript, or of a huge one.
bool showsWhole(const Window& window, bool small, const Loads& before)
{
    const Loads now = loadsOf(window);
    const pm::RecordingTranscriptView* view = window.transcriptView();
    return now.detail && now.count > (now.detail == before.detail ? before.count : 0) && view && view->isVisible()
        && view->isComplete() && (view->segmentCount() == kSmallLines) == small;
}

// The longest turn of several probes, and when it ended since the case began to measure.
// Also on the monotonic clock, to find the turn in a profile (perf record -k CLOCK_MONOTONIC).
struct Longest {
    qint64 ms = 0;
    qint64 endedAtMs = 0;
    qint64 endedMonotonicMs = 0;

    void take(const pm::bench::TurnProbe& probe, qint64 probeBegan)
    {
        if (probe.longestMs() > ms) {
            ms = probe.longestMs();
            endedAtMs = probeBegan + probe.longestEndedMs();
            endedMonotonicMs = probe.longestEndedMonotonicMs();
        }
    }
};

// The 1 GB transcript shown whole, then the small recording and back, ten times: the longest
// turn each way (target ≤ 50 ms), with when it ended.
void switching(benchmark::State& state)
{
    const QString folder = recordingsFolder();
    const QString huge = keptRecording(folder, Kind::gigabyte);
    const QString small = smallRecording(folder);
    constexpr int kTimes = 10;
    for (auto _ : state) {
        Window window(folder);
        window.controller->show();
        pm::bench::turnUntil([&] { return window.controller->library().items().size() >= kRecordings; });
        const auto show = [&](const QString& base) {
            const Loads before = loadsOf(window);
            window.controller->navigation().setSelection(pm::MainWindowSelection::recording(base + QStringLiteral(".m4a")));
            pm::bench::turnUntil([&] { return showsWhole(window, base == small, before); });
        };
        show(huge);
        Longest leaving;
        Longest back;
        QElapsedTimer since;
        since.start();
        for (int time = 0; time < kTimes; ++time) {
            for (const bool toSmall : {true, false}) {
                const qint64 began = since.elapsed();
                pm::bench::TurnProbe probe;
                show(toSmall ? small : huge);
                (toSmall ? leaving : back).take(probe, began);
            }
        }
        state.counters["longest_turn_leaving_ms"] = double(leaving.ms);
        state.counters["longest_turn_leaving_ended_at_ms"] = double(leaving.endedAtMs);
        state.counters["longest_turn_back_ms"] = double(back.ms);
        state.counters["longest_turn_back_ended_at_ms"] = double(back.endedAtMs);
        // In full: a counter keeps four digits.
        std::fprintf(stderr, "longest turn leaving ended at %lld ms, back at %lld ms on the monotonic clock\n",
                     static_cast<long long>(leaving.endedMonotonicMs), static_cast<long long>(back.endedMonotonicMs));
        state.counters["round_trips"] = kTimes;
    }
}

// The 50 MB answer shown whole, then Select All and Copy by key, ten times: the longest turn
// (target ≤ 50 ms) with when it ended, and the longest wait until the clipboard held both forms.
void answerCopying(benchmark::State& state)
{
    constexpr int kTimes = 10;
    for (auto _ : state) {
        AnswerWindow shown(AnswerKind::huge);
        shown.open();
        pm::bench::turnUntil([&] { return shown.view() && shown.view()->isComplete() && shown.view()->rowCount() > 0; });
        pm::MarkdownView* view = shown.view();
        pm::Pasteboard& clipboard = pm::Pasteboard::general();
        Longest longest;
        qint64 slowestCopy = 0;
        qint64 copiedBytes = 0;
        QElapsedTimer since;
        since.start();
        for (int time = 0; time < kTimes; ++time) {
            clipboard.clear();
            pm::bench::TurnProbe probe;
            const qint64 began = since.elapsed();
            QElapsedTimer clock;
            clock.start();
            for (const Qt::Key key : {Qt::Key_A, Qt::Key_C}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
                QCoreApplication::sendEvent(view, &press);
            }
            pm::bench::turnUntil([&] { return clipboard.types().contains(pm::Pasteboard::kHTML); });
            slowestCopy = std::max(slowestCopy, clock.elapsed());
            copiedBytes = clipboard.data(pm::Pasteboard::kPlainText).size();
            longest.take(probe, began);
        }
        state.counters["longest_turn_ms"] = double(longest.ms);
        state.counters["longest_turn_ended_at_ms"] = double(longest.endedAtMs);
        state.counters["slowest_copy_ms"] = double(slowestCopy);
        state.counters["copied_text_MB"] = double(copiedBytes) / 1e6;
    }
}

// What the program says as it reads a transcript, in its debug category for it.
const QRegularExpression kReadSaid(QStringLiteral(R"(read (\d+) of (\d+) bytes)"));

// The built program over folders of its own, reopening the 1 GB transcript at launch: SIGTERM
// once it has read `moment` thirtieths of it, then the time until it has ended (target ≤ 1 s)
// and its status (0); an error when it never got there or took longer.
void programTerminating(benchmark::State& state)
{
    const int moment = int(state.range(0));
    const QString folder = recordingsFolder();
    const QString huge = keptRecording(folder, Kind::gigabyte);
    for (auto _ : state) {
        pm::bench::Home home(QStringLiteral("parleyminder.mainwindow.transcriptload.debug=true"));
        const QString settings = home.environment().value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Parleyminder");
        QDir().mkpath(settings);
        QFile defaults(settings + QStringLiteral("/com.northwick.parleyminder.json"));
        defaults.open(QIODevice::WriteOnly);
        defaults.write(QJsonDocument(QJsonObject{{QStringLiteral("outputFolder"), folder},
                                                 {QStringLiteral("mainWindowRecording"), huge + QStringLiteral(".m4a")}})
                           .toJson());
        defaults.close();
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), {});
        QByteArray said;
        bool reached = false;
        qint64 readAt = 0;
        const QDeadlineTimer deadline(kPatienceMs);
        while (!reached && program.waitForReadyRead(int(deadline.remainingTime()))) {
            said += program.readAllStandardError();
            const qsizetype lineStart = said.lastIndexOf("read ");
            const QRegularExpressionMatch match = kReadSaid.match(QString::fromUtf8(said.mid(lineStart, 64)));
            if (lineStart >= 0 && match.hasMatch()) {
                readAt = match.captured(1).toLongLong();
                reached = readAt * 30 >= match.captured(2).toLongLong() * moment && readAt > 0;
            }
            said = said.right(4096);
        }
        if (!reached) {
            program.kill();
            program.waitForFinished();
            state.SkipWithError("the program never reached the moment of its read");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(kPatienceMs);
        const qint64 exitMs = clock.elapsed();
        state.counters["exit_after_SIGTERM_ms"] = double(exitMs);
        state.counters["read_MB_at_SIGTERM"] = double(readAt) / 1e6;
        state.counters["status"] = ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
            state.SkipWithError("the program didn't end with status 0");
        else if (exitMs > 1000)
            state.SkipWithError("the program took more than a second to end after the signal");
    }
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
BENCHMARK(switching)->Name("switching/huge_1GB_to_small_and_back")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(answerCopying)->Name("answerCopying/answer_50MB_select_all_copy")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(programTerminating)
    ->Name("programTerminating/huge_1GB_read")
    ->DenseRange(0, 29)
    ->ArgName("thirtieths_read")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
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

namespace {

// Set in the process that runs one case of the benchmark.
constexpr char kOneCase[] = "PM_BENCH_ONE_CASE";

// The name as a pattern that matches it alone: the benchmark's patterns take no escape but
// before a character that means something in them.
QString escaped(const QString& name)
{
    QString pattern;
    for (const QChar c : name) {
        if (QStringLiteral(".[](){}*+?|^$\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

// Runs each case the arguments select in a process of its own, one after another, their output
// passed on; fails when one of them failed.
int runEachCaseAlone(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList passed = app.arguments().mid(1);
    QProcess lister;
    lister.start(app.applicationFilePath(), passed + QStringList{QStringLiteral("--benchmark_list_tests=true")});
    if (!lister.waitForFinished(-1) || lister.exitCode() != 0)
        return 1;
    int status = 0;
    for (const QByteArray& line : lister.readAllStandardOutput().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (name.isEmpty())
            continue;
        QProcess one;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kOneCase), QStringLiteral("1"));
        one.setProcessEnvironment(environment);
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        // The last filter given is the one that holds.
        one.start(app.applicationFilePath(),
                  passed + QStringList{QStringLiteral("--benchmark_filter=^%1$").arg(escaped(name))});
        if (!one.waitForFinished(-1) || one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0)
            status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kCase)) {
        QApplication app(argc, argv);
        pm::MainQueue::markMainThread();
        return runCaseHere().value_or(1);
    }
    const bool lists = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::strncmp(argument, "--benchmark_list_tests", 22) == 0;
    });
    if (!qEnvironmentVariableIsSet(kOneCase) && !lists)
        return runEachCaseAlone(argc, argv);
    pm::bench::runBenchmarks<QApplication>(argc, argv);
}
