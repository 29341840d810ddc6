#pragma once
// The audio layer's readers and listeners over the PipeWire graph: named queries on
// audio objects that throw CoreAudioError, listeners called when a query's answer
// changes, and the activity-log line when the audio system can't be reached.
// Owns the listener table; reads the graph. Readers and shared(): any thread (shared()
// is made on the main thread). Listeners and their handlers: main thread.

#include "Core/ActivityEntry.h"
#include "AudioSystem/AudioPropertyRead.h"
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

    AudioHardware(AudioGraph& graph, ActivityLogFunction log, QObject* parent = nullptr);
    ~AudioHardware() override;

    // Over AudioGraph::shared(), started, logging into the activity log.
    static AudioHardware& shared();
    AudioGraph& graph() const { return m_graph; }

    // Throw CoreAudioError with the query's code and object in the operation text.
    QList<GraphObjectID> readObjectIDs(GraphObjectID object, AudioProperty property,
                                       AudioScope scope = AudioScope::global) const;
    QString readString(GraphObjectID object, AudioProperty property, AudioScope scope = AudioScope::global) const;
    uint32_t readUInt32(GraphObjectID object, AudioProperty property, AudioScope scope = AudioScope::global) const;
    int32_t readInt32(GraphObjectID object, AudioProperty property, AudioScope scope = AudioScope::global) const;
    AudioStreamBasicDescription readFormat(GraphObjectID object, AudioProperty property,
                                           AudioScope scope = AudioScope::global) const;
    // Never fails: nothing when the pid has no audio client.
    std::optional<GraphObjectID> processObject(int32_t pid) const;

    // Calls the handler on the main thread whenever the answer to the query changes.
    // Refused (nothing) when the object isn't known.
    std::optional<ListenerID> addListener(GraphObjectID object, AudioProperty property, AudioScope scope,
                                          std::function<void()> handler);
    void removeListener(ListenerID id);
    int listenerCount() const { return int(m_listeners.size()); }

private:
    struct Listener {
        GraphObjectID object;
        AudioProperty property;
        AudioScope scope;
        std::function<void()> handler;
    };

    AudioPropertyRead query(GraphObjectID object, AudioProperty property, AudioScope scope) const;
    void snapshotReplaced(const GraphSnapshot& before, const GraphSnapshot& after);
    void stateChanged(AudioGraph::State state, const QString& reason);

    AudioGraph& m_graph;
    ActivityLogFunction m_log;
    QHash<ListenerID, Listener> m_listeners;
    ListenerID m_nextID = 1;
    bool m_outageLogged = false;
};

} // namespace pm
