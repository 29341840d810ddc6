#pragma once
// Typed questions over one graph snapshot: the devices (Audio/Source, Audio/Sink and
// Audio/Duplex nodes), what a node says of itself, the default input, and the processes
// (clients grouped by the pid of the program they speak for, named by their lowest client
// serial). A snapshot of a graph that isn't connected answers nothing. Reads the process table
// only to tell whether a client's pid is a PipeWire server's. Any thread; each thread keeps the
// processes of the last two client tables it asked about.

#include "AudioSystem/AudioDevice.h"
#include "AudioSystem/GraphProcess.h"
#include "Platform/PipeWire/CaptureStream.h"
#include "Platform/PipeWire/GraphSnapshot.h"

#include <QList>
#include <optional>

namespace pm::GraphQueries {

// The device nodes, in the graph's order.
QList<GraphObjectID> devices(const GraphSnapshot& graph);
// Whether the node is a device with an input stream (a source or a duplex node).
bool hasInput(const GraphSnapshot& graph, GraphObjectID node);
// Any node's node.name and node.description; none when it has no such property.
std::optional<QString> uid(const GraphSnapshot& graph, GraphObjectID node);
std::optional<QString> name(const GraphSnapshot& graph, GraphObjectID node);
// Unknown for a node that is no device.
AudioDevice::Transport transport(const GraphSnapshot& graph, GraphObjectID node);
// The pid of the program whose client made the node.
std::optional<int32_t> owningPid(const GraphSnapshot& graph, GraphObjectID node);
// The input device the "default" metadata names, when there is one.
std::optional<GraphObjectID> defaultInput(const GraphSnapshot& graph);
// What a device with an input stream delivers to a capture: 32-bit float, one plane per channel.
std::optional<CaptureStream::Format> inputFormat(const GraphSnapshot& graph, GraphObjectID node);

// In the order of their ids.
QList<GraphProcess> processes(const GraphSnapshot& graph);
std::optional<GraphProcess> process(const GraphSnapshot& graph, GraphObjectID object);
// The process object of a pid; nothing when the process has no client.
std::optional<GraphObjectID> processObject(const GraphSnapshot& graph, int32_t pid);

// Whether the object is in the snapshot (the system object always is).
bool exists(const GraphSnapshot& graph, GraphObjectID object);

} // namespace pm::GraphQueries
