// The recording road of the app model. Stop to saved for a 10-minute recording (stereo system
// audio and mono microphone CAF tracks at 48 kHz) against `ffmpeg -i system.caf -i
// microphone.caf -filter_complex amix=inputs=2:normalize=0,alimiter=level=0 -c:a aac -ar 48000
// out.m4a` on the same tracks in the same run (target: at most 1.2 times as long). And, under
// scripts/pipewire-harness.sh, the CPU time of the whole program while the road records 60 s of
// the test microphone and a player (target: at most 5 % of one core).

#include "App/RecordingRoad.h"
#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/Permissions.h"
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "Foundation/MainQueue.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;
using Kind = pm::AppModel::RecorderState::Kind;

// Frames and seconds multiply to 48000 * 600 = 28,800,000 frames for a whole track.
constexpr qint64 kRate = 48000;
constexpr qint64 kTenMinutes = 10 * 60;

std::vector<double> g_roadSeconds;
std::vector<double> g_ffmpegSeconds;
// A fraction of one core, so 0.05 is five per cent. The negative start value means not measured:
// it stays when the benchmark is filtered out or gives up early, and main() then prints no line
// for it.
double g_cpuShare = -1;

QString benchFolder() { return pm::bench::folder("recording-road"); }

// Waits by running an event loop of its own, so timers and queued calls on this thread go on
// meanwhile. A plain sleep would hold up whatever the road has to do on the main thread.
void spin(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition before the deadline: one that already holds returns true without a turn of
// the event loop, and one that comes true during the last turn still counts. A change is noticed
// up to about 5 ms late, which is little against the seconds measured with it.
bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        spin(5ms);
    }
    return true;
}

double ownCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A model and its road over a graph of the caller's; the settings in a suite of their own.
struct Road {
    // The model comes first because the road takes a reference to it; the model's recorder
    // callback closes the circle by reading `road` only when called, and gives null until the road
    // exists. It holds `this`, so a Road must stay where it was built.
    explicit Road(pm::AudioHardware& hardware, pm::RecordingRoad::Services services)
    {
        pm::AppModel::Services modelServices;
        // A new suite name for each Road, so that no settings of an earlier run or of the other
        // benchmark come in.
        modelServices.defaults = pm::UserDefaults::suite(QStringLiteral("bench-recording-road-")
                                                         + QUuid::createUuid().toString(QUuid::WithoutBraces));
        modelServices.hardware = &hardware;
        modelServices.recorder = [this] { return road.get(); };
        model = std::make_unique<pm::AppModel>(std::move(modelServices), states);
        services.hardware = &hardware;
        services.sessionsDirectory = [] { return benchFolder() + QStringLiteral("/Sessions"); };
        road = std::make_unique<pm::RecordingRoad>(*model, states.recorder, services);
        model->settings().setOutputFolder(benchFolder() + QStringLiteral("/Recordings"));
        // Only recording and saving are measured; a transcription afterwards would add work of its
        // own.
        model->settings().setAutoTranscribe(false);
    }

    // The wait ends at the first state other than starting, and the second test tells recording
    // from a failure. A state that is neither of the two when startRecording() returns therefore
    // counts as failed at once, without the ten seconds.
    bool start()
    {
        road->startRecording(std::nullopt);
        return spinUntil([this] { return model->state().kind != Kind::starting; }, 10s)
            && model->state().kind == Kind::recording;
    }

    // Works like start(): any state but saving ends the wait, and only saved is a success. On
    // failure the model's state is left as it is, so the caller can report its message.
    bool stop()
    {
        road->stopRecording();
        return spinUntil([this] { return model->state().kind != Kind::saving; }, 600s)
            && model->state().kind == Kind::saved;
    }

    // The order matters: members are destroyed from the last to the first, so the road goes before
    // the model it refers to, and the model before the states.
    pm::PublishedStates states;
    std::unique_ptr<pm::AppModel> model;
    std::unique_ptr<pm::RecordingRoad> road;
};

// Fills in by hand the summary a track needs for the export. The frame count must match the ten
// minutes of the prepared files; the peak is a fixed figure, not measured from the samples.
pm::RecordedTrack recorded(pm::RecordedTrack::Kind kind, const QString& url)
{
    pm::RecordedTrack track;
    track.kind = kind;
    track.summary.url = url;
    track.summary.frameCount = kRate * kTenMinutes;
    track.summary.sampleRate = double(kRate);
    track.summary.peak = 0.25f;
    return track;
}

// The session records nothing itself: its working folder gets the prepared tracks before the
// stop, and the export takes them from there. ffmpeg and the road take turns.
void BM_StopToSavedVersusFFmpeg(benchmark::State& state)
{
    const QString system = pm::bench::keptCallTrack(benchFolder() + QStringLiteral("/system.caf"), 2, kTenMinutes, 440, 7);
    const QString microphone =
        pm::bench::keptCallTrack(benchFolder() + QStringLiteral("/microphone.caf"), 1, kTenMinutes, 1000, 5);
    const QString theirs = benchFolder() + QStringLiteral("/ffmpeg.m4a");
    pm::AudioGraph graph;
    pm::AudioHardware hardware(graph, {});
    // Filled anew in each round, since the working folder is known only after the start. The
    // export callback holds a reference to it, so it is declared before the road and outlives it.
    QList<pm::RecordedTrack> prepared;
    pm::RecordingRoad::Services services;
    services.startSession = [](pm::RecordingSession&, const std::optional<pm::AudioDevice>&,
                               const pm::SystemAudioTap::Target&) {};
    // Swaps the session's own list of tracks for the prepared ones and hands everything else on
    // unchanged, so the time measured is that of the real exporter.
    services.exportRecording = [&prepared](const QList<pm::RecordedTrack>&, const QString& workingDirectory,
                                           const QString& folder, const QString& baseName, bool keep,
                                           const std::optional<pm::RecordingIdentity>& identity,
                                           const QList<pm::CalendarEvent::Attendee>& attendees) {
        return pm::RecordingExporter::exportRecording(prepared, workingDirectory, folder, baseName, keep, identity,
                                                      attendees);
    };
    Road road(hardware, std::move(services));
    for (auto _ : state) {
        QFile::remove(theirs);
        // Includes the start of the ffmpeg process. A result other than 0 also covers a program
        // that could not be started or crashed.
        g_ffmpegSeconds.push_back(pm::bench::seconds([&] {
            const QStringList arguments = {
                QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                QStringLiteral("-i"), system, QStringLiteral("-i"), microphone, QStringLiteral("-filter_complex"),
                QStringLiteral("amix=inputs=2:normalize=0,alimiter=level=0"), QStringLiteral("-c:a"),
                QStringLiteral("aac"), QStringLiteral("-ar"), QStringLiteral("48000"), theirs};
            if (QProcess::execute(QStringLiteral("ffmpeg"), arguments) != 0)
                state.SkipWithError("ffmpeg failed");
        }));
        if (!road.start()) {
            // SkipWithError() only marks the run as failed; the return is what leaves the loop.
            state.SkipWithError("the road did not start");
            return;
        }
        // The copies are made before the clock starts, and the export works on them, so the source
        // tracks stay in place for the next round.
        const QDir working(road.road->session()->directory());
        QFile::copy(system, working.filePath(QStringLiteral("system.caf")));
        QFile::copy(microphone, working.filePath(QStringLiteral("microphone.caf")));
        prepared = {recorded(pm::RecordedTrack::Kind::systemAudio, working.filePath(QStringLiteral("system.caf"))),
                    recorded(pm::RecordedTrack::Kind::microphone, working.filePath(QStringLiteral("microphone.caf")))};
        bool saved = false;
        g_roadSeconds.push_back(pm::bench::seconds([&] { saved = road.stop(); }));
        if (!saved) {
            state.SkipWithError(road.model->state().message.toUtf8().constData());
            return;
        }
        // The saved file is removed outside the measured time, so that rounds don't pile up
        // recordings.
        QFile::remove(road.model->state().url);
    }
    QFile::remove(theirs);
    state.counters["road_s"] = pm::bench::median(g_roadSeconds);
    state.counters["ffmpeg_s"] = pm::bench::median(g_ffmpegSeconds);
    state.counters["ratio"] = pm::bench::median(g_roadSeconds) / pm::bench::median(g_ffmpegSeconds);
}

// Wall time, because much of the work happens in another process or may run on other threads. The
// fixed count keeps the library from repeating the body to find one.
BENCHMARK(BM_StopToSavedVersusFFmpeg)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

// The caller's expression gets the rate and a length of 70 s added. The tones must outlast the
// recording: 0.5 s and 1 s of waiting plus 60 s measured make 61.5 s, which leaves 8.5 s for the
// road to start.
bool makeTone(const QString& path, const QString& expression)
{
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"), expression + QStringLiteral(":s=48000:d=70"),
                              path})
        == 0;
}

// A helper program for the length of the run, stopped by its own pid.
class Program {
public:
    explicit Program(const QStringList& arguments)
    {
        m_process.start(QStringLiteral("pw-play"), arguments);
        m_process.waitForStarted();
    }
    // Waits after the kill so that the process has ended before its QProcess goes; the limit keeps
    // a stuck one from blocking the run for more than five seconds.
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

void BM_CPUWhileRecordingAMinute(benchmark::State& state)
{
    if (qEnvironmentVariable("PM_PIPEWIRE_HARNESS") != QLatin1String("1")) {
        state.SkipWithError("run it under scripts/pipewire-harness.sh");
        return;
    }
    const QString microphoneTone = benchFolder() + QStringLiteral("/microphone.wav");
    const QString systemTone = benchFolder() + QStringLiteral("/system.wav");
    // In aevalsrc a bar separates channels: one expression gives the mono microphone tone, two
    // give the stereo system tone.
    if (!makeTone(microphoneTone, QStringLiteral("aevalsrc=0.5*sin(2*PI*1000*t)"))
        || !makeTone(systemTone, QStringLiteral("aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t)"))) {
        state.SkipWithError("ffmpeg made no tones");
        return;
    }
    const QString microphoneName = qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE");
    pm::AudioGraph graph;
    // Unlike the export benchmark, this one needs the live graph: the permission callbacks and the
    // device lookup below read from it.
    graph.start();
    pm::AudioHardware hardware(graph, {});
    pm::RecordingRoad::Services services;
    services.requestMicrophone = [&graph] { return pm::Permissions::requestMicrophone(graph); };
    services.microphoneAuthorized = [&graph] {
        return pm::Permissions::microphone(graph) == pm::Permissions::Status::authorized;
    };
    Road road(hardware, std::move(services));
    road.model->settings().setMicrophone(microphoneName);
    // Devices become known while the event loop runs, so the microphone is waited for rather than
    // looked up once.
    if (!spinUntil([&] { return pm::AudioDevices::device(microphoneName, hardware).has_value(); }, 10s)) {
        state.SkipWithError("no test microphone");
        return;
    }
    for (auto _ : state) {
        // Target 0 keeps pw-play from being linked to an output by itself; pw-link then joins it
        // to the test microphone. The pause between gives the node time to appear, as there is
        // nothing to link before that.
        Program feed({QStringLiteral("--target"), QStringLiteral("0"), QStringLiteral("-P"),
                      QStringLiteral("{ node.name=pm-mic-feed media.class=Stream/Output/Audio/Feed }"), microphoneTone});
        spin(500ms);
        QProcess::execute(QStringLiteral("pw-link"),
                          {QStringLiteral("pm-mic-feed:output_MONO"), microphoneName + QStringLiteral(":input_MONO")});
        Program player({systemTone});
        spin(1s);
        if (!road.start()) {
            state.SkipWithError("the road did not start");
            return;
        }
        // Read only once the road is recording, and again before the stop, so starting and
        // exporting stay out of the share. The wall time is measured too, since the wait may run
        // slightly over: 2.4 s of CPU in 60 s gives 0.04, printed as 4 %.
        const double before = ownCPUSeconds();
        const auto start = std::chrono::steady_clock::now();
        spin(60s);
        const double used = ownCPUSeconds() - before;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_cpuShare = used / wall;
        if (!road.stop())
            state.SkipWithError("the recording was not saved");
        QFile::remove(road.model->state().url);
    }
    state.counters["cpu_share"] = g_cpuShare;
}

BENCHMARK(BM_CPUWhileRecordingAMinute)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    // Both lists stay empty when a filter leaves the benchmark out, and there is no median to
    // print then.
    if (!g_roadSeconds.empty() && !g_ffmpegSeconds.empty())
        std::printf("stop to saved: %.2f s, ffmpeg %.2f s, ratio %.2f (target at most 1.2)\n",
                    pm::bench::median(g_roadSeconds), pm::bench::median(g_ffmpegSeconds),
                    pm::bench::median(g_roadSeconds) / pm::bench::median(g_ffmpegSeconds));
    if (g_cpuShare >= 0)
        std::printf("the whole program while recording: %.2f %% of one core (target at most 5 %%)\n",
                    100 * g_cpuShare);
    return 0;
}
