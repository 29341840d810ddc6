// Recording sessions against the private PipeWire that scripts/pipewire-harness.sh starts: a
// virtual microphone fed a tone, players on the test sink. They report themselves skipped
// when that PipeWire isn't running.

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioSystemError.h"
#include "AudioTestSupport.h"
#include "AudioFixtures.h"
#include "LiveSound.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Recording/RecordingSession.h"
#include "Recording/SessionError.h"
#include "Support/EnvironmentScope.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace std::chrono_literals;
using AudioTest::run;
using AudioTest::waitUntil;
namespace Keys = PipeWireKeys;

constexpr auto kDeadline = AudioTest::kLiveDeadline;
// The tests find a tap by this prefix and not by a full name, since two taps never share one.
constexpr char kTapPrefix[] = "com.northwick.murmurcastle.tap.";

using AudioTest::Player;

// Turns the event loop for a while: capture runs in real time.
void spin(std::chrono::milliseconds duration)
{
    // Events go on being handled during the wait, which a plain sleep would prevent. A slow
    // handler can make it last longer than `duration`.
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Turns the event loop until `elapsed` has run `total`.
void spinUntil(const QElapsedTimer& elapsed, std::chrono::milliseconds total)
{
    // `total` counts from the start of `elapsed`, so time spent on other waits is included: with
    // 1,400 ms gone of 3,000, it waits 1,600. When the time is already up, it returns without
    // turning the loop.
    const qint64 left = total.count() - elapsed.elapsed();
    if (left > 0)
        spin(std::chrono::milliseconds(left));
}

// Gives each test its own graph connection, device list and folder. The helpers read the graph's
// latest snapshot, which changes while the event loop turns, so tests wait for a state with
// waitUntil instead of expecting it at once.
class LiveCapture : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test's body from running at all.
        if (const auto reason = AudioTest::harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
        // The graph fills in after it has started, so the setup waits until the test microphone is
        // listed. A failure here also keeps the body from running.
        ASSERT_TRUE(AudioTest::startAndWait(m_graph, [this] { return microphone().has_value(); }, kDeadline))
            << m_graph.unavailableReason().toStdString();
    }

    // Looks the device up anew on each call, so the answer follows the graph and is empty when the
    // microphone isn't there.
    std::optional<AudioDevice> microphone() { return AudioDevices::device(m_microphoneName, m_hardware); }

    std::optional<AudioDevice> makeMicrophone(const QString& name, const QString& description)
    {
        return AudioTest::makeMicrophone(m_graph, m_hardware, name, description);
    }

    // Returns a copy, so its id and properties stay readable after the node has left the graph.
    // Tests use that to look for traces of a program that ended.
    std::optional<GraphNode> node(const QString& name) const
    {
        for (const GraphNode& node : m_graph.snapshot().nodes) {
            if (node.props.value(Keys::kNodeName) == name)
                return node;
        }
        return std::nullopt;
    }

    // Gives the first match, which is enough as long as a test has one tap at a time.
    std::optional<GraphNode> tapNode() const
    {
        for (const GraphNode& node : m_graph.snapshot().nodes) {
            if (node.props.value(Keys::kNodeName).startsWith(QLatin1String(kTapPrefix)))
                return node;
        }
        return std::nullopt;
    }

    // The tests that use the feed expect a 1,000 Hz tone with a peak of about 0.5 from the
    // microphone. Programs get other frequencies, so a tone tells which source it came from.
    std::unique_ptr<Player> feedMicrophone() { return AudioTest::feedMicrophone(m_graph, m_folder.path(), m_microphoneName); }

    // The caller has to keep the returned player for as long as the program should run: tests end
    // a program by letting the pointer go out of scope.
    std::unique_ptr<Player> play(const QString& name, int frequency, int channels = 2)
    {
        return AudioTest::play(m_graph, m_folder.path(), name, frequency, channels);
    }

    // The links the graph shows from the program's node into the tap.
    qsizetype linksInto(uint32_t tapID, const QString& program) const
    {
        // 0 means either that the program has no node yet or that none of its links reach the tap,
        // so waiting for a count covers both.
        const std::optional<GraphNode> output = node(program);
        if (!output)
            return 0;
        const auto links = m_graph.snapshot().links;
        return std::count_if(links.cbegin(), links.cend(), [&](const GraphLink& link) {
            return link.outputNode == output->id && link.inputNode == tapID;
        });
    }

    // Whether the graph still shows the node or any port of it.
    bool nodeLeftTraces(uint32_t nodeID) const
    {
        // A node and its ports are separate objects in the graph, and one may be gone before the
        // other. Properties are text, hence the id turned into a string.
        const GraphSnapshot graph = m_graph.snapshot();
        return graph.nodes.contains(nodeID) || std::any_of(graph.ports.cbegin(), graph.ports.cend(), [&](const GraphPort& port) {
                   return port.props.value(Keys::kNodeId) == QString::number(nodeID);
               });
    }

    // Turns the event loop until the system track has carried sound in `takes` peaks taken
    // 0.1 s apart (a busy machine may skip a cycle); false when that hasn't happened by the deadline.
    static bool awaitSystemSound(RecordingSession& session, int takes)
    {
        // The first takeLevels drops the peak gathered so far, so sound from before the call
        // doesn't count. The takes needn't follow each other: a silent one adds nothing but
        // doesn't reset the count.
        const QDeadlineTimer deadline(kDeadline);
        session.takeLevels();
        int heard = 0;
        while (heard < takes && !deadline.hasExpired()) {
            spin(100ms);
            if (session.takeLevels().system > 0.1)
                ++heard;
        }
        return heard >= takes;
    }

    // Links are searched by the tap's id as well, as one could still be listed when its node no
    // longer is.
    bool tapLeftTraces(uint32_t tapID)
    {
        const GraphSnapshot graph = m_graph.snapshot();
        if (tapNode() || graph.nodes.contains(tapID))
            return true;
        for (const GraphLink& link : graph.links) {
            if (link.inputNode == tapID)
                return true;
        }
        return false;
    }

    // What the daemon itself lists: no node of ours and no link into the tap.
    static bool dumpShowsNoTap(uint32_t tapID)
    {
        // Asks the daemon through another program, independent of what m_graph believes. When
        // pw-dump gives nothing the answer is false, so a failed dump isn't taken for a clean
        // graph.
        const auto dump = run(QStringLiteral("pw-dump"), {});
        if (!dump)
            return false;
        if (dump->contains(QLatin1String(kTapPrefix)))
            return false;
        for (const QJsonValue& object : QJsonDocument::fromJson(dump->toUtf8()).array()) {
            const QJsonObject info = object.toObject().value(QLatin1String("info")).toObject();
            if (object.toObject().value(QLatin1String("type")).toString() == QLatin1String("PipeWire:Interface:Link")
                && info.value(QLatin1String("input-node-id")).toInteger() == tapID)
                return false;
        }
        return true;
    }

    QString parent() const { return m_folder.filePath(QStringLiteral("Sessions")); }

    // The microphone's level once a cycle lands from now on (a busy machine may be late);
    // 0 when none lands within 3 s.
    static double nextMicrophoneLevel(RecordingSession& session)
    {
        // Drops the peak gathered before the call, so a level from before a microphone switch
        // can't pass for a new one. The 30 rounds of 100 ms make up the 3 s.
        session.takeLevels();
        double strongest = 0;
        for (int i = 0; i < 30 && strongest == 0; ++i) {
            spin(100ms);
            strongest = std::max(strongest, double(session.takeLevels().microphone));
        }
        return strongest;
    }

    // Read once when the program starts, so setting the variable later has no effect.
    static inline const QString m_microphoneName =
        qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE", QStringLiteral("pm-test-mic"));
    QTemporaryDir m_folder;
    AudioGraph m_graph;
    // Refers to m_graph and therefore has to be declared after it: members are built in this order
    // and destroyed in reverse.
    AudioHardware m_hardware{m_graph, {}};
};

TEST_F(LiveCapture, RecordsTheMicrophoneAndEveryOtherProgramOnTwoAlignedTracks)
{
    // The microphone carries 1,000 Hz and the program 440 Hz, so each track can be checked for its
    // own tone and for the absence of the other's.
    const auto feed = feedMicrophone();
    const auto player = play(QStringLiteral("pm-tone-a"), 440);
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    // Started before the session, so the time measured includes the session's start.
    QElapsedTimer elapsed;
    elapsed.start();
    session.start(microphone(), SystemAudioTap::Target::allExceptSelf());
    EXPECT_TRUE(session.warnings().isEmpty()) << session.warnings().join('\n').toStdString();
    EXPECT_EQ(session.microphone(), microphone());

    ASSERT_TRUE(waitUntil(m_graph, [&] { return tapNode().has_value(); }, kDeadline));
    // The tap is a node in the graph like a microphone is, yet it mustn't be offered as an input
    // device.
    const QList<AudioDevice> inputs = AudioDevices::inputDevices(m_hardware);
    EXPECT_FALSE(std::any_of(inputs.cbegin(), inputs.cend(),
                             [](const AudioDevice& d) { return d.uid.startsWith(QLatin1String(kTapPrefix)); }));

    spinUntil(elapsed, 1200ms);
    // Throws away the peaks of the first 1.2 s, so the ones below come from sound that is already
    // running.
    session.takeLevels();
    // Peaks of short stretches, the strongest of each kept: a busy machine may skip a cycle.
    RecordingSession::Levels strongest;
    for (int i = 0; i < 10 && (strongest.microphone == 0 || strongest.system == 0); ++i) {
        spin(100ms);
        const RecordingSession::Levels levels = session.takeLevels();
        strongest.microphone = std::max(strongest.microphone, levels.microphone);
        strongest.system = std::max(strongest.system, levels.system);
    }
    // Taking the levels resets them, so a second take straight after the last reads 0.
    const RecordingSession::Levels again = session.takeLevels();
    EXPECT_NEAR(strongest.microphone, 0.5, 0.05);
    EXPECT_GT(strongest.system, 0.1);
    EXPECT_EQ(again.microphone, 0);
    EXPECT_EQ(again.system, 0);

    spinUntil(elapsed, 3000ms);
    // The tracks run 3 s, or more when a busy machine wakes the loop late or is slow to
    // stop: the microphone records until the system track is finished.
    const double ranFor = double(elapsed.elapsed()) / 1000;
    const QList<RecordedTrack> tracks = session.stop();
    const double stoppedAt = double(elapsed.elapsed()) / 1000;
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].kind, RecordedTrack::Kind::systemAudio);
    EXPECT_EQ(QFileInfo(tracks[0].summary.url).fileName(), QStringLiteral("system.caf"));
    EXPECT_EQ(tracks[1].kind, RecordedTrack::Kind::microphone);
    EXPECT_EQ(QFileInfo(tracks[1].summary.url).fileName(), QStringLiteral("microphone.caf"));
    for (const RecordedTrack& track : tracks) {
        // 144,000 frames at 48,000 a second are 3 s. If stop was called at 3.0 s and returned at
        // 3.2 s, lengths from 2.9 to 3.3 s pass.
        const double seconds = double(track.summary.frameCount) / track.summary.sampleRate;
        EXPECT_GE(seconds, ranFor - 0.1) << rawValue(track.kind).toStdString();
        EXPECT_LE(seconds, stoppedAt + 0.1) << rawValue(track.kind).toStdString();
        EXPECT_GT(track.summary.peak, 0.1);
    }

    const test::DecodedSound system = test::decodedSound(tracks[0].summary.url);
    EXPECT_EQ(system.channels, 2);
    for (int channel : {0, 1}) {
        // The foreign tone is measured against the track's own: with 440 Hz at 0.3, anything from
        // 0.03 up at 1,000 Hz fails.
        const double a = system.strongest(440, 0, HUGE_VAL, channel);
        EXPECT_GT(a, 0.1) << channel;
        EXPECT_LT(system.strongest(1000, 0, HUGE_VAL, channel), a / 10) << channel;
    }
    const test::DecodedSound mic = test::decodedSound(tracks[1].summary.url);
    EXPECT_EQ(mic.channels, 1);
    const double thousand = mic.strongest(1000);
    EXPECT_NEAR(thousand, 0.5, 0.05);
    EXPECT_LT(mic.strongest(440), thousand / 10);
}

TEST_F(LiveCapture, RecordsOnlyTheCallsProgramWhileTheOthersStillReachTheSink)
{
    const auto a = play(QStringLiteral("pm-tone-a"), 440);
    const auto b = play(QStringLiteral("pm-tone-b"), 660);
    std::optional<GraphObjectID> processA;
    // The program's process object may show up later than its node. The condition stores what it
    // finds, so processA is set once the wait succeeds.
    ASSERT_TRUE(waitUntil(m_graph, [&] { return (processA = m_hardware.processObject(int32_t(a->pid()))).has_value(); },
                          kDeadline));
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    QElapsedTimer elapsed;
    elapsed.start();
    session.start(std::nullopt, SystemAudioTap::Target::ofProcesses({*processA}));
    spinUntil(elapsed, 2500ms);
    // The first take of this session, so it covers the whole 2.5 s.
    const RecordingSession::Levels levels = session.takeLevels();
    EXPECT_EQ(levels.microphone, 0);   // no microphone recorder
    EXPECT_GT(levels.system, 0.1);

    // Recording one program mustn't take another away from its output: the second player still has
    // to be linked to the test sink.
    const auto sink = node(qEnvironmentVariable("PM_PIPEWIRE_TEST_SINK", QStringLiteral("pm-test-sink")));
    const auto nodeB = node(QStringLiteral("pm-tone-b"));
    ASSERT_TRUE(sink && nodeB);
    const auto links = m_graph.snapshot().links;
    EXPECT_TRUE(std::any_of(links.cbegin(), links.cend(), [&](const GraphLink& link) {
        return link.outputNode == nodeB->id && link.inputNode == sink->id;
    }));
    const QList<RecordedTrack> tracks = session.stop();
    ASSERT_EQ(tracks.size(), 1);
    const test::DecodedSound system = test::decodedSound(tracks[0].summary.url);
    // The second player sounds all the while at 660 Hz, so a tap that caught more than its target
    // would show that tone here.
    for (int channel : {0, 1}) {
        const double level = system.strongest(440, 0, HUGE_VAL, channel);
        EXPECT_GT(level, 0.1) << channel;
        EXPECT_LT(system.strongest(660, 0, HUGE_VAL, channel), level / 10) << channel;
    }
}

TEST_F(LiveCapture, LeavesNothingInTheGraphAndNeverReusesATapsName)
{
    QStringList uids;
    // The first round ends with stop, the second by destroying a session that is still recording.
    // Both have to clear the graph.
    for (const bool stopped : {true, false}) {
        auto session = std::make_unique<RecordingSession>(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
        session->start(std::nullopt, SystemAudioTap::Target::allExceptSelf());
        std::optional<GraphNode> tap;
        ASSERT_TRUE(waitUntil(m_graph, [&] { return (tap = tapNode()).has_value(); }, kDeadline));
        // Kept from both rounds to compare at the end, when neither tap exists any more.
        uids.append(tap->props.value(Keys::kNodeName));
        for (const AudioDevice& device : AudioDevices::inputDevices(m_hardware))
            EXPECT_FALSE(device.uid.startsWith(QLatin1String(kTapPrefix)));
        if (stopped)
            session->stop();
        session.reset();
        // The graph hears of removals with a delay, hence the wait. Once it shows nothing, the
        // daemon is asked directly as well.
        EXPECT_TRUE(waitUntil(m_graph, [&] { return !tapLeftTraces(tap->id); }, kDeadline)) << stopped;
        EXPECT_TRUE(dumpShowsNoTap(tap->id)) << stopped;
    }
    EXPECT_NE(uids[0], uids[1]);
}

// PipeWire hands a new program the ids of one that ended: the stereo player's ports may
// get the mono player's port id.
TEST_F(LiveCapture, AStereoProgramAfterAMonoOneIsRecordedOnBothChannels)
{
    // One session spans both programs, so the same tap sees the mono player's ports go and the
    // stereo player's arrive.
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    session.start(std::nullopt, SystemAudioTap::Target::allExceptSelf());
    std::optional<GraphNode> tap;
    ASSERT_TRUE(waitUntil(m_graph, [&] { return (tap = tapNode()).has_value(); }, kDeadline));
    const QString monoName = QStringLiteral("pm-tone-mono");
    std::optional<GraphNode> mono;
    {
        // The inner scope ends the mono player. Its node is copied out first, because the id is
        // needed afterwards.
        const auto player = play(monoName, 440, 1);
        mono = node(monoName);
        ASSERT_TRUE(mono);
        // One port feeds both of the tap's channels.
        ASSERT_TRUE(waitUntil(m_graph, [&] { return linksInto(tap->id, monoName) == 2; }, kDeadline));
    }
    // The stereo player starts after the old node and its ports are gone, which is when their ids
    // are free to be given out again.
    ASSERT_TRUE(waitUntil(m_graph, [&] { return !nodeLeftTraces(mono->id); }, kDeadline));

    const QString stereoName = QStringLiteral("pm-tone-stereo");
    const auto stereo = play(stereoName, 660);
    // Two links again, but now one from each of the player's two ports.
    EXPECT_TRUE(waitUntil(m_graph, [&] { return linksInto(tap->id, stereoName) == 2; }, kDeadline))
        << linksInto(tap->id, stereoName);
    // Five takes with sound in them make sure the tone has reached the session before it's
    // stopped.
    ASSERT_TRUE(awaitSystemSound(session, 5));
    const QList<RecordedTrack> tracks = session.stop();
    ASSERT_EQ(tracks.size(), 1);
    const test::DecodedSound system = test::decodedSound(tracks[0].summary.url);
    ASSERT_EQ(system.channels, 2);
    for (int channel : {0, 1})
        EXPECT_GT(system.strongest(660, 0, HUGE_VAL, channel), 0.1) << channel;
}

TEST_F(LiveCapture, TheTapLetsGoOfTheLinksOfProgramsThatEnded)
{
    // Uses the tap without a session, so its own linkCount can be compared with the links the
    // graph shows.
    SystemAudioTap tap(SystemAudioTap::Target::allExceptSelf(), m_hardware);
    const std::array<QString, 2> tones{AudioTest::toneFile(m_folder.path(), QStringLiteral("mono"), 440, 1),
                                       AudioTest::toneFile(m_folder.path(), QStringLiteral("stereo"), 660, 2)};
    // Repeating makes leftovers add up: a tap that kept the first program's two links would count
    // 4 in the second round.
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("pm-tone-%1").arg(i);
        std::optional<GraphNode> player;
        {
            // Mono and stereo in turn: two links each (mono feeds both channels).
            const int channels = 1 + i % 2;
            // Round 0 plays tones[0] with one channel, round 1 plays tones[1] with two, and so on
            // in turn.
            const auto playing = AudioTest::playFile(m_graph, name, tones[channels - 1], channels);
            player = node(name);
            ASSERT_TRUE(player) << i;
            ASSERT_TRUE(waitUntil(m_graph, [&] { return linksInto(tap.deviceID(), name) == 2; }, kDeadline)) << i;
            EXPECT_EQ(tap.linkCount(), 2u) << i;
        }
        ASSERT_TRUE(waitUntil(m_graph, [&] { return !nodeLeftTraces(player->id); }, kDeadline)) << i;
        EXPECT_EQ(tap.linkCount(), 0u) << i;
    }
}

TEST_F(LiveCapture, ASourceThatCantRecordIsAWarning)
{
    // A microphone that was there when it was listed.
    const std::optional<AudioDevice> listed = makeMicrophone(QStringLiteral("pm-gone-mic"), QStringLiteral("Gone Mic"));
    ASSERT_TRUE(listed);
    // A copy taken while the device existed. After the destroy below, its id and name stand for a
    // node that is gone.
    const AudioDevice gone = *listed;
    run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QString::number(gone.id)});
    // Waits until this graph has noticed the removal, so the session starts with the device
    // missing and doesn't lose it midway.
    ASSERT_TRUE(waitUntil(m_graph, [&] { return !node(QStringLiteral("pm-gone-mic")); }, kDeadline));

    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    // One source is enough to record, so the lost microphone ends up in the warnings instead of an
    // exception.
    EXPECT_NO_THROW(session.start(gone, SystemAudioTap::Target::allExceptSelf()));
    ASSERT_EQ(session.warnings().size(), 1);
    EXPECT_TRUE(session.warnings()[0].startsWith(QStringLiteral("Your microphone (Gone Mic) isn't being recorded: ")))
        << session.warnings()[0].toStdString();
    EXPECT_FALSE(session.microphone().has_value());
    EXPECT_FALSE(session.recordedMicrophone().has_value()) << "nothing was recorded from it";
    const QList<RecordedTrack> tracks = session.stop();
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0].kind, RecordedTrack::Kind::systemAudio);
    // A microphone that never started leaves no empty microphone.caf in the session's folder
    // either.
    EXPECT_EQ(QDir(session.directory()).entryList({QStringLiteral("*.caf")}, QDir::Files),
              QStringList{QStringLiteral("system.caf")});
}

TEST_F(LiveCapture, NeitherSourceRecordingListsBothReasonsSystemAudioFirst)
{
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    // New connections to PipeWire fail; the graph already read keeps its own.
    test::EnvironmentScope unreachable({{"PIPEWIRE_REMOTE", "pm-no-such-daemon"}});
    try {
        session.start(microphone(), SystemAudioTap::Target::allExceptSelf());
        ADD_FAILURE() << "started";
    } catch (const SessionError& error) {
        const QStringList lines = error.localizedDescription().split(QLatin1Char('\n'));
        // The headline and one line per source. Fatal, because the lines are read by index below.
        ASSERT_EQ(lines.size(), 3) << error.localizedDescription().toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Nothing could be recorded."));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("System audio isn't being recorded: Creating the system audio tap failed (")))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Your microphone (Test Microphone) isn't being recorded: "
                                                       "Creating the audio callback for device %1 failed (")
                                            .arg(microphone()->id)))
            << lines[2].toStdString();
        // The warnings hold the same two texts, without the headline and in the same order.
        EXPECT_EQ(session.warnings(), lines.mid(1));
    }
}

TEST_F(LiveCapture, AMicrophoneSwitchedInLateStartsWithSilenceFromTheSessionsStart)
{
    const auto feed = feedMicrophone();
    // Made by hand with an id and a name the graph doesn't have, so starting with it fails and
    // leaves a warning.
    const AudioDevice missing{4242424, QStringLiteral("pm-missing-mic"), QStringLiteral("Missing Mic")};
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    int warningChanges = 0;
    QObject::connect(&session, &RecordingSession::warningsChanged, [&] { ++warningChanges; });
    QElapsedTimer elapsed;
    elapsed.start();
    session.start(missing, SystemAudioTap::Target::allExceptSelf());
    ASSERT_EQ(session.warnings().size(), 1);
    spinUntil(elapsed, 1000ms);

    session.switchMicrophone(*microphone());
    EXPECT_TRUE(session.warnings().isEmpty());
    // One change when the warning appeared at the start and one when the switch cleared it.
    EXPECT_EQ(warningChanges, 2);
    EXPECT_EQ(session.microphone(), microphone());
    EXPECT_TRUE(QFileInfo::exists(QDir(session.directory()).filePath(QStringLiteral("microphone.caf"))));
    spinUntil(elapsed, 2500ms);
    const QList<RecordedTrack> tracks = session.stop();
    ASSERT_EQ(tracks.size(), 2);
    const TrackSummary& mic = tracks[1].summary;
    const std::vector<float>& levels = mic.levels;
    // Fatal, because the checks below read 45 levels and start a search at level 75.
    ASSERT_GT(levels.size(), 100u);
    // The time before the switch at 1 s has to be filled with silence, which keeps the track in
    // step with the system audio. Levels 45 to 74 aren't checked, so the exact moment the tone
    // sets in is left open.
    for (size_t i = 0; i < 45; ++i)
        EXPECT_LE(levels[i], 0.01) << i;
    EXPECT_GT(*std::max_element(levels.begin() + 75, levels.end()), 0.3);
}

TEST_F(LiveCapture, AMicrophoneThatCantStartLeavesTheOldOneRecording)
{
    const auto feed = feedMicrophone();
    // A device the graph still shows but the session manager can no longer connect to.
    AudioGraph scripted;
    // The real graph's nodes plus one invented one. The real microphone still resolves and
    // records, while the ghost can be looked up but has nothing behind it in PipeWire.
    GraphSnapshot snapshot = m_graph.snapshot();
    GraphNode ghost{4242, {}, GraphNode::State::idle};
    ghost.props.insert(Keys::kMediaClass, QStringLiteral("Audio/Source"));
    ghost.props.insert(Keys::kNodeName, QStringLiteral("pm-missing-mic"));
    ghost.props.insert(Keys::kNodeDescription, QStringLiteral("Missing Mic"));
    ghost.props.insert(Keys::kAudioChannels, QStringLiteral("1"));
    snapshot.nodes.insert(ghost.id, ghost);
    scripted.applySnapshot(snapshot);
    AudioHardware hardware(scripted, {});
    const AudioDevice ghostDevice = *AudioDevices::device(ghost.id, hardware);
    const AudioDevice mic = *AudioDevices::device(m_microphoneName, hardware);

    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, hardware);
    // Without system audio the microphone is the sole source, so stop gives a single track at the
    // end.
    session.start(mic, std::nullopt);
    try {
        session.switchMicrophone(ghostDevice);
        ADD_FAILURE() << "switched";
    } catch (const AudioSystemError& error) {
        EXPECT_EQ(error.operation(), QStringLiteral("Starting audio device 4242"));
    }
    // The failed switch throws, but the session has to keep naming and recording the microphone it
    // had.
    EXPECT_EQ(session.microphone(), mic);
    // The old microphone goes on.
    EXPECT_NEAR(nextMicrophoneLevel(session), 0.5, 0.05);
    EXPECT_EQ(session.stop().size(), 1);
}

TEST_F(LiveCapture, AMicrophoneSwitchedToItselfGoesOnRecording)
{
    const auto feed = feedMicrophone();
    const AudioDevice mic = *microphone();
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    session.start(mic, std::nullopt);
    // Every switch links a new stream to the port the previous one was linked to.
    for (int i = 0; i < 5; ++i) {
        session.switchMicrophone(mic);
        // Peaks from before the switch are dropped inside the helper, so the tone has to come
        // through after it.
        EXPECT_NEAR(nextMicrophoneLevel(session), 0.5, 0.05) << "switch " << i;
    }
    EXPECT_EQ(session.microphone(), mic);
    // Switching five times goes on with the same track instead of adding new ones.
    EXPECT_EQ(session.stop().size(), 1);
}

TEST_F(LiveCapture, AMicrophoneThatGoesAwayWhileRecordingIsAWarning)
{
    const std::optional<AudioDevice> listed =
        makeMicrophone(QStringLiteral("pm-leaving-mic"), QStringLiteral("Leaving Mic"));
    ASSERT_TRUE(listed);
    const AudioDevice leaving = *listed;
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware);
    session.start(leaving, SystemAudioTap::Target::allExceptSelf());
    // Without a warning at the start, the one found later must come from the loss.
    ASSERT_TRUE(session.warnings().isEmpty()) << session.warnings().join(u'\n').toStdString();
    QEventLoop loop;
    QObject::connect(&session, &RecordingSession::warningsChanged, &loop, &QEventLoop::quit);
    // Ends the wait when no warning comes; the size check after it then fails instead of the test
    // hanging.
    QTimer::singleShot(kDeadline, &loop, &QEventLoop::quit);
    run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QString::number(leaving.id)});
    loop.exec();
    ASSERT_EQ(session.warnings().size(), 1);
    EXPECT_EQ(session.warnings()[0],
              QStringLiteral("Your microphone (Leaving Mic) isn't being recorded: Recording from audio device %1 failed ('stop')")
                  .arg(leaving.id));
    // microphone is what records now and is empty after the loss, while recordedMicrophone still
    // names the device the track came from.
    EXPECT_FALSE(session.microphone().has_value());
    EXPECT_EQ(session.recordedMicrophone(), leaving) << "what the track recorded up to the loss";
    // Losing the microphone ends neither the session nor its track: what was recorded up to then
    // is delivered beside the system audio.
    EXPECT_EQ(session.stop().size(), 2);
}

} // namespace
} // namespace pm
