#pragma once
// Sound for the checks against the test script's PipeWire: pw-play processes that last as
// long as a check, tone files made by ffmpeg, the test microphone fed a tone, players on the
// test sink and further virtual microphones. Header-only; the test's main thread.

#include "AudioFixtures.h"
#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace pm::AudioTest {

inline constexpr std::chrono::seconds kLiveDeadline{60};

// A pw-play process for the length of a check.
class Player {
public:
    explicit Player(const QStringList& arguments)
    {
        m_process.start(QStringLiteral("pw-play"), arguments);
        m_process.waitForStarted();
    }
    ~Player()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// "<folder>/<name>.wav": 20 s at 48 kHz of an ffmpeg lavfi expression.
inline QString toneFile(const QString& folder, const QString& name, const QString& expression)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".wav"));
    EXPECT_TRUE(test::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              expression + QStringLiteral(":s=48000:d=20"), path}));
    return path;
}

inline bool nodeRunning(const AudioGraph& graph, const QString& name)
{
    for (const GraphNode& node : graph.snapshot().nodes) {
        if (node.props.value(PipeWireKeys::kNodeName) == name)
            return node.state == GraphNode::State::running;
    }
    return false;
}

// The microphone hears a tone of amplitude 0.5 (1 kHz unless told), played by a player of the
// given name. The feeding player is no program's playback (its class says so), so a tap leaves
// it alone.
inline std::unique_ptr<Player> feedMicrophone(AudioGraph& graph, const QString& folder, const QString& microphone,
                                              int frequency = 1000, const QString& feed = QStringLiteral("pm-mic-feed"))
{
    const QString path = toneFile(folder, feed, QStringLiteral("aevalsrc=0.5*sin(2*PI*%1*t)").arg(frequency));
    auto player = std::make_unique<Player>(
        QStringList{QStringLiteral("--target"), QStringLiteral("0"), QStringLiteral("-P"),
                    QStringLiteral("{ node.name=%1 media.class=Stream/Output/Audio/Feed }").arg(feed), path});
    bool linked = false;
    waitUntil(
        graph,
        [&] {
            // Asked again after success too: a second link of the same ports is refused.
            linked = linked
                || run(QStringLiteral("pw-link"),
                       {feed + QStringLiteral(":output_MONO"), microphone + QStringLiteral(":input_MONO")});
            return linked;
        },
        kLiveDeadline);
    EXPECT_TRUE(linked);
    EXPECT_TRUE(waitUntil(graph, [&] { return nodeRunning(graph, feed); }, kLiveDeadline));
    return player;
}

// "<folder>/<name>.wav": a tone of amplitude 0.5, in stereo or mono.
inline QString toneFile(const QString& folder, const QString& name, int frequency, int channels)
{
    const QString sine = QStringLiteral("0.5*sin(2*PI*%1*t)").arg(frequency);
    return toneFile(folder, name, QStringLiteral("aevalsrc=") + (channels == 1 ? sine : QStringLiteral("%1|%1").arg(sine)));
}

// A program named `name` playing a file of `channels` channels on the test sink.
inline std::unique_ptr<Player> playFile(AudioGraph& graph, const QString& name, const QString& path, int channels)
{
    // A mono player keeps its one port: the session manager would give it the sink's two.
    const QString properties = channels == 1 ? QStringLiteral("{ node.name=%1 stream.dont-remix=true }").arg(name)
                                             : QStringLiteral("{ node.name=%1 }").arg(name);
    auto player = std::make_unique<Player>(QStringList{QStringLiteral("-P"), properties, path});
    EXPECT_TRUE(waitUntil(graph, [&] { return nodeRunning(graph, name); }, kLiveDeadline)) << name.toStdString();
    return player;
}

// A program named `name` playing a tone on the test sink, in stereo or mono.
inline std::unique_ptr<Player> play(AudioGraph& graph, const QString& folder, const QString& name, int frequency,
                                    int channels = 2)
{
    return playFile(graph, name, toneFile(folder, name, frequency, channels), channels);
}

// Another virtual microphone, made by pw-cli; the device once the graph lists it.
inline std::optional<AudioDevice> makeMicrophone(AudioGraph& graph, AudioHardware& hardware, const QString& name,
                                                 const QString& description)
{
    const QString properties = QStringLiteral("{ factory.name=support.null-audio-sink node.name=%1 "
                                              "node.description=\"%2\" media.class=Audio/Source/Virtual "
                                              "object.linger=true audio.position=[ MONO ] }")
                                   .arg(name, description);
    if (!run(QStringLiteral("pw-cli"), {QStringLiteral("create-node"), QStringLiteral("adapter"), properties}))
        return std::nullopt;
    waitUntil(graph, [&] { return AudioDevices::device(name, hardware).has_value(); }, kLiveDeadline);
    return AudioDevices::device(name, hardware);
}

} // namespace pm::AudioTest
