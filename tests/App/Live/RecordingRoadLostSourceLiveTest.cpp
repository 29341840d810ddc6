// A source that goes away in the middle of a recording, against the harness's PipeWire: the
// microphone's node destroyed with another microphone left or with none left, the system-audio
// tap's node destroyed. They report themselves skipped when that PipeWire isn't running.

#include "LiveRecordingRoad.h"

#include "Foundation/HostTime.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace pm {
namespace {

using namespace std::chrono_literals;
using LiveRecordingRoad = test::LiveRecordingRoad;

// Seconds into the recording's files of now on the host clock the tracks are stamped with.
double secondsSince(quint64 start)
{
    return double(qint64(HostTime::now() - start)) / 1e9;
}

const ActivityEntry* findEntry(const QList<ActivityEntry>& entries, const QString& message)
{
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [&](const ActivityEntry& entry) { return entry.message == message; });
    return found == entries.cend() ? nullptr : &*found;
}

std::optional<uint32_t> nodeNamed(const AudioGraph& graph, const std::function<bool(const QString&)>& matches)
{
    for (const GraphNode& node : graph.snapshot().nodes) {
        if (matches(node.props.value(PipeWireKeys::kNodeName)))
            return node.id;
    }
    return std::nullopt;
}

TEST_F(LiveRecordingRoad, WhenTheRecordedMicrophoneGoesAwayTheTrackMovesOnToTheOneLeft)
{
    const auto leaving = AudioTest::makeMicrophone(m_graph, m_hardware, QStringLiteral("pm-leaving-mic"),
                                                   QStringLiteral("Leaving Mic"));
    ASSERT_TRUE(leaving);
    ASSERT_TRUE(makeDefault(kMicrophone));
    const auto remainingFeed = feedMicrophone();
    const auto leavingFeed =
        AudioTest::feedMicrophone(m_graph, m_folder.path(), leaving->uid, 600, QStringLiteral("pm-leaving-feed"));
    m_model->settings().setMicrophone(leaving->uid);
    m_model->start();
    startRecording();
    ASSERT_TRUE(m_road->session() && m_road->session()->startHostTime());
    const quint64 start = *m_road->session()->startHostTime();
    EXPECT_EQ(m_model->microphoneName(), "Leaving Mic");
    keepRecording(1500ms);

    const double lost = secondsSince(start);
    ASSERT_TRUE(AudioTest::run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), leaving->uid}));
    ASSERT_TRUE(test::spinUntil([&] { return m_model->microphoneName() == kMicrophoneName; }, 10000))
        << messages().join('\n').toStdString();
    const double switched = secondsSince(start);
    keepRecording(1000ms);
    EXPECT_EQ(m_model->microphoneName(), kMicrophoneName);
    const QStringList shown = test::messagesOf(m_model->warnings());
    EXPECT_TRUE(shown.isEmpty()) << "the lost microphone's warning left with the switch: "
                                 << shown.join('\n').toStdString();
    const ActivityEntry* changed = findEntry(m_entries, QStringLiteral("Microphone changed to Test Microphone"));
    ASSERT_TRUE(changed) << messages().join('\n').toStdString();
    EXPECT_EQ(changed->details, QStringLiteral("Was Leaving Mic. The track goes on in the same file."));
    stopRecording();

    ASSERT_EQ(m_model->state().kind, Kind::saved) << m_model->state().message.toStdString();
    // Nothing plays, so the mix is the microphone track.
    const test::DecodedSound mix = test::decodedSound(m_model->state().url);
    const double before = mix.strongest(600, 0.3, lost);
    EXPECT_GT(before, 0.1) << "the leaving microphone up to its loss";
    EXPECT_LT(mix.strongest(1000, 0.3, lost), before / 10);
    const double after = mix.strongest(1000, switched + 0.3);
    EXPECT_GT(after, 0.1) << "the remaining microphone after the switch, in the same track";
    EXPECT_LT(mix.strongest(600, switched + 0.3), after / 10);
}

// The tap's node destroyed while both sources record, then the microphone's with no other
// microphone left: the recorder's warnings and the activity log say so within a second each
// time, and what each source recorded up to its loss is in the saved file, silence from the
// moment it went. The microphone that comes back takes the track on. Each moment is placed in
// the file on the host clock the tracks are stamped with, from the session's start: a source
// went after the destroying command was started and before PipeWire no longer listed its node,
// however long that took the machine.
TEST_F(LiveRecordingRoad, SourcesThatGoAwayAreToldAtOnceAndWhatTheyRecordedIsSaved)
{
    m_model->settings().setMicrophone(kMicrophone);
    m_model->start();
    const auto feed = feedMicrophone();
    const auto player = AudioTest::play(m_graph, m_folder.path(), QStringLiteral("pm-road-player"), 440);
    startRecording();
    ASSERT_TRUE(m_road->session() && m_road->session()->startHostTime());
    const quint64 start = *m_road->session()->startHostTime();
    const auto now = [start] { return secondsSince(start); };
    const QString tapPrefix = QLatin1String(AudioDevices::kOwnDevicePrefix) + QStringLiteral(".tap.");
    // The check's own connection to the graph may see the session's tap a moment later.
    std::optional<uint32_t> tap;
    ASSERT_TRUE(AudioTest::waitUntil(m_graph, [&] {
        tap = nodeNamed(m_graph, [&](const QString& name) { return name.startsWith(tapPrefix); });
        return tap.has_value();
    }, AudioTest::kLiveDeadline));
    const uint32_t microphone = device(kMicrophone)->id;
    QStringList told;
    // When a source went, in the file's seconds: at the earliest as the command started, at
    // the latest once the graph no longer lists its node.
    struct Loss {
        double earliest = 0;
        double latest = 0;
    };
    const auto destroy = [&](uint32_t node, const QString& warning, Loss& loss) {
        loss.earliest = now();
        ASSERT_TRUE(AudioTest::run(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QString::number(node)}));
        ASSERT_TRUE(AudioTest::waitUntil(m_graph, [&] {
            const auto& nodes = m_graph.snapshot().nodes;
            return std::none_of(nodes.cbegin(), nodes.cend(), [&](const GraphNode& listed) { return listed.id == node; });
        }, AudioTest::kLiveDeadline));
        loss.latest = now();
        told.append(warning);
        EXPECT_TRUE(test::spinUntil([&] { return test::messagesOf(m_model->warnings()) == told; }, 1000))
            << test::messagesOf(m_model->warnings()).join('\n').toStdString();
        const ActivityEntry* logged = findEntry(m_entries, warning);
        ASSERT_TRUE(logged) << messages().join('\n').toStdString();
        EXPECT_EQ(logged->level, ActivityEntry::Level::warning);
    };
    keepRecording(1200ms);

    Loss system;
    destroy(*tap, QStringLiteral("System audio isn't being recorded: Recording from audio device %1 failed ('stop')")
                      .arg(*tap), system);
    EXPECT_EQ(m_model->microphoneName(), kMicrophoneName);
    keepRecording(1200ms);
    Loss lostMicrophone;
    destroy(microphone, QStringLiteral("Your microphone (Test Microphone) isn't being recorded: Recording from audio "
                                       "device %1 failed ('stop')")
                            .arg(microphone), lostMicrophone);
    EXPECT_EQ(m_model->microphoneName(), std::nullopt);
    keepRecording(800ms);

    const double back = now();
    restoreMicrophone();
    const auto again = AudioTest::feedMicrophone(m_graph, m_folder.path(), QString(kMicrophone), 1000,
                                                 QStringLiteral("pm-mic-feed-again"));
    ASSERT_TRUE(test::spinUntil([&] { return m_model->microphoneName() == kMicrophoneName; }, 10000))
        << messages().join('\n').toStdString();
    const double fed = now();
    const ActivityEntry* changed = findEntry(m_entries, QStringLiteral("Microphone changed to Test Microphone"));
    ASSERT_TRUE(changed) << messages().join('\n').toStdString();
    EXPECT_EQ(changed->details, QStringLiteral("Was Test Microphone. The track goes on in the same file."));
    EXPECT_EQ(test::messagesOf(m_model->warnings()), told.mid(0, 1)) << "the microphone's warning left when it came back";
    keepRecording(1000ms);
    stopRecording();

    ASSERT_EQ(m_model->state().kind, Kind::saved) << m_model->state().message.toStdString();
    const test::DecodedSound mix = test::decodedSound(m_model->state().url);
    // What the last buffers of a source and the encoder's frames carry past its loss.
    constexpr double kSpread = 0.1;
    const std::string moments = QStringLiteral("system audio lost between %1 and %2 s, microphone between %3 and %4 s")
                                    .arg(system.earliest).arg(system.latest)
                                    .arg(lostMicrophone.earliest).arg(lostMicrophone.latest).toStdString();
    EXPECT_GT(mix.strongest(440, 0.3, 0.9), 0.1) << "the system audio from the start";
    EXPECT_GT(mix.strongest(440, system.earliest - 0.6, system.earliest), 0.1) << "the system audio up to its loss";
    EXPECT_LT(mix.strongest(440, system.latest + kSpread), 0.01) << "nothing of the system audio after its loss; "
                                                                  << moments;
    EXPECT_GT(mix.strongest(1000, system.latest + kSpread, lostMicrophone.earliest), 0.1) << "the microphone went on";
    EXPECT_GT(mix.strongest(1000, lostMicrophone.earliest - 0.6, lostMicrophone.earliest), 0.1)
        << "the microphone up to its loss";
    EXPECT_LT(mix.strongest(1000, lostMicrophone.latest + kSpread, back), 0.01)
        << "nothing while no microphone was there; " << moments;
    EXPECT_GT(mix.strongest(1000, fed + 0.3), 0.1) << "the microphone that came back, in the same track";
}

} // namespace
} // namespace pm
