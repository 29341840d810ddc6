/*
 * Keeps a bounded history of network states and judges from it whether the connection held over a
 * span of time. The monitor's callback feeds append(), states() returns a copy made under the
 * lock, and stayedOnline() works on such a list without locking.
 */
#include "Network/NetworkPathWatch.h"

#include "Platform/NetworkPathMonitor.h"

namespace pm {

NetworkPathWatch& NetworkPathWatch::shared()
{
    static NetworkPathWatch* watch = [] {
        // Lives for the whole process: its thread must never outlive it at exit.
        auto* made = new NetworkPathWatch;
        made->start();
        return made;
    }();
    return *watch;
}

NetworkPathWatch::NetworkPathWatch() = default;

// Defined here because unique_ptr needs the complete NetworkPathMonitor to delete it.
NetworkPathWatch::~NetworkPathWatch() = default;

void NetworkPathWatch::start()
{
    // A repeated call keeps the existing monitor, so updates aren't recorded twice.
    if (m_monitor)
        return;
    m_monitor = std::make_unique<NetworkPathMonitor>([this](const NetworkPathMonitor::Path& path) {
        append({QDateTime::currentDateTimeUtc(), path.online, path.interfaces});
    });
}

void NetworkPathWatch::append(State state)
{
    std::lock_guard lock(m_lock);
    m_states.append(std::move(state));
    if (m_states.size() > kLongestHistory)
        m_states.remove(0, m_states.size() - kLongestHistory);
}

QList<NetworkPathWatch::State> NetworkPathWatch::states() const
{
    std::lock_guard lock(m_lock);
    return m_states;
}

std::optional<bool> NetworkPathWatch::stayedOnline(const QList<State>& states, const QDateTime& start,
                                                   const QDateTime& end)
{
    const State* baseline = nullptr;
    for (const State& state : states) {
        // Picks the latest state at or before the start without relying on list order; on equal
        // dates the later entry wins.
        if (state.date <= start && (!baseline || state.date >= baseline->date))
            baseline = &state;
    }
    if (!baseline)
        return std::nullopt;
    if (!baseline->online)
        return false;
    for (const State& state : states) {
        if (state.date <= start || state.date > end)
            continue;
        // A switch of interfaces counts as a break even if the computer stayed online: Wi-Fi at
        // the start and Ethernet midway gives false.
        if (!state.online || state.interfaces != baseline->interfaces)
            return false;
    }
    return true;
}

} // namespace pm
