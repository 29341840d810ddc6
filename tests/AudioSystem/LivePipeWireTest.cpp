// Checks against the private PipeWire that scripts/pipewire-harness.sh starts; they
// report themselves skipped when it isn't running.

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioProcessMonitor.h"
#include "AudioSystem/GraphQueries.h"
#include "AudioSystem/Permissions.h"
#include "AudioSystem/PropertyListener.h"
#include "AudioTestSupport.h"
#include "OwnVirtualSource.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <future>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace std::chrono_literals;
using AudioTest::run;
using AudioTest::waitUntil;

// Bounds each wait on a graph and, in the worker test, the timer that ends the event loop.
constexpr auto kDeadline = 60s;

// A mono 16-bit 48 kHz sine of the given length, written as a WAV file.
QString writeTone(const QString& path, int seconds)
{
    constexpr int kRate = 48000;
    QByteArray samples;
    // One channel of two bytes per sample: 30 s take 48000 * 30 * 2 = 2,880,000 bytes. The cast
    // comes first, so the whole product is computed as qsizetype.
    samples.resize(qsizetype(kRate) * seconds * 2);
    // Sample i fills bytes 2i and 2i + 1. The peak of 3000 is well inside qint16's range, and at
    // 440 Hz one period is about 109 samples.
    for (int i = 0; i < kRate * seconds; ++i)
        qToLittleEndian<qint16>(qint16(3000 * std::sin(i * 2 * M_PI * 440 / kRate)), samples.data() + 2 * i);
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, but a RIFF file's numbers are little-endian. The
    // four-letter tags go through writeRawData, because streaming a string with << would put its
    // length in front.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // This size leaves out the tag and the size field themselves: 44 header bytes less 8 is 36, so
    // a 30 s tone gives 2,880,036.
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, the rate, 96000 bytes per second, 2
    // bytes per frame and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    QFile file(path);
    // A short write counts as a failure too. The null string returned then is what callers test
    // with isEmpty().
    if (!file.open(QIODevice::WriteOnly) || file.write(header + samples) != header.size() + samples.size())
        return {};
    return path;
}

// Every test gets its own graph, hardware layer and log, and its body runs only once the graph is
// connected.
class LivePipeWire : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running. TearDown still runs, with no
        // nodes to remove.
        if (const auto reason = AudioTest::harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
        m_graph.start();
        ASSERT_TRUE(waitUntil(m_graph, [this] { return m_graph.state() == AudioGraph::State::connected; }, kDeadline))
            << m_graph.unavailableReason().toStdString();
    }

    void TearDown() override
    {
        for (const QString& name : m_lingering)
            destroyNode(name);
    }

    // Asks through the hardware layer, so it tells whether a node counts as a device. inGraph
    // reads the raw snapshot instead; a node can be there and still not be listed.
    bool listed(const QString& uid) { return AudioDevices::device(uid, m_hardware).has_value(); }

    bool inGraph(const QString& nodeName)
    {
        for (const GraphNode& node : m_graph.snapshot().nodes) {
            if (node.props.value(PipeWireKeys::kNodeName) == nodeName)
                return true;
        }
        return false;
    }

    // A virtual microphone made by another process (pw-cli) that outlives it.
    bool makeMicrophone(const QString& name, const QString& description)
    {
        // object.linger keeps the node alive after pw-cli exits. The description is quoted and may
        // hold spaces; the name is not, so it must be a single word. Passing both values to one
        // arg() call keeps a "%" in the name from being substituted again.
        const QString properties = QStringLiteral("{ factory.name=support.null-audio-sink node.name=%1 "
                                            "node.description=\"%2\" media.class=Audio/Source/Virtual "
                                            "object.linger=true audio.position=[ MONO ] }")
                                 .arg(name, description);
        if (!run(QStringLiteral("pw-cli"), {QStringLiteral("create-node"), QStringLiteral("adapter"), properties}))
            return false;
        // Noted only once pw-cli has succeeded, so that TearDown knows what to destroy. True
        // doesn't mean that the graph has seen the node yet; callers wait for listed().
        m_lingering.append(name);
        return true;
    }

    void destroyNode(const QString& name)
    {
        // pw-cli is given the numeric id, which is looked up in the current snapshot. A node that
        // hasn't reached the graph yet is therefore not destroyed, and every node sharing the name
        // is.
        for (const GraphNode& node : m_graph.snapshot().nodes) {
            if (node.props.value(PipeWireKeys::kNodeName) == name)
                run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QString::number(node.id)});
        }
        m_lingering.removeAll(name);
    }

    // Writes the key on subject 0 of the metadata object called "default"; without a name it
    // deletes the key instead. False means that pw-metadata couldn't be run successfully.
    static bool setConfiguredSource(const std::optional<QString>& name)
    {
        const QString key = QString::fromLatin1(PipeWireKeys::kConfiguredAudioSource);
        if (!name)
            return run(QStringLiteral("pw-metadata"),
                       {QStringLiteral("-n"), QStringLiteral("default"), QStringLiteral("-d"), QStringLiteral("0"), key})
                .has_value();
        return run(QStringLiteral("pw-metadata"),
                   {QStringLiteral("-n"), QStringLiteral("default"), QStringLiteral("0"), key,
                    QStringLiteral("{\"name\":\"%1\"}").arg(*name), QStringLiteral("Spa:String:JSON")})
            .has_value();
    }

    // A copy of the first entry with this pid, or nothing while the monitor doesn't list the
    // process. Later changes in the monitor don't reach the copy, so waits have to call this
    // again.
    static std::optional<AudioProcessInfo> processOf(const AudioProcessMonitor& monitor, qint64 pid)
    {
        for (const AudioProcessInfo& info : monitor.processes()) {
            if (info.pid == pid)
                return info;
        }
        return std::nullopt;
    }

    // Without a default device this is a null string, which equals no microphone's name, so a
    // waiting comparison simply stays false.
    QString defaultUid()
    {
        const auto device = AudioDevices::defaultInputDevice(m_hardware);
        return device ? device->uid : QString();
    }

    // The graph and the log must be declared before m_hardware: its initializer uses both, and
    // members are destroyed in reverse order, so they also outlive it.
    AudioGraph m_graph;
    AudioTest::RecordingLog m_log;
    AudioHardware m_hardware{m_graph, m_log.function()};
    // The fallback name applies only when the variable isn't set; one set to an empty string is
    // taken as it is.
    QString m_microphone = qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE", QStringLiteral("pm-test-mic"));
    QStringList m_lingering;
};

TEST_F(LivePipeWire, ListsTheVirtualMicrophoneAndNeverANodeOfOurOwn)
{
    // The first snapshot is whole: every object's properties came with it.
    ASSERT_TRUE(listed(m_microphone));
    // Dereferencing is fine here because the fatal assertion above has already found the device.
    const AudioDevice microphone = *AudioDevices::device(m_microphone, m_hardware);
    EXPECT_EQ(microphone.name, QStringLiteral("Test Microphone"));
    EXPECT_EQ(microphone.transportType, AudioDevice::Transport::virtualDevice);
    EXPECT_EQ(AudioDevices::inputStreamFormat(microphone.id, m_hardware).channels, 1);
    EXPECT_FALSE(listed(QStringLiteral("pm-test-sink")));  // an output only
    EXPECT_EQ(Permissions::microphone(m_graph), Permissions::Status::authorized);

    const QString ownName = QStringLiteral("pm-test-own-source");
    AudioTest::OwnVirtualSource own(ownName);
    ASSERT_TRUE(own.isValid());
    // Waiting for the node in the raw graph gives the next check its meaning: before it arrived,
    // listed() would be false for any name.
    ASSERT_TRUE(waitUntil(m_graph, [&] { return inGraph(ownName); }, kDeadline));
    EXPECT_FALSE(listed(ownName));
    EXPECT_TRUE(listed(m_microphone));
    // A connection that succeeds at the first try leaves no line in the log.
    EXPECT_TRUE(m_log.lines->isEmpty());
}

TEST_F(LivePipeWire, ADeviceThatAppearsOrGoesAwayIsReported)
{
    int deviceListChanges = 0;
    // Must be registered before the microphone is made, or its arrival could pass uncounted.
    PropertyListener listener(kSystemGraphObject, AudioHardware::whenAnswerChanges(&GraphQueries::devices),
                              [&] { ++deviceListChanges; }, m_hardware);
    ASSERT_TRUE(listener.isRegistered());
    const QString name = QStringLiteral("pm-test-arriving-mic");

    ASSERT_TRUE(makeMicrophone(name, QStringLiteral("Arriving Mic")));
    ASSERT_TRUE(waitUntil(m_graph, [&] { return listed(name); }, kDeadline));
    // At least one, not exactly one: the arrival may reach the graph in several steps.
    EXPECT_GE(deviceListChanges, 1);
    EXPECT_EQ(AudioDevices::device(name, m_hardware)->name, QStringLiteral("Arriving Mic"));

    // As the arrival may have counted more than once, the removal is shown by a rise above this
    // figure, not by a fixed total.
    const int beforeRemoval = deviceListChanges;
    destroyNode(name);
    ASSERT_TRUE(waitUntil(m_graph, [&] { return !listed(name); }, kDeadline));
    EXPECT_GT(deviceListChanges, beforeRemoval);
}

TEST_F(LivePipeWire, TheDefaultInputFollowsTheDefaultMetadata)
{
    const QString second = QStringLiteral("pm-test-second-mic");
    ASSERT_TRUE(makeMicrophone(second, QStringLiteral("Second Mic")));
    ASSERT_TRUE(waitUntil(m_graph, [&] { return listed(second); }, kDeadline));

    // The default is moved to the second microphone and then back, so neither result can pass
    // merely because that device was the default all along.
    ASSERT_TRUE(setConfiguredSource(second));
    EXPECT_TRUE(waitUntil(m_graph, [&] { return defaultUid() == second; }, kDeadline)) << defaultUid().toStdString();

    ASSERT_TRUE(setConfiguredSource(m_microphone));
    EXPECT_TRUE(waitUntil(m_graph, [&] { return defaultUid() == m_microphone; }, kDeadline))
        << defaultUid().toStdString();
    // The key lives in the daemon and would outlast this test, so it is deleted for the tests that
    // follow. The waits above use EXPECT, so a default that never changes still leads here.
    setConfiguredSource(std::nullopt);
}

TEST_F(LivePipeWire, APlayerShowsUpPlayingAndStopsPlayingWhenItEnds)
{
    AudioProcessMonitor monitor(m_hardware);
    monitor.start();
    // Asks the monitor afresh at each call, which the waits below depend on.
    const auto player = [&monitor](qint64 pid) { return processOf(monitor, pid); };

    // Thirty seconds of sound, so that the player doesn't end by itself while its entry is being
    // checked; the test terminates it.
    const QString tone = writeTone(QDir::tempPath() + QStringLiteral("/tone.wav"), 30);
    ASSERT_FALSE(tone.isEmpty());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pw-play"));
    ASSERT_FALSE(program.isEmpty());
    QProcess play;
    play.start(program, {tone});
    ASSERT_TRUE(play.waitForStarted(5000));
    const qint64 pid = play.processId();

    // The process may be listed before its stream runs, so the presence check comes first and
    // guards the dereference.
    ASSERT_TRUE(waitUntil(m_graph, [&] { return player(pid) && player(pid)->isRunningOutput; }, kDeadline));
    const AudioProcessInfo playing = *player(pid);
    const QString executable = QFileInfo(program).canonicalFilePath();  // pw-play links to pw-cat
    EXPECT_EQ(playing.executablePath, executable);
    EXPECT_EQ(playing.responsiblePath, executable);
    EXPECT_EQ(playing.name, QFileInfo(executable).fileName());
    EXPECT_FALSE(playing.isRunningInput);

    play.terminate();
    ASSERT_TRUE(play.waitForFinished(5000));
    // Either outcome counts as stopped: the process has left the list, or it is still listed with
    // its output flag cleared.
    EXPECT_TRUE(waitUntil(m_graph, [&] { return !player(pid) || !player(pid)->isRunningOutput; }, kDeadline));
}

TEST_F(LivePipeWire, APlayerAndARecorderBehindThePulseAudioServerAreTwoProcesses)
{
    if (const auto reason = AudioTest::pulseServerMissing())
        GTEST_SKIP() << "skipped: needs the test script's PulseAudio server (" << reason->toStdString() << ")";
    const QString pacat = QStandardPaths::findExecutable(QStringLiteral("pacat"));
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    // These two programs are optional on a machine, so their absence skips the test instead of
    // failing it.
    if (pacat.isEmpty() || parec.isEmpty())
        GTEST_SKIP() << "skipped: needs pacat and parec (pulseaudio-utils)";
    AudioProcessMonitor monitor(m_hardware);
    monitor.start();

    const QString tone = writeTone(QDir::tempPath() + QStringLiteral("/pulse-tone.wav"), 30);
    ASSERT_FALSE(tone.isEmpty());
    // Repeats the format that writeTone produces: 48 kHz, mono, signed 16-bit little-endian. The
    // recorder is given the same.
    const QStringList format{QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                             QStringLiteral("--format=s16le")};
    QProcess play;
    QProcess record;
    // parec writes what it records to standard output. Left unread, that would pile up in
    // QProcess's buffer.
    record.setStandardOutputFile(QProcess::nullDevice());
    // Declared after both processes, so it runs before their destructors and ends them on a failed
    // assertion too.
    const auto stop = qScopeGuard([&] {
        for (QProcess* process : {&play, &record}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    });
    play.start(pacat, format + QStringList{tone});
    record.start(parec, format);
    ASSERT_TRUE(play.waitForStarted(5000));
    ASSERT_TRUE(record.waitForStarted(5000));
    const qint64 playerPid = play.processId();
    const qint64 recorderPid = record.processId();

    // Both streams must be running in the same evaluation; a player that stopped before the
    // recorder began wouldn't do.
    const auto running = [&] {
        const auto player = processOf(monitor, playerPid);
        const auto recorder = processOf(monitor, recorderPid);
        return player && player->isRunningOutput && recorder && recorder->isRunningInput;
    };
    ASSERT_TRUE(waitUntil(m_graph, running, kDeadline));
    const AudioProcessInfo player = *processOf(monitor, playerPid);
    const AudioProcessInfo recorder = *processOf(monitor, recorderPid);
    EXPECT_NE(player.id, recorder.id);
    EXPECT_EQ(player.executablePath, QFileInfo(pacat).canonicalFilePath());
    EXPECT_EQ(player.name, QStringLiteral("pacat"));
    EXPECT_FALSE(player.isRunningInput);
    EXPECT_EQ(recorder.executablePath, QFileInfo(parec).canonicalFilePath());  // parec links to pacat
    // Where parec is a link, the path above ends in pacat while the name still reads parec, so the
    // name can't come from the resolved path.
    EXPECT_EQ(recorder.name, QStringLiteral("parec"));
    EXPECT_FALSE(recorder.isRunningOutput);

    // The server speaks for them but runs no stream of its own.
    QList<AudioProcessInfo> servers;
    // Servers are recognised by the file name of their executable, whatever folder they are
    // installed in.
    for (const AudioProcessInfo& info : monitor.processes()) {
        const QString name = QFileInfo(info.executablePath).fileName();
        if (name == QLatin1String(PipeWireKeys::kServerExecutable)
            || name == QLatin1String(PipeWireKeys::kPulseServerExecutable))
            servers.append(info);
    }
    // Without this, an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(servers.isEmpty());
    for (const AudioProcessInfo& server : servers) {
        EXPECT_FALSE(server.isRunningInput) << server.pid;
        EXPECT_FALSE(server.isRunningOutput) << server.pid;
    }
}

TEST_F(LivePipeWire, AWorkerAsksForTheMicrophoneThroughTheSharedGraph)
{
    // The worker makes the shared graph on the main thread and waits there for PipeWire's answer.
    auto answer = std::async(std::launch::async, [] { return Permissions::requestMicrophone(); });
    // The main thread has to keep handling events: blocking on the future here would hold up the
    // very work that the worker is waiting for.
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    // A wait of zero only looks at the future's state, so each 10 ms tick returns at once and the
    // loop stays free.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (answer.wait_for(0s) == std::future_status::ready)
            loop.quit();
    });
    QTimer::singleShot(kDeadline, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    // The loop ends on an answer or at the deadline alike; this tells the two apart before get(),
    // which would block.
    ASSERT_EQ(answer.wait_for(0s), std::future_status::ready);
    EXPECT_TRUE(answer.get());
    EXPECT_EQ(Permissions::microphone(), Permissions::Status::authorized);
}

// A daemon of the test's own, in a private folder, that can be stopped and started again.
class OwnDaemon {
public:
    explicit OwnDaemon(const QString& folder)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child's environment changes. A client in this process finds the daemon's socket
        // once its own PIPEWIRE_RUNTIME_DIR names the same folder.
        environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), folder);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        m_process.setProcessEnvironment(environment);
        // The daemon's error output goes straight to the test's own, where a failed start can be
        // read.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~OwnDaemon() { stop(); }

    // True says that the process runs, not that its socket accepts clients yet; the test waits for
    // the graph to connect.
    bool start()
    {
        m_process.start(QStringLiteral("pipewire"), {});
        return m_process.waitForStarted(5000);
    }
    // Asks politely, then kills after 5 s. Waiting for the exit matters because a QProcess that is
    // still running can't be started again. A second call does nothing, so the destructor may
    // follow an explicit stop.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QString m_folder;
    QProcess m_process;
};

TEST_F(LivePipeWire, ReconnectsWhenTheDaemonComesBack)
{
    // A short private folder: a socket's path must fit in 108 bytes.
    QTemporaryDir shortFolder(QStringLiteral("/tmp/pm-pw-XXXXXX"));
    ASSERT_TRUE(shortFolder.isValid());
    const QString folder = shortFolder.path();
    OwnDaemon daemon(folder);
    const QByteArray savedRuntime = qgetenv("PIPEWIRE_RUNTIME_DIR");
    // Has to be set before graph.start(), whose connection attempt looks for the socket there.
    qputenv("PIPEWIRE_RUNTIME_DIR", folder.toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("PIPEWIRE_RUNTIME_DIR", savedRuntime); });

    AudioGraph graph;
    graph.setReconnectDelay(100ms);
    AudioTest::RecordingLog log;
    AudioHardware hardware(graph, log.function());
    graph.start();
    // Checked without a wait: the failed first attempt is already known when start() returns.
    EXPECT_EQ(graph.state(), AudioGraph::State::unavailable);  // nothing there yet

    ASSERT_TRUE(daemon.start());
    ASSERT_TRUE(waitUntil(graph, [&] { return graph.state() == AudioGraph::State::connected; }, kDeadline));
    EXPECT_FALSE(graph.snapshot().clients.isEmpty());  // at least ourselves

    daemon.stop();
    ASSERT_TRUE(waitUntil(graph, [&] { return graph.state() == AudioGraph::State::unavailable; }, kDeadline));
    // Losing the daemon must also empty the snapshot, so that no stale clients are left to read.
    EXPECT_FALSE(graph.snapshot().connected);
    EXPECT_TRUE(graph.snapshot().clients.isEmpty());

    // graph.start() isn't called again: the same graph has to find the restarted daemon through
    // its own retries.
    ASSERT_TRUE(daemon.start());
    ASSERT_TRUE(waitUntil(graph, [&] { return graph.state() == AudioGraph::State::connected; }, kDeadline));
    // One line when it went away (the start found nothing either), one when it came back, each time.
    ASSERT_GE(log.lines->size(), 3);
    EXPECT_EQ(log.lines->last().message, QStringLiteral("The audio system (PipeWire) can be reached again."));
}

} // namespace
} // namespace pm
