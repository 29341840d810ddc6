#pragma once
// The computer's audio graph as PipeWire shows it: the latest snapshot of nodes,
// clients, ports, links and defaults, kept current from a PipeWireMirror and rebuilt
// after the daemon goes away (reconnecting every few seconds).
// Owns the mirror and the snapshot. Lives on the main thread; snapshot(), state()
// and waitForAnswer() may be called from any thread.

#include "Platform/PipeWire/GraphSnapshot.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace pm {

class PipeWireMirror;

class AudioGraph : public QObject {
    Q_OBJECT

public:
    enum class State { idle, connecting, connected, unavailable };

    explicit AudioGraph(QObject* parent = nullptr);
    ~AudioGraph() override;

    // The process's graph, parented to the application; start() is up to its users.
    static AudioGraph& shared();

    // Connects to PipeWire; later calls do nothing. A missing daemon makes the state
    // `unavailable` at once (no wait) and is retried after the reconnect delay.
    void start();
    void setReconnectDelay(std::chrono::milliseconds delay);

    State state() const;
    QString unavailableReason() const;
    GraphSnapshot snapshot() const;

    // Waits until the daemon has answered or was found missing, at most `timeout`.
    // Not on the main thread: the answer is delivered there.
    State waitForAnswer(std::chrono::milliseconds timeout) const;

    // Replaces the picture; the mirror's snapshots arrive here, checks feed their own.
    void applySnapshot(const GraphSnapshot& snapshot);

Q_SIGNALS:
    void snapshotReplaced(const pm::GraphSnapshot& before, const pm::GraphSnapshot& after);
    void stateChanged(pm::AudioGraph::State state, const QString& reason);

private:
    void connectToDaemon();
    void connectionLost(const QString& reason);
    void setState(State state, const QString& reason);

    std::unique_ptr<PipeWireMirror> m_mirror;
    QTimer m_reconnect;
    bool m_started = false;
    quint64 m_generation = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_answered;
    GraphSnapshot m_snapshot;
    State m_state = State::idle;
    QString m_reason;
};

} // namespace pm
