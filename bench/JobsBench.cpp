// The app model's jobs as the main thread feels them: 4 transcriptions and 8 analyses at once
// on engines that report every 10 ms for a second; targets: the main thread's longest stall
// at most 16 ms and its CPU at most 5 % of one core. And the states following a renamed
// recording among 10,000: target at most 10 ms.

#include "Analysis/AnalysisPrompt.h"
#include "Analysis/TextEngine.h"
#include "App/AppModel.h"
#include "AudioSystem/AudioHardware.h"
#include "Foundation/Cancellation.h"
#include "Foundation/Clock.h"
#include "Foundation/MainQueue.h"
#include "Models/MemorySecrets.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "Transcription/SpeechEngine.h"
#include "Transcription/SyntheticRecording.h"

#include "BenchTiming.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Used twice in jobs(): this many recordings without a transcript are transcribed, and as many
// others that have one are analysed with two prompts each, so 4 gives 4 transcriptions and 4 × 2 =
// 8 analyses. The text main() prints spells out 4 and 8 and has to change along with it.
constexpr int kRecordings = 4;
constexpr int kReports = 100;  // one every 10 ms: a second of work per job
constexpr int kStates = 10000;

// The benchmarks add to these and main() prints their medians once the runs are over: stalls in
// milliseconds, CPU in percent of one core, moves in milliseconds.
pm::bench::Runs g_stalls;
pm::bench::Runs g_cpu;
pm::bench::Runs g_moves;

// Reports a new status every 10 ms, then hears two words.
class PacedSpeechEngine : public pm::SpeechEngine {
public:
    pm::SpeechLimits limits() const override
    {
        pm::SpeechLimits limits;
        limits.longestAnnotatedSlice = 1800;
        limits.longestPlainSlice = 1800;
        limits.automaticSlice = 600;
        limits.audioFormat = pm::SliceFormat::flacMono16k;
        limits.wordTimestamps = true;
        return limits;
    }

    // Blocks its caller for at least 100 × 10 ms = 1 s, so if it ran on the main thread the ticks
    // in jobs() would show a stall of that length. The audio and the options play no part in the
    // answer.
    pm::SliceTranscription transcribe(const QString&, const QString&, const pm::TranscriptionOptions&,
                                      const pm::SpeechReport& report) override
    {
        for (int i = 0; i < kReports; ++i) {
            // Alternates (0 transcribing, 1 uploading, 2 transcribing) so that no report repeats
            // the one before it and each is a real change of status.
            report.status(i % 2 ? pm::SpeechStatus::uploading() : pm::SpeechStatus::transcribing());
            pm::Clock::system().sleep(0.01);
        }
        pm::SliceTranscription answer;
        answer.text = QStringLiteral("Hello there");
        answer.words = {{QStringLiteral("Hello"), std::nullopt, 0.2, 0.5}, {QStringLiteral("there"), std::nullopt, 0.6, 0.9}};
        return answer;
    }
};

// Writes for a second, looking at its task every 10 ms.
class PacedTextEngine : public pm::TextEngine {
public:
    // The request is ignored: each analysis takes the same second and ends with the same text,
    // whatever its prompt or transcript.
    pm::TextResult generate(const pm::TextRequest&) override
    {
        for (int i = 0; i < kReports; ++i)
            pm::Clock::system().sleep(0.01);
        pm::TextResult result;
        result.text = QStringLiteral("They said hello.");
        return result;
    }
};

// An app model on paced engines, with its settings, credentials and states held apart from the
// user's. Both benchmarks build one; filesMoved() also writes to the states directly and reads
// them back through the model.
struct Model {
    Model()
    {
        pm::AppModel::Services services;
        // The UUID gives each Model a settings suite of its own, so choices made in one are not
        // found by the next.
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-jobs-") + QUuid::createUuid().toString());
        services.hardware = &hardware;
        services.jobs.credentials = pm::CredentialStore{
            std::make_shared<pm::MemorySecrets>(QHash<pm::Credential, QString>{
                {pm::Credential::openRouter, QStringLiteral("or")}, {pm::Credential::anthropic, QStringLiteral("an")}}),
            {}};
        // Both factories disregard the route and model they are handed, so the models chosen below
        // decide which credentials apply but never which engine runs.
        services.jobs.speechEngine = [](const pm::EngineFactory&, const pm::ModelChoice&) {
            return std::make_unique<PacedSpeechEngine>();
        };
        services.jobs.textEngine = [](const pm::EngineFactory&, const pm::ModelChoice&) {
            return std::make_unique<PacedTextEngine>();
        };
        model = std::make_unique<pm::AppModel>(std::move(services), states);
        model->settings().setTranscriptionModel({pm::Route::openRouter, QStringLiteral("openai/whisper-large-v3")});
        model->settings().setPromptModel({pm::Route::anthropic, QStringLiteral("claude-sonnet-4-5")});
        // Keeps the load at the eight analyses that jobs() starts itself; analyses that followed
        // the transcriptions would add to it.
        model->settings().setAutoAnalyze(false);
    }

    // The order of these members matters: the hardware is built on the graph, and the model gets
    // the hardware's address and the states. Members are destroyed in reverse, so the model goes
    // first, while what it was given still exists.
    pm::AudioGraph graph;
    pm::AudioHardware hardware{graph, {}};
    pm::PublishedStates states;
    std::unique_ptr<pm::AppModel> model;
};

// Whatever kind isn't running counts as ended, not just done. The wait in jobs() therefore also
// ends when a job stops without a result, and the check after it looks for transcriptions that
// did.
bool anyRunning(const pm::AppModel& model)
{
    for (const auto& state : model.transcriptions())
        if (state.kind == pm::AppModel::TranscriptionState::Kind::running)
            return true;
    for (const auto& state : model.analyses())
        if (state.kind == pm::AppModel::AnalysisState::Kind::running)
            return true;
    return false;
}

// Prepares the files once, then in each iteration starts the twelve jobs together and lets the
// main thread's event loop run until none is running. The argument picks what is measured: 1 ticks
// and records the longest stall, 0 records the CPU.
void jobs(benchmark::State& state)
{
    QTemporaryDir folder;
    QStringList calls;
    QStringList answered;
    for (int i = 0; i < kRecordings; ++i) {
        // The index becomes the last digit of the minute: 10.30, 10.31, 10.32, 10.33. From the
        // eleventh recording on the minute would have three digits.
        calls.append(folder.filePath(QStringLiteral("2025-03-04 10.3%1 Call.m4a").arg(i)));
        pm::SyntheticRecording::writeRecording(calls.last(), 2, 48000, 1, {{0.5, 0}});
        // Only a path: no audio is written for these, just the transcript next to it that the
        // analysis works from. The hour 11 keeps them apart from the recordings to transcribe.
        answered.append(folder.filePath(QStringLiteral("2025-03-04 11.3%1 Call.m4a").arg(i)));
        QFile transcript(folder.filePath(QStringLiteral("2025-03-04 11.3%1 Call.txt").arg(i)));
        transcript.open(QIODevice::WriteOnly);
        transcript.write("2025-03-04 11.30 Call\nTranscribed with Whisper · 4 March 2025\n\n"
                         "[00:00:01] Speaker 1: Hello everyone.\n");
    }
    const QList<pm::AnalysisPrompt> prompts = pm::AnalysisPrompt::defaults().mid(0, 2);
    // Declared after the folder, so it is destroyed before it, while the files its jobs use are
    // still there.
    Model model;

    // The ticks that find the stalls cost the main thread CPU of their own: the CPU is measured
    // in runs without them.
    const bool ticking = state.range(0) == 1;
    for (auto _ : state) {
        // A tick every 2 ms: the longest gap between ticks, less the 2 ms, is the longest stall.
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticks;
        // Qt's default coarse timer may shift its ticks by a few percent, which would blur the
        // gaps being measured.
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QEventLoop allEnded;
        // Runs on each change of a job's state. A quit() before exec() has no effect, so signals
        // sent while the jobs are still being started don't cut the wait short.
        const auto quitWhenEnded = [&] {
            if (!anyRunning(*model.model))
                allEnded.quit();
        };
        // With the loop as context, both connections end when it is destroyed at the end of the
        // iteration. Otherwise the model, which lives on, would call a lambda that refers to
        // locals that are gone.
        QObject::connect(model.model.get(), &pm::AppModel::transcriptionChanged, &allEnded, quitWhenEnded);
        QObject::connect(model.model.get(), &pm::AppModel::analysisChanged, &allEnded, quitWhenEnded);
        const double cpuStart = pm::bench::threadCPUSeconds();
        QElapsedTimer wall;
        wall.start();
        // Started before the jobs are, because no tick can fire until exec() runs: the first gap
        // thus includes the time the calls to transcribe() and analyze() hold the main thread.
        sinceTick.start();
        if (ticking)
            ticks.start(2);
        for (const QString& call : calls)
            model.model->transcribe(call);
        for (const QString& recording : answered)
            for (const pm::AnalysisPrompt& prompt : prompts)
                model.model->analyze(recording, prompt);
        allEnded.exec();
        ticks.stop();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        // The gap is in nanoseconds: 18,000,000 / 1e6 − 2 is a stall of 16 ms, just on target. In
        // the other mode, 0.05 s of CPU over one second of wall time gives 5 %.
        if (ticking)
            g_stalls.add(double(longest) / 1e6 - 2);
        else
            g_cpu.add((pm::bench::threadCPUSeconds() - cpuStart) / seconds * 100);
        for (const QString& call : calls)
            if (model.model->transcriptions().value(call).kind != pm::AppModel::TranscriptionState::Kind::done)
                state.SkipWithError("a transcription didn't finish");
        // The next answers find no earlier one to set aside.
        for (const QString& answer : QDir(folder.path()).entryList({QStringLiteral("* - *.md")}))
            QFile::remove(folder.filePath(answer));
    }
}

// Fills the model's states with 10,000 transcriptions and 10,000 analyses, then times how long it
// takes them to follow one renamed recording. The files don't exist; only paths are involved.
void filesMoved(benchmark::State& state)
{
    Model model;
    pm::AppModel::TranscriptionState done;
    done.kind = pm::AppModel::TranscriptionState::Kind::done;
    const QUuid summary = pm::AnalysisPrompt::defaults().first().id;
    for (int i = 0; i < kStates; ++i) {
        const QString base = QStringLiteral("/r/Call %1").arg(i);
        done.url = base + QStringLiteral(".txt");
        model.states.transcriptions.setTranscription(base + QStringLiteral(".m4a"), done);
        pm::AppModel::AnalysisState answer;
        answer.kind = pm::AppModel::AnalysisState::Kind::done;
        answer.url = base + QStringLiteral(" - Summary.md");
        // An analysis is keyed by recording and prompt, and also holds the path of its answer, so
        // a rename has to change both the key and the url.
        model.states.analyses.setAnalysis({base + QStringLiteral(".m4a"), summary}, answer);
    }
    // One recording's three files: the first path is the key of its states, the second the
    // transcription's url, the third the analysis's url.
    const QList<pm::RecordingFiles::Move> rename = {{"/r/Call 7.m4a", "/r/Renamed.m4a"},
                                                     {"/r/Call 7.txt", "/r/Renamed.txt"},
                                                     {"/r/Call 7 - Summary.md", "/r/Renamed - Summary.md"}};
    QList<pm::RecordingFiles::Move> back;
    for (const auto& move : rename)
        back.append(move.reversed());
    // Tells which way the next move goes. Going forth and back gives each iteration a recording to
    // find; repeating the same rename would match nothing after the first.
    bool renamed = false;
    for (auto _ : state) {
        g_moves.add(pm::bench::seconds([&] { model.model->filesMoved(renamed ? back : rename); }) * 1e3);
        renamed = !renamed;
    }
    // The flag has flipped after each move, so it names where the recording should be now: after
    // 40 iterations back at Call 7, after an odd number at Renamed.
    if (!model.model->transcriptions().contains(renamed ? "/r/Renamed.m4a" : "/r/Call 7.m4a"))
        state.SkipWithError("the states didn't follow");
}

} // namespace

// 0: the main thread's CPU; 1: its longest stall.
BENCHMARK(jobs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(filesMoved)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

int main(int argc, char** argv)
{
    // Settings, logs and working folders of the run go to a folder of its own.
    QTemporaryDir home;
    // Set before runBenchmarks() so that whatever looks these up during the run finds them. Each
    // gets a folder named after the variable itself, and all go when main() returns.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toUtf8() + '/' + variable);
    pm::bench::runBenchmarks(argc, argv);
    // The targets are printed for comparison only: the exit code is 0 whatever the figures.
    std::printf("4 transcriptions and 8 analyses: longest main-thread stall %.1f ms (target 16), main-thread CPU "
                "%.1f %% of a core (target 5)\n",
                g_stalls.median(), g_cpu.median());
    std::printf("filesMoved over %d transcription and %d analysis states: %.2f ms (target 10)\n", kStates, kStates,
                g_moves.median());
    return 0;
}
