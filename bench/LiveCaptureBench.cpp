// A 30-second recording of the microphone (mono) and the system audio (stereo) against two
// pw-record processes capturing the same two sources in the same 30 s: our process's CPU
// time against theirs (from /proc/<pid>/stat). Targets: at most 1.5 times theirs, under 5 %
// of one core, and no ring holding more than 100 ms. Runs under scripts/pipewire-harness.sh.

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "Foundation/MainQueue.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Recording/RecordingSession.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The tones last 40 s and have to outlast this plus the 1.5 s of waiting before it; a longer
// recording needs longer tones in makeTone().
constexpr auto kRecording = 30s;

struct Figures {
    double ours = 0;     // CPU seconds of this process
    double theirs = 0;   // CPU seconds of both pw-record processes
    double wall = 0;
    double mostQueued = 0;
    bool valid = false;
};
Figures g_figures;

// Waits with an event loop running instead of sleeping, so that timers, signals and queued calls
// of the main thread are still handled meanwhile.
void spin(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Covers all threads of this process but not its children, so the helper programs started here
// don't count as ours.
double ownCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of a running process, fields 14 and 15 of its stat line.
double processCPUSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that has ended and been reaped has no stat file and counts as 0, so both readings
    // must be taken while it runs.
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The program name in parentheses may hold spaces, so the split starts after the last ')' and
    // the space behind it. Index 0 is then field 3, which puts fields 14 and 15 at 11 and 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // The kernel counts in clock ticks: at 100 ticks a second, 150 user and 50 system ticks make 2
    // s.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// A helper program for the length of the run, stopped by its own pid.
class Program {
public:
    // Waits for the start so that pid() is valid as soon as the object exists.
    Program(const QString& program, const QStringList& arguments)
    {
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// Writes 40 s of sound. In aevalsrc a '|' separates channels, so one expression gives a mono file
// and two a stereo one. False if ffmpeg can't start, fails or takes over a minute.
bool makeTone(const QString& path, const QString& expression)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            expression + QStringLiteral(":s=48000:d=40"), path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// Plays one tone into the test microphone and another to the system output, lets two pw-record
// processes and a session of ours capture both for the same 30 s, and leaves the figures in
// g_figures for main().
void liveCapture(benchmark::State& state)
{
    if (qEnvironmentVariable("PM_PIPEWIRE_HARNESS") != QLatin1String("1")) {
        state.SkipWithError("run it under scripts/pipewire-harness.sh");
        return;
    }
    QTemporaryDir folder;
    const QString microphoneTone = folder.filePath(QStringLiteral("microphone.wav"));
    const QString systemTone = folder.filePath(QStringLiteral("system.wav"));
    if (!makeTone(microphoneTone, QStringLiteral("aevalsrc=0.5*sin(2*PI*1000*t)"))
        || !makeTone(systemTone, QStringLiteral("aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t)"))) {
        state.SkipWithError("ffmpeg made no tones");
        return;
    }
    const QString microphoneName = qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE");
    const QString sinkName = qEnvironmentVariable("PM_PIPEWIRE_TEST_SINK");
    pm::AudioGraph graph;
    graph.start();
    pm::AudioHardware hardware(graph, {});
    // Gives the graph a second of event loop to learn of the devices; the lookup that follows
    // would otherwise find no microphone.
    spin(1s);
    const std::optional<pm::AudioDevice> microphone = pm::AudioDevices::device(microphoneName, hardware);
    if (!microphone) {
        state.SkipWithError("no test microphone");
        return;
    }

    for (auto _ : state) {
        // Target 0 tells pw-play not to link its stream to anything. The pw-link call below
        // connects it to the microphone's input by hand, using the node name set here.
        Program feed(QStringLiteral("pw-play"),
                     {QStringLiteral("--target"), QStringLiteral("0"), QStringLiteral("-P"),
                      QStringLiteral("{ node.name=pm-mic-feed media.class=Stream/Output/Audio/Feed }"), microphoneTone});
        // The feed's port has to exist before pw-link can connect it.
        spin(500ms);
        QProcess::execute(QStringLiteral("pw-link"),
                          {QStringLiteral("pm-mic-feed:output_MONO"), microphoneName + QStringLiteral(":input_MONO")});
        Program player(QStringLiteral("pw-play"), {systemTone});
        spin(1s);

        Program recordMicrophone(QStringLiteral("pw-record"),
                                 {QStringLiteral("--target"), microphoneName, QStringLiteral("--channels"),
                                  QStringLiteral("1"), folder.filePath(QStringLiteral("theirs-microphone.wav"))});
        // With stream.capture.sink the target is a sink and the stream records what is played to
        // it, which is the same system audio the session captures.
        Program recordSystem(QStringLiteral("pw-record"),
                             {QStringLiteral("--target"), sinkName, QStringLiteral("-P"),
                              QStringLiteral("{ stream.capture.sink=true }"), QStringLiteral("--channels"),
                              QStringLiteral("2"), folder.filePath(QStringLiteral("theirs-system.wav"))});
        // Read after both have started, so that what they spent until now is subtracted later and
        // only the shared span counts.
        const double theirsBefore = processCPUSeconds(recordMicrophone.pid()) + processCPUSeconds(recordSystem.pid());
        const double oursBefore = ownCPUSeconds();
        const auto start = std::chrono::steady_clock::now();
        // Created after the first reading, so setting up the session is part of our CPU time, as
        // is stop(), which comes before the second reading.
        pm::RecordingSession session(folder.filePath(QStringLiteral("Sessions")), QStringLiteral("Bench"), std::nullopt,
                                     hardware);
        session.start(microphone, pm::SystemAudioTap::Target::allExceptSelf());
        spin(kRecording);
        const QList<pm::RecordedTrack> tracks = session.stop();
        g_figures.ours = ownCPUSeconds() - oursBefore;
        // The recorders are still running here: their destructors kill them only at the end of the
        // iteration.
        g_figures.theirs =
            processCPUSeconds(recordMicrophone.pid()) + processCPUSeconds(recordSystem.pid()) - theirsBefore;
        g_figures.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The fullest ring of either track counts: 0.02 s and 0.05 s give 0.05 s.
        for (const pm::RecordedTrack& track : tracks)
            g_figures.mostQueued = std::max(g_figures.mostQueued, track.summary.mostQueuedSeconds);
        // Requires both tracks and no warnings; main() prints no figures otherwise, since a
        // session that recorded less would also have used less CPU.
        g_figures.valid = tracks.size() == 2 && session.warnings().isEmpty();
        if (!g_figures.valid)
            state.SkipWithError("the session did not record both tracks");
    }
}

} // namespace

BENCHMARK(liveCapture)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    if (g_figures.valid) {
        // Share of one core: 0.6 s of CPU in 30 s is 2 %. With several threads busy it could pass
        // 100 %.
        std::printf("our process: %.3f s CPU in %.1f s (%.2f %% of one core; target under 5 %%)\n", g_figures.ours,
                    g_figures.wall, 100 * g_figures.ours / g_figures.wall);
        // Prints 0.00 instead of dividing when no CPU time was counted for pw-record, as can
        // happen with times in whole clock ticks.
        std::printf("two pw-record processes: %.3f s CPU; ratio %.2f (target at most 1.5)\n", g_figures.theirs,
                    g_figures.theirs > 0 ? g_figures.ours / g_figures.theirs : 0.0);
        std::printf("most audio queued in a ring: %.1f ms (target at most 100)\n", g_figures.mostQueued * 1e3);
    }
    return 0;
}
