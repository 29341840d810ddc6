#pragma once
// The audio code's hold on the PipeWire graph: its latest snapshot for the typed questions of
// GraphQueries, listeners called when the answer to such a question changes, and the
// activity-log line when the audio system can't be reached.
// Owns the listener table; reads the graph. snapshot() and shared(): any thread (shared()
// is made on the main thread). Listeners and their handlers: main thread.

#include "AudioSystem/GraphObject.h"
#include "Core/ActivityEntry.h"
#include "Platform/PipeWire/AudioGraph.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

namespace pm {

class AudioHardware : public QObject {
    Q_OBJECT

public:
    using ListenerID = quint64;
    // Whether what a listener watches differs between two snapshots.
    using Changed = std::function<bool(const GraphSnapshot& before, const GraphSnapshot& after)>;

    // Changed when the answer of a question of GraphQueries differs, or the graph connects or
    // goes away.
    template <typename Question>
    static Changed whenAnswerChanges(Question question)
    {
        return [question](const GraphSnapshot& before, const GraphSnapshot& after) {
            return before.connected != after.connected || question(before) != question(after);
        };
    }

    AudioHardware(AudioGraph& graph, ActivityLogFunction log, QObject* parent = nullptr);
    ~AudioHardware() override;

    // Over AudioGraph::shared(), started, logging into the activity log.
    static AudioHardware& shared();
    AudioGraph& graph() const { return m_graph; }

    // The latest snapshot, for the questions of GraphQueries.
    GraphSnapshot snapshot() const { return m_graph.snapshot(); }
    // Never fails: nothing when the pid has no audio client.
    std::optional<GraphObjectID> processObject(int32_t pid) const;

    // Calls the handler on the main thread whenever what it watches of the object changes.
    // Refused (nothing) when the object isn't known.
    std::optional<ListenerID> addListener(GraphObjectID object, Changed changed, std::function<void()> handler);
    void removeListener(ListenerID id);
    int listenerCount() const { return int(m_listeners.size()); }

private:
    struct Listener {
        Changed changed;
        std::function<void()> handler;
    };

    void snapshotReplaced(const GraphSnapshot& before, const GraphSnapshot& after);
    void stateChanged(AudioGraph::State state, const QString& reason);

    AudioGraph& m_graph;
    ActivityLogFunction m_log;
    QHash<ListenerID, Listener> m_listeners;
    ListenerID m_nextID = 1;
    bool m_outageLogged = false;
};

} // namespace pm
