#pragma once
// The process-wide history of the computer's network path (online, interfaces),
// newest 200 states, so that a failed exchange can say whether the network changed.
// Updates arrive on the monitor's thread; states are read on any thread under the lock.

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>

namespace pm {

class NetworkPathMonitor;

class NetworkPathWatch {
public:
    struct State {
        QDateTime date;
        bool online = false;
        QStringList interfaces;  // sorted ascending
        bool operator==(const State&) const = default;
    };

    static constexpr int kLongestHistory = 200;

    // The one watch, created and started on first use (from any thread).
    static NetworkPathWatch& shared();

    // A watch without a monitor: only what append() gives it.
    NetworkPathWatch();
    ~NetworkPathWatch();
    NetworkPathWatch(const NetworkPathWatch&) = delete;
    NetworkPathWatch& operator=(const NetworkPathWatch&) = delete;

    // Starts following the system's path; each update is appended dated now.
    void start();

    void append(State state);
    QList<State> states() const;

    // Whether the network stayed up from start to end: absent when nothing is known
    // from at or before the start.
    static std::optional<bool> stayedOnline(const QList<State>& states, const QDateTime& start,
                                            const QDateTime& end);

private:
    mutable std::mutex m_lock;
    QList<State> m_states;
    std::unique_ptr<NetworkPathMonitor> m_monitor;
};

} // namespace pm
