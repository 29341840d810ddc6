/*
 * Builds graph snapshots for tests and waits on a live AudioGraph. GraphBuilder writes into the
 * one snapshot it owns, storing properties as text, and its editing methods return the builder so
 * that calls chain. waitUntil() turns an event loop on the graph's signals, and startAndWait()
 * uses it twice. The remaining functions run a command-line tool and read from the environment
 * whether a PipeWire server for the tests is there.
 */
#include "AudioTestSupport.h"

#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace pm::AudioTest {

ActivityLogFunction RecordingLog::function() const
{
    // The function holds its own share of the list, so it may outlive the RecordingLog and still
    // writes to the lines the test reads.
    auto target = lines;
    return [target](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
        target->append({level, message, details});
    };
}

GraphBuilder::GraphBuilder()
{
    m_snapshot.connected = true;
    m_snapshot.core.insert(PipeWireKeys::kDefaultClockRate, QStringLiteral("48000"));
}

GraphBuilder& GraphBuilder::node(uint32_t id, const QString& mediaClass, const QString& name,
                                 const QString& description, GraphNode::State state, std::optional<uint32_t> client)
{
    GraphNode node{id, {}, state};
    node.props.insert(PipeWireKeys::kMediaClass, mediaClass);
    node.props.insert(PipeWireKeys::kNodeName, name);
    // A null description leaves the property out altogether; an empty one that isn't null is still
    // written.
    if (!description.isNull())
        node.props.insert(PipeWireKeys::kNodeDescription, description);
    if (client)
        node.props.insert(PipeWireKeys::kClientId, QString::number(*client));
    // Inserting under an id already present replaces the whole node, including properties added
    // with nodeProperty().
    m_snapshot.nodes.insert(id, node);
    return *this;
}

GraphBuilder& GraphBuilder::nodeProperty(uint32_t id, const QString& key, const QString& value)
{
    // Call node() first: indexing an id that isn't there adds a default node under it. setState()
    // and clientProperty() work the same way.
    m_snapshot.nodes[id].props.insert(key, value);
    return *this;
}

GraphBuilder& GraphBuilder::removeNodeProperty(uint32_t id, const QString& key)
{
    m_snapshot.nodes[id].props.remove(key);
    return *this;
}

GraphBuilder& GraphBuilder::client(uint32_t id, int pid, const QString& applicationName, uint32_t serial)
{
    GraphClient client{id, {}};
    // Pid 0 stands for a client without the kernel's pid, so the property is absent, not "0".
    if (pid != 0)
        client.props.insert(PipeWireKeys::kSecurityPid, QString::number(pid));
    client.props.insert(PipeWireKeys::kApplicationName, applicationName);
    // Without a serial the id serves as one: client 31 gets "31". Give a serial when a test reuses
    // an id for another client.
    client.props.insert(PipeWireKeys::kObjectSerial, QString::number(serial ? serial : id));
    m_snapshot.clients.insert(id, client);
    return *this;
}

GraphBuilder& GraphBuilder::clientProperty(uint32_t id, const QString& key, const QString& value)
{
    m_snapshot.clients[id].props.insert(key, value);
    return *this;
}

GraphBuilder& GraphBuilder::port(uint32_t id, uint32_t node, const QString& direction, bool monitor)
{
    GraphPort port{id, {}};
    port.props.insert(PipeWireKeys::kNodeId, QString::number(node));
    port.props.insert(PipeWireKeys::kPortDirection, direction);
    if (monitor)
        port.props.insert(PipeWireKeys::kPortMonitor, QStringLiteral("true"));
    m_snapshot.ports.insert(id, port);
    return *this;
}

GraphBuilder& GraphBuilder::defaultSource(const QString& nodeName)
{
    // The value is a small JSON object: "mic" becomes {"name":"mic"}. The name goes in as it is,
    // without escaping.
    m_snapshot.defaults.insert(PipeWireKeys::kDefaultAudioSource, QStringLiteral("{\"name\":\"%1\"}").arg(nodeName));
    return *this;
}

GraphBuilder& GraphBuilder::setState(uint32_t node, GraphNode::State state)
{
    m_snapshot.nodes[node].state = state;
    return *this;
}

GraphBuilder& GraphBuilder::link(uint32_t id, uint32_t outputNode, uint32_t inputNode)
{
    m_snapshot.links.insert(id, GraphLink{id, outputNode, 0, inputNode, 0});
    return *this;
}

GraphBuilder& GraphBuilder::remove(uint32_t id)
{
    // The caller doesn't say what kind of object the id is, so it is taken out of each table;
    // where it is absent nothing happens. Streams of a removed client stay and still name it.
    m_snapshot.nodes.remove(id);
    m_snapshot.clients.remove(id);
    m_snapshot.ports.remove(id);
    m_snapshot.links.remove(id);
    return *this;
}

bool waitUntil(AudioGraph& graph, const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    // The condition may hold already, and then no further signal might come to end the loop.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (condition())
            loop.quit();
    };
    // The loop is the context object, so both connections end with it on return and can't call the
    // lambda once its captured locals are gone.
    QObject::connect(&graph, &AudioGraph::snapshotReplaced, &loop, check);
    QObject::connect(&graph, &AudioGraph::stateChanged, &loop, check);
    timer.start(deadline);
    loop.exec();
    // Asked again because the loop also ends on the deadline, and the condition may have come true
    // by then.
    return condition();
}

bool startAndWait(AudioGraph& graph, const std::function<bool()>& ready, std::chrono::milliseconds deadline)
{
    graph.start();
    // `ready` is first asked once the graph is connected, so it may rely on that.
    return waitUntil(graph, [&graph] { return graph.state() == AudioGraph::State::connected; }, deadline)
           && waitUntil(graph, ready, deadline);
}

std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is false both for a program that didn't start and for one still running
    // after 10 s. Killing and waiting again ends the latter before the QProcess is destroyed.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> harnessMissing()
{
    if (qEnvironmentVariable("PM_PIPEWIRE_HARNESS") == QLatin1String("1"))
        return std::nullopt;
    const QString reason = qEnvironmentVariable("PM_PIPEWIRE_HARNESS_ERROR");
    return reason.isEmpty() ? QStringLiteral("not run by scripts/pipewire-harness.sh") : reason;
}

std::optional<QString> pulseServerMissing()
{
    // The PulseAudio server depends on the private PipeWire, so that one's reason is reported
    // first.
    if (auto missing = harnessMissing())
        return missing;
    if (qEnvironmentVariable("PM_PIPEWIRE_PULSE") == QLatin1String("1"))
        return std::nullopt;
    const QString reason = qEnvironmentVariable("PM_PIPEWIRE_PULSE_ERROR");
    return reason.isEmpty() ? QStringLiteral("the test script started no PulseAudio server") : reason;
}

} // namespace pm::AudioTest
