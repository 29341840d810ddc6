#include "AudioSystem/AudioHardware.h"

#include "Activity/ActivityLog.h"
#include "AudioSystem/CoreAudioError.h"
#include "AudioSystem/GraphQueries.h"
#include "Foundation/MainQueue.h"
#include "Platform/PipeWire/AudioGraph.h"

#include <QCoreApplication>
#include <QPointer>

namespace pm {

namespace {

QString code(AudioProperty property)
{
    return AudioCode::text(static_cast<uint32_t>(property));
}

QString readingOf(AudioProperty property, GraphObjectID object)
{
    //: First part of an audio failure shown in the recorder's warnings. %1 is a property code
    //: such as 'uid ', %2 the number of the audio object.
    return QCoreApplication::translate("AudioHardware", "Reading %1 of audio object %2")
        .arg(code(property))
        .arg(object);
}

QString reading(AudioProperty property)
{
    //: First part of an audio failure shown in the recorder's warnings. %1 is a property code such as 'dev#'.
    return QCoreApplication::translate("AudioHardware", "Reading %1").arg(code(property));
}

QString readingSizeOf(AudioProperty property)
{
    //: First part of an audio failure shown in the recorder's warnings. %1 is a property code such as 'dev#'.
    return QCoreApplication::translate("AudioHardware", "Reading the size of %1").arg(code(property));
}

template <typename Value>
Value valueOf(const AudioPropertyRead& read, const QString& operation)
{
    if (read.status != AudioStatus::kNoError)
        throw CoreAudioError(read.status, operation);
    if (const auto* value = std::get_if<Value>(&read.value))
        return *value;
    throw CoreAudioError(AudioStatus::kUnspecified, operation);
}

} // namespace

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
    static QPointer<AudioHardware> hardware;
    if (!hardware) {
        AudioGraph& graph = AudioGraph::shared();
        hardware = new AudioHardware(graph, ActivityLog::function(ActivityEntry::Category::recording), &graph);
        graph.start();
    }
    return *hardware;
}

AudioPropertyRead AudioHardware::query(GraphObjectID object, AudioProperty property, AudioScope scope) const
{
    return GraphQueries::read(m_graph.snapshot(), object, property, scope);
}

QList<GraphObjectID> AudioHardware::readObjectIDs(GraphObjectID object, AudioProperty property,
                                                  AudioScope scope) const
{
    return valueOf<QList<GraphObjectID>>(query(object, property, scope), readingSizeOf(property));
}

QString AudioHardware::readString(GraphObjectID object, AudioProperty property, AudioScope scope) const
{
    return valueOf<QString>(query(object, property, scope), reading(property));
}

uint32_t AudioHardware::readUInt32(GraphObjectID object, AudioProperty property, AudioScope scope) const
{
    return valueOf<uint32_t>(query(object, property, scope), readingOf(property, object));
}

int32_t AudioHardware::readInt32(GraphObjectID object, AudioProperty property, AudioScope scope) const
{
    return valueOf<int32_t>(query(object, property, scope), readingOf(property, object));
}

AudioStreamBasicDescription AudioHardware::readFormat(GraphObjectID object, AudioProperty property,
                                                      AudioScope scope) const
{
    return valueOf<AudioStreamBasicDescription>(query(object, property, scope), readingOf(property, object));
}

std::optional<GraphObjectID> AudioHardware::processObject(int32_t pid) const
{
    return GraphQueries::processObject(m_graph.snapshot(), pid);
}

std::optional<AudioHardware::ListenerID> AudioHardware::addListener(GraphObjectID object, AudioProperty property,
                                                                    AudioScope scope, std::function<void()> handler)
{
    if (!GraphQueries::exists(m_graph.snapshot(), object))
        return std::nullopt;
    const ListenerID id = m_nextID++;
    m_listeners.insert(id, {object, property, scope, std::move(handler)});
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
        const Listener& l = it.value();
        if (GraphQueries::read(before, l.object, l.property, l.scope)
            != GraphQueries::read(after, l.object, l.property, l.scope))
            changed.append(it.key());
    }
    std::sort(changed.begin(), changed.end());  // in the order they were added
    // Handlers add and remove listeners: each is looked up again just before its call.
    for (const ListenerID id : changed) {
        const auto found = m_listeners.constFind(id);
        if (found == m_listeners.cend())
            continue;
        const std::function<void()> handler = found->handler;
        handler();
    }
}

void AudioHardware::stateChanged(AudioGraph::State state, const QString& reason)
{
    if (!m_log)
        return;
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
