/*
 * Runs the device queries and property listeners against a PipeWire graph made by hand. The tests
 * describe nodes, ports, clients and the default source with GraphBuilder, and show puts the
 * resulting snapshot into the AudioGraph behind AudioHardware. Queries and listeners work from
 * that snapshot, so a change to the builder has no effect until show is called again. Failures are
 * compared by their text, which names the device and ends in a four-character code.
 */
#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioSystemError.h"
#include "AudioSystem/GraphQueries.h"
#include "AudioSystem/PropertyListener.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace pm {
namespace {

using AudioTest::GraphBuilder;
using State = GraphNode::State;

class AudioDevicesTest : public testing::Test {
protected:
    // The new snapshot replaces the whole graph: nodes that it lacks are gone.
    void show(const GraphBuilder& builder) { m_graph.applySnapshot(builder.snapshot()); }

    QStringList listedUids()
    {
        QStringList uids;
        for (const AudioDevice& device : AudioDevices::inputDevices(m_hardware))
            uids.append(device.uid);
        return uids;
    }

    // The description of what the reader threw; "" when it did not throw.
    template <typename Read>
    static QString failureOf(Read read)
    {
        // Catches only AudioSystemError, so an exception of another type leaves the helper and
        // fails the test.
        try {
            read();
        } catch (const AudioSystemError& error) {
            return error.localizedDescription();
        }
        return {};
    }

    // The order of these members matters: m_hardware is built from the graph and the log, so it
    // must be created after them and destroyed before them.
    AudioGraph m_graph;
    AudioTest::RecordingLog m_log;
    AudioHardware m_hardware{m_graph, m_log.function()};
};

TEST_F(AudioDevicesTest, ListsDevicesWithAnInputInGraphOrderWithUidNameAndTransport)
{
    GraphBuilder graph;
    // Sources, virtual sources and duplex nodes have an input. The sink, the recording stream and
    // the camera are there to be left out.
    graph.node(40, "Audio/Sink", "speakers", "Speakers")
        .node(41, "Audio/Source", "alsa_input.usb-mic", "USB Mic")
        .nodeProperty(41, PipeWireKeys::kDeviceBus, "usb")
        .node(42, "Audio/Source/Virtual", "pm-mic", "Virtual Mic")
        .node(43, "Stream/Input/Audio", "recorder", "Recorder", State::running)
        .node(44, "Audio/Duplex", "headset", "Headset")
        .nodeProperty(44, PipeWireKeys::kDeviceApi, "alsa")
        .node(45, "Video/Source", "camera", "Camera");
    show(graph);

    // The transport comes from different places: the bus property for node 41, the virtual media
    // class for 42, and the "alsa" API without a bus for 44, which counts as built in.
    const QList<AudioDevice> expected = {
        {41, "alsa_input.usb-mic", "USB Mic", AudioDevice::Transport::usb},
        {42, "pm-mic", "Virtual Mic", AudioDevice::Transport::virtualDevice},
        {44, "headset", "Headset", AudioDevice::Transport::builtIn},
    };
    EXPECT_EQ(AudioDevices::inputDevices(m_hardware), expected);

    // An output-only device is still found by its id.
    const auto speakers = AudioDevices::device(40, m_hardware);
    ASSERT_TRUE(speakers);
    EXPECT_EQ(speakers->uid, QStringLiteral("speakers"));
    EXPECT_FALSE(AudioDevices::device(43 + 100, m_hardware));
}

TEST_F(AudioDevicesTest, ADeviceWithoutANameIsListedUnderItsUid)
{
    GraphBuilder graph;
    // The null string leaves the node without a description, so its uid has to stand in as the
    // name.
    graph.node(50, "Audio/Source", "alsa_input.nameless", QString());
    show(graph);
    const QList<AudioDevice> devices = AudioDevices::inputDevices(m_hardware);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().name, QStringLiteral("alsa_input.nameless"));
}

TEST_F(AudioDevicesTest, NeverListsOurOwnDevices)
{
    const int ownPid = int(getpid());
    GraphBuilder graph;
    // Nodes 60 to 62 are dropped because their uid begins with our identifier, whether a dot,
    // nothing or more letters follow. Node 63 has it later in the uid and stays. Node 64 has an
    // ordinary uid but belongs to client 70, which has our process id; node 65 belongs to another
    // process and stays.
    graph.node(60, "Audio/Source", "com.northwick.murmurcastle.tap.4F1C", "Tap")
        .node(61, "Audio/Source", "com.northwick.murmurcastle", "Bare prefix")
        .node(62, "Audio/Source", "com.northwick.murmurcastleXYZ", "Longer")
        .node(63, "Audio/Source", "mic.com.northwick.murmurcastle", "Prefix later")
        .node(64, "Audio/Source/Virtual", "made-here", "Made by this process", State::idle, 70)
        .node(65, "Audio/Source/Virtual", "made-elsewhere", "Made by another process", State::idle, 71)
        .client(70, ownPid, "tests")
        .client(71, ownPid + 100000, "other");
    show(graph);

    EXPECT_EQ(listedUids(), (QStringList{"mic.com.northwick.murmurcastle", "made-elsewhere"}));
    // Found by id all the same.
    EXPECT_TRUE(AudioDevices::device(60, m_hardware));
    EXPECT_TRUE(AudioDevices::device(64, m_hardware));
}

TEST_F(AudioDevicesTest, FindsADeviceByItsExactUid)
{
    GraphBuilder graph;
    graph.node(80, "Audio/Source", "USB-Mic", "USB Mic").node(81, "Audio/Sink", "speakers", "Speakers");
    show(graph);
    ASSERT_TRUE(AudioDevices::device(QStringLiteral("USB-Mic"), m_hardware));
    EXPECT_EQ(AudioDevices::device(QStringLiteral("USB-Mic"), m_hardware)->id, 80u);
    // The uid is compared with its case, so the lower-case spelling finds nothing.
    EXPECT_FALSE(AudioDevices::device(QStringLiteral("usb-mic"), m_hardware));
    EXPECT_FALSE(AudioDevices::device(QStringLiteral("speakers"), m_hardware));  // not an input
}

TEST_F(AudioDevicesTest, TheDefaultInputFollowsTheDefaultMetadata)
{
    GraphBuilder graph;
    graph.node(90, "Audio/Source", "mic-a", "A").node(91, "Audio/Source", "mic-b", "B");
    graph.node(92, "Audio/Sink", "speakers", "Speakers");
    // The default is given as a node name, not an id, and node 91 is found through it.
    show(graph.defaultSource("mic-b"));
    ASSERT_TRUE(AudioDevices::defaultInputDevice(m_hardware));
    EXPECT_EQ(AudioDevices::defaultInputDevice(m_hardware)->uid, QStringLiteral("mic-b"));

    show(graph.defaultSource("mic-a"));
    EXPECT_EQ(AudioDevices::defaultInputDevice(m_hardware)->uid, QStringLiteral("mic-a"));

    // A default that names a sink, or a node that isn't in the graph, gives no device; the lookup
    // doesn't fall back to one of the microphones.
    show(graph.defaultSource("speakers"));
    EXPECT_FALSE(AudioDevices::defaultInputDevice(m_hardware));
    show(graph.defaultSource("gone"));
    EXPECT_FALSE(AudioDevices::defaultInputDevice(m_hardware));
}

TEST_F(AudioDevicesTest, ReadsTheInputStreamFormatOrFailsForADeviceWithoutInput)
{
    GraphBuilder graph;
    // Channels are counted from ports. Node 100 has two outgoing ports and one incoming port,
    // which isn't counted, so it has 2 channels. Its rate is read from its own property.
    graph.node(100, "Audio/Source", "stereo-mic", "Stereo")
        .nodeProperty(100, PipeWireKeys::kAudioRate, "44100")
        .port(101, 100, "out")
        .port(102, 100, "out")
        .port(103, 100, "in")
        .node(104, "Audio/Source/Virtual", "virtual-mic", "Virtual")
        .port(105, 104, "in")
        .port(106, 104, "out", true)
        .node(107, "Audio/Duplex", "headset", "Headset")
        .port(108, 107, "out")
        .port(109, 107, "out", true)
        .node(110, "Audio/Sink", "speakers", "Speakers")
        .port(111, 110, "in")
        .port(112, 110, "out", true);
    show(graph);

    const CaptureStream::Format format = AudioDevices::inputStreamFormat(100, m_hardware);
    EXPECT_EQ(format.sampleRate, 44100.0);
    EXPECT_EQ(format.channels, 2);
    EXPECT_TRUE(format.isFloat32);
    EXPECT_TRUE(format.isPlanar);
    EXPECT_EQ(format.bitsPerSample, 32);
    // Without a rate of its own a device runs at the graph's clock rate.
    EXPECT_EQ(AudioDevices::inputStreamFormat(104, m_hardware).sampleRate, 48000.0);
    // A virtual source captures through ports marked as monitors; a duplex node's monitors aren't its input.
    EXPECT_EQ(AudioDevices::inputStreamFormat(104, m_hardware).channels, 1);
    EXPECT_EQ(AudioDevices::inputStreamFormat(107, m_hardware).channels, 1);

    // The speakers have an outgoing port too, but it is a monitor, and a monitor doesn't turn a
    // sink into an input.
    EXPECT_EQ(failureOf([&] { AudioDevices::inputStreamFormat(110, m_hardware); }),
              QStringLiteral("Finding an input stream on device 110 failed ('!dev')"));
}

TEST_F(AudioDevicesTest, FailuresNameTheDeviceAndWhetherTheAudioSystemAnswers)
{
    GraphBuilder graph;
    graph.node(120, "Stream/Output/Audio", "player", "Player").node(121, "Audio/Source", "mic", "Mic");
    show(graph);
    // Node 120 exists, but it is a playback stream, and the error is the same as for a device
    // without an input.
    EXPECT_EQ(failureOf([&] { AudioDevices::inputStreamFormat(120, m_hardware); }),
              QStringLiteral("Finding an input stream on device 120 failed ('!dev')"));
    EXPECT_EQ(failureOf([&] { AudioDevices::uid(999, m_hardware); }),
              QStringLiteral("Finding audio device 999 failed ('!dev')"));
    // Any node's name is what a stream of ours asks for, a device's or not.
    EXPECT_EQ(AudioDevices::uid(120, m_hardware), QStringLiteral("player"));
    EXPECT_EQ(GraphQueries::transport(m_hardware.snapshot(), 120), AudioDevice::Transport::unknown);

    // An empty graph means that the audio system doesn't answer. Node 121 existed a moment ago,
    // yet the code is now 'stop' and not '!dev', which tells this case apart from a device that is
    // missing from a working graph.
    m_graph.applySnapshot(GraphSnapshot{});
    EXPECT_EQ(failureOf([&] { AudioDevices::inputStreamFormat(121, m_hardware); }),
              QStringLiteral("Finding an input stream on device 121 failed ('stop')"));
    EXPECT_EQ(failureOf([&] { AudioDevices::uid(121, m_hardware); }),
              QStringLiteral("Finding audio device 121 failed ('stop')"));
    EXPECT_TRUE(AudioDevices::inputDevices(m_hardware).isEmpty());
}

TEST_F(AudioDevicesTest, ListenersHearChangesOfTheirQueryOnlyAndStopWhenReleased)
{
    GraphBuilder graph;
    graph.node(130, "Audio/Source", "mic", "Mic").node(131, "Stream/Output/Audio", "player", "Player");
    show(graph);
    int deviceChanges = 0;
    // Held by pointer so that the test can release it midway. The query's answer is compared
    // between snapshots, and the callback runs only when that answer differs.
    auto listener = std::make_unique<PropertyListener>(
        kSystemGraphObject, AudioHardware::whenAnswerChanges(&GraphQueries::devices), [&] { ++deviceChanges; },
        m_hardware);
    ASSERT_TRUE(listener->isRegistered());
    EXPECT_EQ(m_hardware.listenerCount(), 1);

    show(graph.setState(131, State::running));  // no device changed
    EXPECT_EQ(deviceChanges, 0);
    show(graph.node(132, "Audio/Source", "usb-mic", "USB Mic"));
    EXPECT_EQ(deviceChanges, 1);
    show(graph.remove(132));
    EXPECT_EQ(deviceChanges, 2);

    listener.reset();
    EXPECT_EQ(m_hardware.listenerCount(), 0);
    // A listener still registered would raise the count to 3 here.
    show(graph.node(133, "Audio/Source", "another", "Another"));
    EXPECT_EQ(deviceChanges, 2);
}

TEST_F(AudioDevicesTest, AListenerOnAnUnknownObjectIsRefusedAndRemovesNothing)
{
    GraphBuilder graph;
    graph.node(140, "Audio/Source", "mic", "Mic");
    show(graph);
    int calls = 0;
    const auto nameOf = [](GraphObjectID node) {
        return AudioHardware::whenAnswerChanges(
            [node](const GraphSnapshot& snapshot) { return GraphQueries::name(snapshot, node); });
    };
    // Listens to the name of a single node, so it needs an id that is in the graph.
    PropertyListener kept(140, nameOf(140), [&] { ++calls; }, m_hardware);
    {
        // No node has the id 777. The callback adds 100 so that a wrong call would stand out: the
        // total at the end would no longer be 1.
        PropertyListener refused(777, nameOf(777), [&] { calls += 100; }, m_hardware);
        EXPECT_FALSE(refused.isRegistered());
        EXPECT_EQ(m_hardware.listenerCount(), 1);
    }
    EXPECT_EQ(m_hardware.listenerCount(), 1);  // the refused one took nobody's registration with it
    // The description is what the name query returns, so changing it must reach the listener that
    // was kept.
    show(graph.nodeProperty(140, PipeWireKeys::kNodeDescription, "Renamed"));
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace pm
