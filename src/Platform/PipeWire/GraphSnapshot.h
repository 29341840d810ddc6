#pragma once
// A plain copy of the PipeWire objects the program watches: nodes, clients, ports,
// links and the "default" metadata, as they were at one moment.
// A value; made on the PipeWire loop, read on any thread.

#include <QMap>
#include <QString>
#include <cstdint>

namespace pm {

using GraphProperties = QMap<QString, QString>;

struct GraphNode {
    enum class State { error, creating, suspended, idle, running };
    uint32_t id = 0;
    GraphProperties props;
    State state = State::creating;
    bool operator==(const GraphNode&) const = default;
};

struct GraphClient {
    uint32_t id = 0;
    GraphProperties props;
    bool operator==(const GraphClient&) const = default;
};

struct GraphPort {
    uint32_t id = 0;
    GraphProperties props;
    bool operator==(const GraphPort&) const = default;
};

struct GraphLink {
    uint32_t id = 0;
    uint32_t outputNode = 0;
    uint32_t outputPort = 0;
    uint32_t inputNode = 0;
    uint32_t inputPort = 0;
    bool operator==(const GraphLink&) const = default;
};

struct GraphSnapshot {
    // False when PipeWire isn't reachable; every map is empty then.
    bool connected = false;
    GraphProperties core;
    QMap<uint32_t, GraphNode> nodes;
    QMap<uint32_t, GraphClient> clients;
    QMap<uint32_t, GraphPort> ports;
    QMap<uint32_t, GraphLink> links;
    // Subject 0 of the "default" metadata: key → value (JSON text).
    GraphProperties defaults;
    bool operator==(const GraphSnapshot&) const = default;
};

} // namespace pm
