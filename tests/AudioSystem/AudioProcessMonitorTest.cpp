/*
 * Feeds hand-built graph snapshots to an AudioGraph and checks what an AudioProcessMonitor,
 * reading them through AudioHardware, reports about processes and how many listeners it holds. A
 * monitor test fills a GraphBuilder, shows its snapshot, starts the monitor and reads the process
 * list; some then change the same builder and show it again. Results are read straight after
 * show() without turning an event loop, so a change has to arrive before show() returns. The
 * ProcessPaths tests at the end need no graph: they use small app folders on disk and the running
 * test process.
 */
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioProcessMonitor.h"
#include "AudioSystem/ProcessPaths.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pm {
namespace {

using AudioTest::GraphBuilder;
using State = GraphNode::State;

// A pid that no process has: above the kernel's largest.
constexpr int kNoSuchPid = 0x7FFFFFF0;

// The order of the fields matters: the monitor is built from the hardware and the hardware from
// the graph, and destruction runs backwards, so the monitor goes while both still exist.
class AudioProcessMonitorTest : public testing::Test {
protected:
    // The builder hands over its whole state, not a difference, so an object removed from it is
    // missing from the next snapshot.
    void show(const GraphBuilder& builder) { m_graph.applySnapshot(builder.snapshot()); }

    // Null when no process has the pid. The tests look a process up again after each show()
    // instead of keeping the pointer across a change.
    const AudioProcessInfo* process(int pid) const
    {
        for (const AudioProcessInfo& info : m_monitor.processes()) {
            if (info.pid == pid)
                return &info;
        }
        return nullptr;
    }

    AudioGraph m_graph;
    AudioHardware m_hardware{m_graph, {}};
    // Declared before the monitor because the monitor's callback writes to it. Tests compare it
    // with an earlier value and don't rely on an exact count.
    int m_changes = 0;
    AudioProcessMonitor m_monitor{m_hardware, [this] { ++m_changes; }};
};

TEST_F(AudioProcessMonitorTest, GroupsClientsByProcessAndNamesThem)
{
    // The test's own pid is one whose executable can be looked up; kNoSuchPid stands for a process
    // without one.
    const int self = int(getpid());
    GraphBuilder graph;
    // Four clients come to two processes. Clients 30 and 31 share a pid and are merged under the
    // first one's name; client 32 has an empty name and falls back to its application id; client
    // 33 has pid 0, for which the builder writes no pid at all, so it is not listed.
    graph.client(30, self, "Call App", 300)
        .client(31, self, "Call App [export]", 301)
        .client(32, kNoSuchPid, "", 302)
        .clientProperty(32, PipeWireKeys::kApplicationId, "org.example.Meet")
        .client(33, 0, "no pid", 303);
    show(graph);
    m_monitor.start();

    ASSERT_EQ(m_monitor.processes().size(), 2);
    const AudioProcessInfo* own = process(self);
    ASSERT_TRUE(own);
    const QString ownExecutable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_EQ(own->executablePath, ownExecutable);
    EXPECT_EQ(own->responsiblePath, ownExecutable);
    EXPECT_EQ(own->name, QStringLiteral("Call App"));
    EXPECT_EQ(own->bundleID, QString());
    EXPECT_EQ(own->responsibleBundleID, QString());

    // Neither a path nor an application name: named by its application id.
    const AudioProcessInfo* other = process(kNoSuchPid);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->executablePath, QString());
    EXPECT_EQ(other->name, QStringLiteral("org.example.Meet"));
    EXPECT_EQ(other->responsibleBundleID, QStringLiteral("org.example.Meet"));
    EXPECT_NE(other->id, own->id);
}

TEST_F(AudioProcessMonitorTest, RunningFlagsFollowTheProcessStreamsAndCallOnChange)
{
    const int self = int(getpid());
    GraphBuilder graph;
    // The last argument of node() is the id of the owning client, so stream 50 belongs to this
    // process through client 30 and stream 51 to the other through client 40. Stream 50 starts
    // idle, and an idle stream does not count as running.
    graph.client(30, self, "Player")
        .client(40, kNoSuchPid, "Recorder")
        .node(50, "Stream/Output/Audio", "player-out", "Out", State::idle, 30)
        .node(51, "Stream/Input/Audio", "recorder-in", "In", State::running, 40)
        .node(52, "Audio/Source", "mic", "Mic", State::running, 30);  // a device is no stream
    show(graph);
    m_monitor.start();
    ASSERT_EQ(m_monitor.processes().size(), 2);
    EXPECT_FALSE(process(self)->isRunningOutput);
    EXPECT_FALSE(process(self)->isRunningInput);
    EXPECT_TRUE(process(kNoSuchPid)->isRunningInput);
    EXPECT_FALSE(process(kNoSuchPid)->isRunningOutput);

    // Taken after start(), so that calls made while starting are not mistaken for the reaction to
    // the state change.
    const int before = m_changes;
    // setState() edits the builder and returns it, so this shows the same graph with one stream's
    // state changed.
    show(graph.setState(50, State::running));
    EXPECT_TRUE(process(self)->isRunningOutput);
    EXPECT_GT(m_changes, before);

    // The stream is still running when it disappears, so the flag has to be cleared by the removal
    // itself, without an idle state in between.
    show(graph.remove(50));
    EXPECT_FALSE(process(self)->isRunningOutput);
}

TEST_F(AudioProcessMonitorTest, AProcessThatLeavesLosesItsListenersAndANewOneIsIdentifiedAfresh)
{
    GraphBuilder graph;
    graph.client(30, kNoSuchPid, "First", 300);
    show(graph);
    m_monitor.start();
    const int listening = m_hardware.listenerCount();  // the list, and two for the process
    EXPECT_EQ(listening, 3);

    show(graph.remove(30));
    EXPECT_TRUE(m_monitor.processes().isEmpty());
    // The two listeners of the process are gone, 3 - 2 = 1. The one left is on the list, and it is
    // how the monitor notices the client added next.
    EXPECT_EQ(m_hardware.listenerCount(), 1);

    // PipeWire hands the freed id to the next client: it must not inherit the old identity.
    show(graph.client(30, kNoSuchPid - 1, "Second", 310));
    // The object id is 30 again, but pid and serial differ (310 after 300), so anything remembered
    // under the id alone would give the name "First" here.
    ASSERT_EQ(m_monitor.processes().size(), 1);
    EXPECT_EQ(m_monitor.processes().first().pid, kNoSuchPid - 1);
    EXPECT_EQ(m_monitor.processes().first().name, QStringLiteral("Second"));
}

TEST_F(AudioProcessMonitorTest, ClientsOfThePulseAudioServerAreTheProgramsTheyName)
{
    // Every client of pipewire-pulse carries the server's pid as the kernel's word.
    const int self = int(getpid());
    // Far enough below kNoSuchPid not to collide with kNoSuchPid - 1, which one of the programs
    // uses.
    const int server = kNoSuchPid - 10;
    // The kernel's pid is the server's for each of these clients; the program's own pid is only in
    // the claimed process id, which counts because the client API marks the connection as relayed.
    const auto pulseClient = [&](GraphBuilder& graph, uint32_t id, int pid, const QString& name) -> GraphBuilder& {
        return graph.client(id, server, name)
            .clientProperty(id, PipeWireKeys::kProcessId, QString::number(pid))
            .clientProperty(id, PipeWireKeys::kClientApi, PipeWireKeys::kPulseClientApi);
    };
    GraphBuilder graph;
    // The server's own connection claims the server's pid, so it stays a process of its own beside
    // the programs it serves.
    graph.client(30, server, "pipewire").clientProperty(30, PipeWireKeys::kProcessId, QString::number(server));
    pulseClient(graph, 31, kNoSuchPid, "Browser");
    pulseClient(graph, 32, kNoSuchPid - 1, "Call App");
    pulseClient(graph, 33, self, "Ourselves");
    // A native connection of the same program as client 33. Both resolve to this test's pid and
    // must give one process, and stream 52 on this client has to set the input flag of that merged
    // process.
    graph.client(34, self, "Ourselves [native]")
        .node(50, "Stream/Output/Audio", "browser-out", "Out", State::running, 31)
        .node(51, "Stream/Input/Audio", "call-in", "In", State::running, 32)
        .node(52, "Stream/Input/Audio", "own-in", "In", State::running, 34);
    show(graph);
    m_monitor.start();

    struct Expected {
        int pid;
        QString name;
        bool input;
        bool output;
    };
    const Expected expected[] = {
        {server, "pipewire", false, false},
        {kNoSuchPid, "Browser", false, true},
        {kNoSuchPid - 1, "Call App", true, false},
        {self, "Ourselves", true, false},  // both its connections
    };
    // Ids seen so far, to prove that programs sharing one server pid still get separate process
    // ids.
    QList<GraphObjectID> ids;
    for (const Expected& want : expected) {
        const AudioProcessInfo* info = process(want.pid);
        ASSERT_TRUE(info) << want.name.toStdString();
        EXPECT_EQ(info->name, want.name);
        EXPECT_EQ(info->isRunningInput, want.input) << want.name.toStdString();
        EXPECT_EQ(info->isRunningOutput, want.output) << want.name.toStdString();
        EXPECT_FALSE(ids.contains(info->id)) << want.name.toStdString();
        ids.append(info->id);
    }
    EXPECT_EQ(process(self)->executablePath, QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

TEST_F(AudioProcessMonitorTest, StartsOnlyOnceAndTakesTheClaimedPidWithoutTheDaemonsWord)
{
    GraphBuilder graph;
    // With pid 0 the builder leaves the kernel's pid out, so the claimed pid is the only one to go
    // by.
    graph.client(30, 0, "Sandboxed").clientProperty(30, PipeWireKeys::kProcessId, QString::number(kNoSuchPid));
    show(graph);
    m_monitor.start();
    const int listening = m_hardware.listenerCount();
    const int changes = m_changes;
    // A second start must neither register its listeners twice nor report a change, hence both
    // counts are compared.
    m_monitor.start();
    EXPECT_EQ(m_hardware.listenerCount(), listening);
    EXPECT_EQ(m_changes, changes);
    ASSERT_EQ(m_monitor.processes().size(), 1);
    EXPECT_EQ(m_monitor.processes().first().pid, kNoSuchPid);
}

TEST_F(AudioProcessMonitorTest, AReleasedMonitorUnregistersEverything)
{
    GraphBuilder graph;
    graph.client(30, kNoSuchPid, "One").client(31, kNoSuchPid - 1, "Two");
    show(graph);
    {
        // A monitor of its own, so that its end can be observed. The fixture's monitor is not
        // started here and adds no listeners: one for the list and two for each of two processes
        // make 5, and then 0.
        AudioProcessMonitor monitor(m_hardware);
        monitor.start();
        EXPECT_EQ(m_hardware.listenerCount(), 5);
    }
    EXPECT_EQ(m_hardware.listenerCount(), 0);
    // A listener left behind would be called by this change, after its monitor is gone.
    show(graph.remove(31));  // nothing left to call
}

class ProcessPathsTest : public testing::Test {
protected:
    // Makes <root>/<app>/Contents/Info.plist naming the identifier.
    QString makeApp(const QString& app, const QString& identifier)
    {
        const QString contents = m_root + QLatin1Char('/') + app + QStringLiteral("/Contents");
        // mkpath also creates the missing parents, Contents among them, and succeeds when the
        // folder already exists from an earlier run.
        QDir().mkpath(contents + QStringLiteral("/MacOS"));
        QFile plist(contents + QStringLiteral("/Info.plist"));
        // An ASSERT can't be used here because it returns without a value, and this function
        // returns a string.
        EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write(QStringLiteral("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                   "<key>CFBundleName</key><string>Name</string>"
                                   "<key>CFBundleIdentifier</key><string>%1</string></dict></plist>")
                        .arg(identifier)
                        .toUtf8());
        return m_root + QLatin1Char('/') + app;
    }

    QString m_root = QDir::tempPath() + QStringLiteral("/process-paths");
};

TEST_F(ProcessPathsTest, TheInnermostEnclosingAppWins)
{
    makeApp(QStringLiteral("A.app"), QStringLiteral("com.example.A"));
    makeApp(QStringLiteral("A.app/Contents/Frameworks/B.app"), QStringLiteral("com.example.B"));
    makeApp(QStringLiteral("Upper.APP"), QStringLiteral("com.example.Upper"));

    // No executable is created under MacOS: the answer depends on the path's ancestors and their
    // Info.plist. This path lies in both A.app and B.app, and the nearer one decides.
    EXPECT_EQ(ProcessPaths::bundleIdentifier(m_root + "/A.app/Contents/Frameworks/B.app/Contents/MacOS/B"),
              QStringLiteral("com.example.B"));
    EXPECT_EQ(ProcessPaths::bundleIdentifier(m_root + "/A.app/Contents/MacOS/A"), QStringLiteral("com.example.A"));
    EXPECT_FALSE(ProcessPaths::bundleIdentifier(m_root + "/A.app"));  // only ancestors count
    // This app has a valid Info.plist too, but the suffix is matched by case, so ".APP" is not
    // taken for an app.
    EXPECT_FALSE(ProcessPaths::bundleIdentifier(m_root + "/Upper.APP/Contents/MacOS/U"));
    EXPECT_FALSE(ProcessPaths::bundleIdentifier(QStringLiteral("/usr/bin/say")));
}

TEST_F(ProcessPathsTest, ExecutablePathComesFromTheProcessTable)
{
    EXPECT_EQ(ProcessPaths::executablePath(int(getpid())), QFileInfo("/proc/self/exe").canonicalFilePath());
    // A pid that can't be looked up gives an empty path, not an error; pid 0 is treated the same
    // way.
    EXPECT_EQ(ProcessPaths::executablePath(kNoSuchPid), QString());
    EXPECT_EQ(ProcessPaths::executablePath(0), QString());
}

} // namespace
} // namespace pm
