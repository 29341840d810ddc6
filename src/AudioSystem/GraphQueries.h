#pragma once
// Answers the named queries of the audio layer from one graph snapshot: the system
// object (1), devices (Audio/Source, Audio/Sink and Audio/Duplex nodes, each its own
// single stream) and processes (clients grouped by the pid of the program they speak
// for, named by their lowest client id). Reads the process table only to tell whether a
// client's pid is a PipeWire server's. Stateless; any thread.

#include "AudioSystem/AudioPropertyRead.h"
#include "Platform/PipeWire/GraphSnapshot.h"

#include <optional>

namespace pm::GraphQueries {

AudioPropertyRead read(const GraphSnapshot& graph, GraphObjectID object, AudioProperty property,
                       AudioScope scope);

// Whether the object is in the snapshot (the system object always is).
bool exists(const GraphSnapshot& graph, GraphObjectID object);

// The process object of a pid; nothing when the process has no client.
std::optional<GraphObjectID> processObject(const GraphSnapshot& graph, int32_t pid);

} // namespace pm::GraphQueries
