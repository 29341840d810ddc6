#include "Platform/PipeWire/AudioGraph.h"

#include "Foundation/HandOff.h"
#include "Platform/PipeWire/PipeWireMirror.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPipeWire, "parleyminder.pipewire")

namespace pm {

namespace {
constexpr std::chrono::milliseconds kReconnectDelay{3000};
}

AudioGraph::AudioGraph(QObject* parent)
    : QObject(parent)
{
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(kReconnectDelay);
    connect(&m_reconnect, &QTimer::timeout, this, &AudioGraph::connectToDaemon);
}

AudioGraph::~AudioGraph()
{
    // Stop the loop before any member goes: its callbacks still point at this object.
    m_mirror.reset();
}

AudioGraph& AudioGraph::shared()
{
    static QPointer<AudioGraph> graph;
    if (!graph)
        graph = new AudioGraph(QCoreApplication::instance());
    return *graph;
}

void AudioGraph::start()
{
    if (m_started)
        return;
    m_started = true;
    connectToDaemon();
}

void AudioGraph::setReconnectDelay(std::chrono::milliseconds delay)
{
    m_reconnect.setInterval(delay);
}

AudioGraph::State AudioGraph::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

QString AudioGraph::unavailableReason() const
{
    std::lock_guard lock(m_mutex);
    return m_reason;
}

GraphSnapshot AudioGraph::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_snapshot;
}

AudioGraph::State AudioGraph::waitForAnswer(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    m_answered.wait_for(lock, timeout, [this] { return m_state != State::connecting; });
    return m_state;
}

void AudioGraph::applySnapshot(const GraphSnapshot& snapshot)
{
    GraphSnapshot before;
    {
        std::lock_guard lock(m_mutex);
        if (snapshot == m_snapshot)
            return;
        before = m_snapshot;
        m_snapshot = snapshot;
    }
    if (snapshot.connected && state() != State::connected)
        setState(State::connected, {});
    Q_EMIT snapshotReplaced(before, snapshot);
}

void AudioGraph::connectToDaemon()
{
    const quint64 generation = ++m_generation;
    // Both callbacks run on the PipeWire loop: they only hand plain values to the main
    // thread, where a newer generation (after a reconnect) drops what comes late.
    const auto onMainThread = [self = QPointer<AudioGraph>(this), generation](std::function<void(AudioGraph&)> apply) {
        queueCall(self.data(), [self, generation, apply] {
            if (self && self->m_generation == generation)
                apply(*self);
        });
    };
    PipeWireMirror::Callbacks callbacks;
    callbacks.snapshot = [onMainThread](const GraphSnapshot& snapshot) {
        onMainThread([snapshot](AudioGraph& graph) { graph.applySnapshot(snapshot); });
    };
    callbacks.lost = [onMainThread](const QString& reason) {
        onMainThread([reason](AudioGraph& graph) { graph.connectionLost(reason); });
    };
    // While the daemon stays away, retries keep the state `unavailable`.
    if (state() != State::unavailable)
        setState(State::connecting, {});
    QString error;
    m_mirror = PipeWireMirror::connect(std::move(callbacks), &error);
    if (!m_mirror)
        connectionLost(error);
}

void AudioGraph::connectionLost(const QString& reason)
{
    ++m_generation;
    m_mirror.reset();
    if (state() != State::unavailable)
        qCWarning(lcPipeWire) << "PipeWire unavailable:" << reason;
    setState(State::unavailable, reason);
    applySnapshot(GraphSnapshot{});
    m_reconnect.start();
}

void AudioGraph::setState(State state, const QString& reason)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state == state && m_reason == reason)
            return;
        m_state = state;
        m_reason = reason;
    }
    m_answered.notify_all();
    Q_EMIT stateChanged(state, reason);
}

} // namespace pm
