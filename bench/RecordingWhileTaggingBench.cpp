// The built program records a call while the library tags 20,000 recordings copied in
// (times PM_BENCH_SCALE), under the test script's PipeWire (scripts/pipewire-harness.sh): a
// copy of pw-cat named "zoom" records from the microphone, which is a call to the program, and
// it records the call itself, as it does for a user who lets it record calls; a tone plays on
// the sink and another feeds the microphone meanwhile. The files are copied into the
// recordings folder before the launch, as another machine's recordings would be: 1 to 3 s of
// AAC or ALAC, mono or stereo, at 16 to 48 kHz, some with another program's tags, under the
// names recorders, phones and people give. The call begins once the program says it tags,
// and ends a second after the tagging ended; the program's recording is then saved.
// The program says, in debug categories off by default, each update of its level meters and
// each main-thread turn over a few milliseconds (both on the monotonic clock), and how far its
// tagging has come. Reported: the longest main-thread turn from the call's beginning until the
// recording is saved (target ≤ 16 ms) and when it ended, on the monotonic clock; the longest
// gap in the level updates while recording, how long past its due time (the meters' 0.1 s
// period) an update came (target ≤ 100 ms), and the longest time between two updates; how many turns were over
// 16 ms; the tagging's length while recording. A case with a turn or a gap over its target
// fails. With PM_BENCH_PERF set to a folder, perf samples the program's main thread
// (perf record -k CLOCK_MONOTONIC) into a file there for each run, for what a long turn did.
// Each run starts the program afresh over folders of its own.

#include "BenchFiles.h"
#include "BenchScale.h"
#include "Foundation/AppError.h"
#include "Platform/Files.h"
#include "ProgramCopy.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kTurnTargetMs = 16;
constexpr qint64 kLevelGapTargetMs = 100;
// The meters' own period: a gap is how long past its due time an update came.
constexpr qint64 kLevelPeriodMs = 100;
// How long a step may show no progress before the run ends with an error.
constexpr int kPatienceMs = 120'000;

qint64 recordings() { return 20'000 * pm::bench::scale(); }

// One kind of file copied in: how ffmpeg makes it, and the names it comes under.
struct Shape {
    const char* name;
    QStringList encoding;   // ffmpeg's output options
};

const Shape kShapes[] = {
    {"aac-mono-48k-1s", {"-ac", "1", "-ar", "48000", "-t", "1", "-c:a", "aac"}},
    {"aac-stereo-44k-2s", {"-ac", "2", "-ar", "44100", "-t", "2", "-c:a", "aac", "-b:a", "96k"}},
    {"aac-mono-16k-3s", {"-ac", "1", "-ar", "16000", "-t", "3", "-c:a", "aac", "-b:a", "24k"}},
    {"alac-mono-16k-1s", {"-ac", "1", "-ar", "16000", "-t", "1", "-c:a", "alac"}},
    {"aac-tagged-1s",
     {"-ac", "1", "-ar", "48000", "-t", "1", "-c:a", "aac", "-metadata", "title=Weekly sync", "-metadata",
      "artist=Voice Memos", "-metadata", "comment=Recorded on a phone"}},
};

// The names people and other programs give recordings, a different one for each index.
QString nameOf(qint64 index)
{
    const QDateTime at = QDateTime(QDate(2026, 3, 4), QTime(18, 0)).addSecs(-37 * 60 * index);
    switch (index % 7) {
    case 0:
        return at.toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QStringLiteral(" Call %1").arg(index);
    case 1:
        return QStringLiteral("Recording %1").arg(index);
    case 2:
        return at.toString(QStringLiteral("'REC_'yyyyMMdd_HHmmss")) + QStringLiteral("_%1").arg(index);
    case 3:
        return QStringLiteral("Réunion d’équipe %1 (copie)").arg(index);
    case 4:
        return at.toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QStringLiteral(" Standup %1 - Microphone").arg(index);
    case 5:
        return QStringLiteral("会议记录 %1").arg(index);
    default:
        return QStringLiteral("interview_%1_final v2").arg(index);
    }
}

// The tone files and one file of each shape, made once in the benchmark's folder.
class Sources {
public:
    Sources()
    {
        const QString folder = pm::bench::folder("RecordingWhileTagging");
        m_ready = true;
        for (const Shape& shape : kShapes) {
            const QString path = folder + u'/' + QLatin1String(shape.name) + QStringLiteral(".m4a");
            m_ready = m_ready && made(path, QStringList{"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=48000:duration=3"}
                                                + shape.encoding);
            m_shapes.append(path);
        }
        m_tone = folder + QStringLiteral("/tone-440.wav");
        m_ready = m_ready && made(m_tone, {"-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t):s=48000:d=600"});
        m_voice = folder + QStringLiteral("/voice-1000.wav");
        m_ready = m_ready && made(m_voice, {"-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*1000*t):s=48000:d=600"});
    }

    bool ready() const { return m_ready; }
    const QString& tone() const { return m_tone; }
    const QString& voice() const { return m_voice; }

    // Every recording a fresh copy of its shape in the folder.
    bool copyInto(const QString& folder) const
    {
        QDir().mkpath(folder);
        return pm::bench::madeInParallel(recordings(), [&](qsizetype index) {
            try {
                pm::Files::copyToNewFile(m_shapes[index % m_shapes.size()], folder + u'/' + nameOf(index)
                                                                                    + QStringLiteral(".m4a"));
                return true;
            } catch (const pm::AppError&) {
                return false;
            }
        });
    }

private:
    static bool made(const QString& path, const QStringList& arguments)
    {
        if (QFile::exists(path))
            return true;
        const QString partial = path + QStringLiteral(".part.") + QFileInfo(path).suffix();
        const bool done = QProcess::execute(QStringLiteral("ffmpeg"),
                                            QStringList{"-loglevel", "error", "-y"} + arguments + QStringList{partial})
                == 0;
        return done && QFile::rename(partial, path);
    }

    QStringList m_shapes;
    QString m_tone;
    QString m_voice;
    bool m_ready = false;
};

const Sources& sources()
{
    static const Sources made;
    return made;
}

// A helper process of the run: pw-play, pw-link, the copy named "zoom"; killed at the end.
class Helper {
public:
    Helper(const QString& program, const QStringList& arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Helper() { stop(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// A short command's run, ended when it takes longer than a PipeWire tool ever should.
bool ran(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(10'000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Whether PipeWire lists the port among its output (-o) or input (-i) ports now.
bool portListed(const char* direction, const QString& port)
{
    QByteArray listed;
    return ran(QStringLiteral("pw-link"), {QLatin1String(direction)}, &listed)
        && listed.split('\n').contains(port.toUtf8());
}

// The microphone hears the voice tone through a player nobody records and an explicit link,
// made once both ports are there; null when the player ends first or the ports never come.
std::unique_ptr<Helper> feedMicrophone(const QString& microphone)
{
    auto feed = std::make_unique<Helper>(
        QStringLiteral("pw-play"),
        QStringList{"--target", "0", "-P", "{ node.name=pm-bench-feed media.class=Stream/Output/Audio/Feed }",
                    sources().voice()});
    const QString from = QStringLiteral("pm-bench-feed:output_MONO");
    const QString to = microphone + QStringLiteral(":input_MONO");
    const QDeadlineTimer deadline(30'000);
    while (!portListed("-o", from) || !portListed("-i", to)) {
        if (deadline.hasExpired() || !feed->running()) {
            std::fprintf(stderr, "the ports %s and %s never both came\n", qPrintable(from), qPrintable(to));
            return nullptr;
        }
        QThread::msleep(20);
    }
    return ran(QStringLiteral("pw-link"), {from, to}) ? std::move(feed) : nullptr;
}

// What the program says, read as it comes.
class Said {
public:
    explicit Said(QProcess& program) : m_program(program) {}

    // Reads until the condition holds over what was said, or the patience is spent; the
    // patience starts again whenever the progress given moves.
    bool until(const std::function<bool()>& condition, int patienceMs = kPatienceMs,
               const std::function<qint64()>& progress = nullptr)
    {
        QDeadlineTimer deadline(patienceMs);
        qint64 reached = progress ? progress() : 0;
        while (!condition()) {
            if (progress && progress() != reached) {
                reached = progress();
                deadline.setRemainingTime(patienceMs);
            }
            if (deadline.hasExpired() || !m_program.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)))) {
                if (deadline.hasExpired() || m_program.state() == QProcess::NotRunning)
                    return condition();
                continue;
            }
            take();
        }
        return true;
    }

    void take()
    {
        m_pending += m_program.readAllStandardError();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            read(QString::fromUtf8(m_pending.left(end)));
            m_pending.remove(0, end + 1);
        }
    }

    bool launched = false;
    qint64 tagged = -1;
    qint64 toTag = -1;
    std::optional<qint64> taggingEndedAtMs;
    std::vector<qint64> levelsAtMs;
    struct Turn {
        qint64 lengthMs;
        qint64 endedAtMs;
    };
    std::vector<Turn> turns;

private:
    void read(const QString& line)
    {
        static const QRegularExpression levels(QStringLiteral(R"(levels \S+ \S+ at (\d+) ms)"));
        static const QRegularExpression turn(QStringLiteral(R"(turn of (\d+) ms ended at (\d+) ms)"));
        static const QRegularExpression tagging(QStringLiteral(R"(tagged (\d+) of (\d+) files)"));
        if (line.contains(QLatin1String("launched")))
            launched = true;
        const QRegularExpressionMatch level = levels.match(line);
        const QRegularExpressionMatch longTurn = turn.match(line);
        const QRegularExpressionMatch progress = tagging.match(line);
        if (level.hasMatch()) {
            levelsAtMs.push_back(level.captured(1).toLongLong());
        } else if (longTurn.hasMatch()) {
            turns.push_back({longTurn.captured(1).toLongLong(), longTurn.captured(2).toLongLong()});
        } else if (progress.hasMatch()) {
            tagged = progress.captured(1).toLongLong();
            toTag = progress.captured(2).toLongLong();
            if (tagged >= toTag && !taggingEndedAtMs)
                taggingEndedAtMs = QDeadlineTimer::current().deadline();
        }
    }

    QProcess& m_program;
    QByteArray m_pending;
};

qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}

QString savedRecording(const QString& folder)
{
    // The call's recording is the one file the recorder names after the app.
    const QStringList found = QDir(folder).entryList({QStringLiteral("*Zoom*.m4a")}, QDir::Files);
    return found.isEmpty() ? QString() : found.first();
}

void recordingWhileTagging(benchmark::State& state)
{
    const QString microphone = qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE");
    if (!qEnvironmentVariableIsSet("PM_PIPEWIRE_HARNESS") || qEnvironmentVariableIsSet("PM_PIPEWIRE_HARNESS_ERROR")) {
        state.SkipWithError("run under scripts/pipewire-harness.sh");
        return;
    }
    if (!sources().ready()) {
        state.SkipWithError("the files couldn't be made (is ffmpeg installed?)");
        return;
    }
    const QString pwCat = QStandardPaths::findExecutable(QStringLiteral("pw-cat"));
    QTemporaryDir programs;
    const QString zoom = programs.filePath(QStringLiteral("zoom"));
    if (pwCat.isEmpty() || !QFile::copy(pwCat, zoom)
        || !QFile::setPermissions(zoom, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        state.SkipWithError("pw-cat couldn't be copied as zoom");
        return;
    }
    for (auto _ : state) {
        pm::bench::Home home(QStringLiteral("parleyminder.app.launch.debug=true\nparleyminder.app.levels.debug=true\n"
                                            "parleyminder.app.turns.debug=true\nparleyminder.library.tagging.debug=true"));
        const QString data = home.environment().value(QStringLiteral("XDG_DATA_HOME"));
        const QString folder = data + QStringLiteral("/Recordings");
        QElapsedTimer copying;
        copying.start();
        if (!sources().copyInto(folder)) {
            state.SkipWithError("the recordings couldn't be copied in");
            return;
        }
        std::fprintf(stderr, "%lld recordings copied in in %.1f s\n", static_cast<long long>(recordings()),
                     double(copying.elapsed()) / 1e3);
        home.writeDefaults(QJsonObject{{QStringLiteral("outputFolder"), folder},
                                       {QStringLiteral("microphone"), microphone},
                                       {QStringLiteral("autoRecord"), true},
                                       {QStringLiteral("autoTranscribe"), false},
                                       {QStringLiteral("checkForUpdates"), false},
                                       {QStringLiteral("shareUsage"), false},
                                       {QStringLiteral("recordingNoticeAcknowledged"), true},
                                       {QStringLiteral("showConsentMessage"), false}});
        QProcess program;
        home.start(program);
        Said said(program);
        const auto fail = [&](const char* why) {
            program.kill();
            program.waitForFinished();
            state.SkipWithError(why);
        };
        if (!said.until([&] { return said.launched && said.tagged > 0; })) {
            fail("the program never began to tag the files copied in");
            return;
        }
        std::unique_ptr<QProcess> profile;
        if (const QString perf = qEnvironmentVariable("PM_BENCH_PERF"); !perf.isEmpty()) {
            profile = std::make_unique<QProcess>();
            profile->setProcessChannelMode(QProcess::ForwardedChannels);
            // Qt's libraries keep no frame pointers: the stacks are unwound from DWARF.
            const QString samples = perf + QStringLiteral("/run-%1.data").arg(QDateTime::currentMSecsSinceEpoch());
            profile->start(QStringLiteral("perf"),
                           {"record", "-q", "-e", "cpu-clock", "-k", "CLOCK_MONOTONIC", "-F", "1000", "--call-graph",
                            "dwarf,32768", "-t", QString::number(program.processId()), "-o", samples});
            profile->waitForStarted();
            std::fprintf(stderr, "main thread sampled into %s\n", qPrintable(samples));
        }
        const auto player = std::make_unique<Helper>(QStringLiteral("pw-play"), QStringList{sources().tone()});
        const std::unique_ptr<Helper> feed = feedMicrophone(microphone);
        if (!feed) {
            fail("the microphone couldn't be fed");
            return;
        }
        const qint64 callBegan = nowMs();
        auto call = std::make_unique<Helper>(
            zoom, QStringList{"--record", "--target", microphone, programs.filePath(QStringLiteral("call.wav"))});
        if (!said.until([&] { return !said.levelsAtMs.empty(); })) {
            fail("the program never recorded the call");
            return;
        }
        const qint64 recordingAt = said.levelsAtMs.front();
        const bool taggingAtStart = !said.taggingEndedAtMs;
        if (!said.until([&] { return said.taggingEndedAtMs && nowMs() >= *said.taggingEndedAtMs + 1000; },
                        kPatienceMs, [&] { return said.tagged; })) {
            fail("the tagging never ended");
            return;
        }
        call->stop();
        const qint64 callEnded = nowMs();
        if (!said.until([&] { return !savedRecording(folder).isEmpty(); })) {
            fail("the call's recording was never saved");
            return;
        }
        const qint64 savedAt = nowMs();
        // The turns of the save's last steps.
        said.until([&] { return nowMs() >= callEnded + 3000; }, 4000);
        said.take();
        if (profile) {
            ::kill(pid_t(profile->processId()), SIGINT);
            profile->waitForFinished(60'000);
        }
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(60'000);
        said.take();

        Said::Turn longest{0, 0};
        int overTarget = 0;
        for (const Said::Turn& turn : said.turns) {
            if (turn.endedAtMs - turn.lengthMs < callBegan)
                continue;
            if (turn.lengthMs > longest.lengthMs)
                longest = turn;
            if (turn.lengthMs > kTurnTargetMs) {
                ++overTarget;
                std::fprintf(stderr, "turn of %lld ms ended at %lld ms (monotonic), %+lld ms from the tagging's end\n",
                             static_cast<long long>(turn.lengthMs), static_cast<long long>(turn.endedAtMs),
                             static_cast<long long>(turn.endedAtMs - *said.taggingEndedAtMs));
            }
        }
        qint64 longestInterval = 0;
        qint64 gapEndedAt = 0;
        for (size_t i = 1; i < said.levelsAtMs.size(); ++i) {
            const qint64 interval = said.levelsAtMs[i] - said.levelsAtMs[i - 1];
            if (interval > longestInterval) {
                longestInterval = interval;
                gapEndedAt = said.levelsAtMs[i];
            }
        }
        const qint64 longestGap = std::max<qint64>(0, longestInterval - kLevelPeriodMs);
        // Said whatever the verdict: the library leaves the counters out of a run that failed.
        std::fprintf(stderr,
                     "call began at %lld ms, recording at %lld, tagging ended at %lld, call ended at %lld, saved by %lld "
                     "(monotonic)\nlongest turn %lld ms ended at %lld ms; longest level gap %lld ms (%lld ms between "
                     "updates) ended at %lld ms; %d turns over 16 ms; %lld files tagged\n",
                     static_cast<long long>(callBegan), static_cast<long long>(recordingAt),
                     static_cast<long long>(*said.taggingEndedAtMs), static_cast<long long>(callEnded),
                     static_cast<long long>(savedAt), static_cast<long long>(longest.lengthMs),
                     static_cast<long long>(longest.endedAtMs), static_cast<long long>(longestGap),
                     static_cast<long long>(longestInterval), static_cast<long long>(gapEndedAt), overTarget,
                     static_cast<long long>(said.tagged));
        state.counters["longest_turn_ms"] = double(longest.lengthMs);
        state.counters["longest_turn_ended_at_ms"] = double(longest.endedAtMs);
        state.counters["turns_over_16ms"] = overTarget;
        state.counters["longest_level_interval_ms"] = double(longestInterval);
        state.counters["longest_level_gap_ms"] = double(longestGap);
        state.counters["longest_level_gap_ended_at_ms"] = double(gapEndedAt);
        state.counters["level_updates"] = double(said.levelsAtMs.size());
        state.counters["recording_began_after_call_ms"] = double(recordingAt - callBegan);
        state.counters["tagging_while_recording_ms"] = double(*said.taggingEndedAtMs - recordingAt);
        state.counters["tagged_files"] = double(said.tagged);
        if (!taggingAtStart)
            state.SkipWithError("the tagging had ended before the recording began");
        else if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
            state.SkipWithError("the program didn't end with status 0");
        else if (longest.lengthMs > kTurnTargetMs)
            state.SkipWithError("a main-thread turn was over 16 ms");
        else if (longestGap > kLevelGapTargetMs)
            state.SkipWithError("the level meters went more than 100 ms without an update");
    }
}

BENCHMARK(recordingWhileTagging)->Name("recordingWhileTagging/copied_in")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
