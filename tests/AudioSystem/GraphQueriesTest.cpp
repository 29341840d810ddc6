/*
 * Checks how GraphQueries derives processes from a snapshot: which pid a client belongs to, which
 * sources a process records from, and whether the answers follow changes to the clients. The
 * graphs are built by GraphBuilder and handed to the queries directly, without an AudioGraph or a
 * monitor. The pid test also starts real processes with chosen file names, because the name of the
 * executable behind a pid takes part in the decision. The small functions in between reduce
 * results to lists that compare in one expectation.
 */
#include "AudioSystem/GraphQueries.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pm {
namespace {

using AudioTest::GraphBuilder;

// A process whose executable has the given file name: a copy of cat, waiting on its
// input until the object goes away.
class NamedProcess {
public:
    // If the copy or the start fails, no process runs and pid() returns 0; the test has to check
    // for that before using it.
    explicit NamedProcess(const QString& name)
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/named-process");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        // QFile::copy() doesn't overwrite, so a copy left by an earlier run would make it fail.
        QFile::remove(path);
        if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("cat")), path))
            return;
        // Without arguments cat reads its standard input, a pipe held open by m_process, and so
        // keeps running until that is closed.
        m_process.start(path, {});
        m_process.waitForStarted(5000);
    }
    ~NamedProcess()
    {
        // Closing the pipe gives cat its end of file and it exits by itself; kill() is for when
        // that takes over 5 s.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    int32_t pid() const { return int32_t(m_process.processId()); }

private:
    QProcess m_process;
};

QList<int32_t> processPids(const GraphSnapshot& graph)
{
    QList<int32_t> pids;
    for (const GraphProcess& process : GraphQueries::processes(graph))
        pids.append(process.pid);
    return pids;
}

// Turns the optional owner into a list of one or none, so that it compares with the same expected
// value as processPids().
QList<int32_t> owningPids(const GraphSnapshot& graph, GraphObjectID node)
{
    const std::optional<int32_t> owner = GraphQueries::owningPid(graph, node);
    return owner ? QList<int32_t>{*owner} : QList<int32_t>{};
}

TEST(GraphQueriesTest, AClientBelongsToTheProcessItSpeaksFor)
{
    // Both must stay alive through the whole loop below, since their executable names are looked
    // up by pid for each case that uses them.
    const NamedProcess pipewire(QStringLiteral("pipewire"));
    const NamedProcess pulseServer(QStringLiteral("pipewire-pulse"));
    ASSERT_GT(pipewire.pid(), 0);
    ASSERT_GT(pulseServer.pid(), 0);
    const QString self = QString::number(getpid());
    const QString server = QString::number(pipewire.pid());
    const QString pulse = QString::number(pulseServer.pid());
    const QString gone = QString::number(0x7FFFFFF1);  // above the kernel's largest pid
    const QString named = QString::number(0x7FFFFFF0);
    const QString none;

    struct Case {
        const char* what;
        QString kernel;   // pipewire.sec.pid
        QString claimed;  // application.process.id
        QString api;      // client.api
        QString expected;
    };
    // The kernel's pid wins unless it is that of a server relaying for others. For "a client that
    // pipewire relays" the kernel's pid leads to an executable named pipewire, so the claimed
    // 0x7FFFFFF0 is taken; for the sandboxed client it leads to this test, so the same claim is
    // ignored. Where the executable can't be looked up, the client API decides. A missing or
    // malformed claim such as "12ab" falls back to the kernel's pid.
    const Case cases[] = {
        {"a native client", self, self, none, self},
        {"a native client that names no process", self, none, none, self},
        {"a sandboxed native client names a pid of its own namespace", self, named, none, self},
        {"a native client of a process that is gone", gone, named, none, gone},
        {"a client that pipewire relays", server, named, none, named},
        {"a client that pipewire-pulse relays", pulse, named, none, named},
        {"a PulseAudio client whose server can't be looked up", gone, named, "pipewire-pulse", named},
        {"a server's own client", server, server, none, server},
        {"a relayed client that names no process", pulse, none, "pipewire-pulse", pulse},
        {"a relayed client that names no valid pid", pulse, "12ab", "pipewire-pulse", pulse},
        {"a client without the kernel's word", none, named, none, named},
        {"a client with no pid at all", none, none, none, none},
    };
    constexpr uint32_t kClient = 30;
    constexpr uint32_t kStream = 50;
    for (const Case& test : cases) {
        // Pid 0 keeps the builder from writing a kernel pid, so the client has just the pid
        // properties added from the case below.
        GraphSnapshot graph = GraphBuilder()
                                  .client(kClient, 0, QStringLiteral("App"))
                                  .node(kStream, QStringLiteral("Stream/Output/Audio"), QStringLiteral("app-out"),
                                        QStringLiteral("Out"), GraphNode::State::running, kClient)
                                  .snapshot();
        GraphProperties& props = graph.clients[kClient].props;
        for (const auto& [key, value] : {std::pair{PipeWireKeys::kSecurityPid, test.kernel},
                                         {PipeWireKeys::kProcessId, test.claimed},
                                         {PipeWireKeys::kClientApi, test.api}}) {
            // An empty column means that the property is absent, which is a different case from a
            // property with an empty value.
            if (!value.isEmpty())
                props.insert(key, value);
        }
        // No expected pid means no process at all, hence an empty list and not a list holding 0.
        const QList<int32_t> expected = test.expected.isEmpty() ? QList<int32_t>{} : QList{test.expected.toInt()};
        EXPECT_EQ(processPids(graph), expected) << test.what;
        // The stream names its client and not a pid, so its owner has to come out the same as the
        // process found from the client.
        EXPECT_EQ(owningPids(graph, kStream), expected) << test.what << " (the stream's owner)";
    }
}

TEST(GraphQueriesTest, AProcessRecordsFromTheSourcesLinkedIntoItsRunningInputStreams)
{
    constexpr uint32_t kClient = 30, kOtherClient = 31;
    constexpr uint32_t kBuiltIn = 60, kVirtual = 61, kSink = 62, kOtherSource = 63;
    constexpr uint32_t kRunning = 50, kIdle = 51, kOutput = 52, kOtherStream = 53;
    const GraphSnapshot graph =
        GraphBuilder()
            .client(kClient, 0x7FFFFFF0, QStringLiteral("Zoom"))
            .client(kOtherClient, 0x7FFFFFEF, QStringLiteral("Other"))
            .node(kBuiltIn, PipeWireKeys::kAudioSourceClass, QStringLiteral("mic"), QStringLiteral("Mic"))
            .node(kVirtual, QStringLiteral("Audio/Source/Virtual"), QStringLiteral("virt"), QStringLiteral("Virt"))
            .node(kSink, PipeWireKeys::kAudioSinkClass, QStringLiteral("speakers"), QStringLiteral("Speakers"))
            .node(kOtherSource, PipeWireKeys::kAudioSourceClass, QStringLiteral("usb"), QStringLiteral("USB"))
            .node(kRunning, PipeWireKeys::kStreamInputClass, QStringLiteral("in"), QStringLiteral("In"),
                  GraphNode::State::running, kClient)
            .node(kIdle, PipeWireKeys::kStreamInputClass, QStringLiteral("idle"), QStringLiteral("In"),
                  GraphNode::State::idle, kClient)
            .node(kOutput, PipeWireKeys::kStreamOutputClass, QStringLiteral("out"), QStringLiteral("Out"),
                  GraphNode::State::running, kClient)
            .node(kOtherStream, PipeWireKeys::kStreamInputClass, QStringLiteral("other"), QStringLiteral("In"),
                  GraphNode::State::running, kOtherClient)
            // Link order, not node order: the virtual source's two channels come first.
            .link(70, kVirtual, kRunning)
            .link(71, kVirtual, kRunning)
            .link(72, kBuiltIn, kRunning)
            .link(73, kSink, kRunning)        // a sink's monitor is no microphone
            .link(74, kOtherSource, kIdle)    // a paused stream records nothing
            .link(75, kOutput, kSink)         // playback
            .link(76, kOtherSource, kOtherStream)  // another program
            .snapshot();
    // Processes are addressed by an object id of their own, so the pid is first turned into that
    // id and the id then into the process.
    const auto process = GraphQueries::processObject(graph, 0x7FFFFFF0);
    ASSERT_TRUE(process);
    const std::optional<GraphProcess> found = GraphQueries::process(graph, *process);
    ASSERT_TRUE(found);
    // One entry for each link, in link order: 70 and 71 both start at the virtual source, so it
    // appears twice, ahead of the built-in one from link 72. Node order would put the built-in
    // source (60) before the virtual one (61).
    EXPECT_EQ(found->inputSources, (QList<GraphObjectID>{kVirtual, kVirtual, kBuiltIn}));
    // One running stream in a direction is enough: the idle input stream beside it doesn't clear
    // the flag.
    EXPECT_TRUE(found->isRunningInput);
    EXPECT_TRUE(found->isRunningOutput);
}

// Keeps the order in which the processes are reported, so the expectations below check the order
// as well as the names.
QStringList processNames(const GraphSnapshot& graph)
{
    QStringList names;
    for (const GraphProcess& process : GraphQueries::processes(graph))
        names.append(process.name);
    return names;
}

// The processes are worked out once per table of clients: every change to the clients, in a
// copy or in place, is seen, whichever snapshot was asked about before.
TEST(GraphQueriesTest, TheProcessesFollowEveryChangeOfTheClients)
{
    constexpr uint32_t kClient = 30, kOtherClient = 31;
    GraphSnapshot first = GraphBuilder()
                              .client(kClient, 0x7FFFFFF0, QStringLiteral("Zoom"))
                              .node(50, PipeWireKeys::kStreamOutputClass, QStringLiteral("out"), QStringLiteral("Out"),
                                    GraphNode::State::running, kClient)
                              .snapshot();
    // The copies start equal to `first` and are then edited; the later steps that ask about
    // `first` again also prove that editing a copy left it alone.
    GraphSnapshot renamed = first;
    renamed.clients[kClient].props.insert(PipeWireKeys::kApplicationName, QStringLiteral("Teams"));
    GraphSnapshot joined = first;
    // Borrows a finished client from a throwaway builder, so that it has the properties a client
    // made by client() normally has.
    joined.clients.insert(kOtherClient, GraphBuilder().client(kOtherClient, 0x7FFFFFEF, QStringLiteral("Meet"))
                                            .snapshot()
                                            .clients.value(kOtherClient));
    GraphSnapshot left = first;
    left.clients.remove(kClient);

    // The order of the steps is the test: neighbouring steps ask about different snapshots, so an
    // answer kept from the step before shows up as a wrong name. After `joined`, for example,
    // `renamed` must give "Teams" and not "Zoom" and "Meet".
    const struct {
        const char* what;
        // A pointer, so that the steps return to the very same snapshots instead of to fresh
        // copies.
        const GraphSnapshot* graph;
        QStringList names;
    } steps[] = {
        {"the first", &first, {"Zoom"}},
        {"a client renamed in a copy", &renamed, {"Teams"}},
        {"the first again", &first, {"Zoom"}},
        {"a client joined", &joined, {"Zoom", "Meet"}},
        {"the renamed copy again", &renamed, {"Teams"}},
        {"a client left", &left, {}},
        {"the first once more", &first, {"Zoom"}},
    };
    for (const auto& step : steps)
        EXPECT_EQ(processNames(*step.graph), step.names) << step.what;

    // Changed in place after it was asked about.
    first.clients[kClient].props.insert(PipeWireKeys::kApplicationName, QStringLiteral("Webex"));
    // The last step asked about this same object and got "Zoom", so an answer remembered by the
    // snapshot's address alone would be out of date here.
    EXPECT_EQ(processNames(first), QStringList{"Webex"});
    // The id is fetched while the client is still there, to be asked about once it is gone.
    const std::optional<GraphObjectID> process = GraphQueries::processObject(first, 0x7FFFFFF0);
    ASSERT_TRUE(process);
    first.clients.remove(kClient);
    // Stream 50 still names the removed client, but a stream alone doesn't keep a process in
    // existence.
    EXPECT_FALSE(GraphQueries::exists(first, *process));
    EXPECT_FALSE(GraphQueries::process(first, *process));
}

} // namespace
} // namespace pm
