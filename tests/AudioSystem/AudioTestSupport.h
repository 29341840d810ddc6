#pragma once
// Helpers of the audio checks: graph snapshots built by hand, an activity log that
// remembers, waiting on the graph's signals with a deadline, and running PipeWire's
// command-line tools.
// Main thread.

#include "Core/ActivityEntry.h"
#include "Platform/PipeWire/GraphSnapshot.h"

#include <QList>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace pm {

class AudioGraph;

namespace AudioTest {

struct LoggedLine {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
};

// A logging function and the lines it received.
struct RecordingLog {
    std::shared_ptr<QList<LoggedLine>> lines = std::make_shared<QList<LoggedLine>>();
    ActivityLogFunction function() const;
};

// A connected snapshot builder.
class GraphBuilder {
public:
    GraphBuilder();
    GraphBuilder& node(uint32_t id, const QString& mediaClass, const QString& name, const QString& description,
                       GraphNode::State state = GraphNode::State::idle, std::optional<uint32_t> client = std::nullopt);
    GraphBuilder& nodeProperty(uint32_t id, const QString& key, const QString& value);
    GraphBuilder& removeNodeProperty(uint32_t id, const QString& key);
    GraphBuilder& client(uint32_t id, int pid, const QString& applicationName, uint32_t serial = 0);
    GraphBuilder& clientProperty(uint32_t id, const QString& key, const QString& value);
    GraphBuilder& port(uint32_t id, uint32_t node, const QString& direction, bool monitor = false);
    // A link from the output node's port to the input node's port (ports are not made).
    GraphBuilder& link(uint32_t id, uint32_t outputNode, uint32_t inputNode);
    GraphBuilder& defaultSource(const QString& nodeName);
    GraphBuilder& setState(uint32_t node, GraphNode::State state);
    GraphBuilder& remove(uint32_t id);
    const GraphSnapshot& snapshot() const { return m_snapshot; }

private:
    GraphSnapshot m_snapshot;
};

// Turns the event loop until the condition holds (checked after every change of the
// graph) or the deadline passes; returns the condition's last answer.
bool waitUntil(AudioGraph& graph, const std::function<bool()>& condition, std::chrono::milliseconds deadline);

// Starts the graph and waits until it is connected and then until `ready` holds; false when
// either doesn't happen by the deadline (each wait has the whole deadline).
bool startAndWait(AudioGraph& graph, const std::function<bool()>& ready, std::chrono::milliseconds deadline);

// Runs a tool to its end (at most 10 s); its standard output, or nothing when it failed.
std::optional<QString> run(const QString& program, const QStringList& arguments);

// Whether the test script's private PipeWire runs; the reason when it doesn't.
std::optional<QString> harnessMissing();

// Whether the test script's PipeWire also runs its PulseAudio server; the reason when not.
std::optional<QString> pulseServerMissing();

} // namespace AudioTest
} // namespace pm
