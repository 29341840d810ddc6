/*
 * Links the PipeWire graph to the audio code: each replaced snapshot is compared with the one
 * before, and the listeners whose answer differs are called. State changes of the graph take a
 * separate path and only write to the activity log. The shared instance is made on the main
 * thread, together with the start of its graph.
 */
#include "AudioSystem/AudioHardware.h"

#include "Activity/ActivityLog.h"
#include "AudioSystem/GraphQueries.h"
#include "Foundation/MainQueue.h"
#include "Platform/PipeWire/AudioGraph.h"

#include <QPointer>

namespace pm {

AudioHardware::AudioHardware(AudioGraph& graph, ActivityLogFunction log, QObject* parent)
    : QObject(parent)
    , m_graph(graph)
    , m_log(std::move(log))
{
    connect(&m_graph, &AudioGraph::snapshotReplaced, this, &AudioHardware::snapshotReplaced);
    connect(&m_graph, &AudioGraph::stateChanged, this, &AudioHardware::stateChanged);
}

AudioHardware::~AudioHardware() = default;

AudioHardware& AudioHardware::shared()
{
    // Made on the main thread, where its graph delivers.
    if (!MainQueue::isMainThread())
        return *MainQueue::runAndWait([] { return &shared(); });
    // Turns null when the object is deleted with its parent graph, so a later call makes a new one
    // instead of returning a dangling reference.
    static QPointer<AudioHardware> hardware;
    if (!hardware) {
        AudioGraph& graph = AudioGraph::shared();
        hardware = new AudioHardware(graph, ActivityLog::function(ActivityEntry::Category::recording), &graph);
        // Comes after the constructor has connected the signals, so that nothing the start sets
        // off is missed.
        graph.start();
    }
    return *hardware;
}

std::optional<GraphObjectID> AudioHardware::processObject(int32_t pid) const
{
    return GraphQueries::processObject(m_graph.snapshot(), pid);
}

std::optional<AudioHardware::ListenerID> AudioHardware::addListener(GraphObjectID object, Changed changed,
                                                                    std::function<void()> handler)
{
    if (!GraphQueries::exists(m_graph.snapshot(), object))
        return std::nullopt;
    // Ids only grow and aren't reused, so an id collected in snapshotReplaced can't come to mean a
    // newer listener.
    const ListenerID id = m_nextID++;
    m_listeners.insert(id, {std::move(changed), std::move(handler)});
    return id;
}

void AudioHardware::removeListener(ListenerID id)
{
    m_listeners.remove(id);
}

void AudioHardware::snapshotReplaced(const GraphSnapshot& before, const GraphSnapshot& after)
{
    QList<ListenerID> changed;
    for (auto it = m_listeners.cbegin(); it != m_listeners.cend(); ++it) {
        if (it->changed(before, after))
            changed.append(it.key());
    }
    std::sort(changed.begin(), changed.end());  // in the order they were added
    // Handlers add and remove listeners: each is looked up again just before its call.
    for (const ListenerID id : changed) {
        const auto found = m_listeners.constFind(id);
        if (found == m_listeners.cend())
            continue;
        // A copy, because a handler may remove its own listener, which would otherwise destroy the
        // function while it runs.
        const std::function<void()> handler = found->handler;
        handler();
    }
}

void AudioHardware::stateChanged(AudioGraph::State state, const QString& reason)
{
    if (!m_log)
        return;
    // The flag gives one warning per outage: unavailable twice and then connected logs one warning
    // and one info line. A first connection with no outage before it logs nothing.
    if (state == AudioGraph::State::unavailable && !m_outageLogged) {
        m_outageLogged = true;
        m_log(ActivityEntry::Level::warning,
              QStringLiteral("The audio system (PipeWire) can't be reached: no microphones or audio apps can be seen, "
                             "and nothing can be recorded."),
              reason);
    } else if (state == AudioGraph::State::connected && m_outageLogged) {
        m_outageLogged = false;
        m_log(ActivityEntry::Level::info, QStringLiteral("The audio system (PipeWire) can be reached again."),
              std::nullopt);
    }
}

} // namespace pm
