/*
 * Keeps named observers and a count of posts per name behind one mutex, and calls the observers on
 * the main thread. A post counts first, then delivers directly or through the main queue.
 * Observers whose context is gone are dropped during the next delivery of any name.
 */
#include "Core/NotificationCenter.h"

#include "Foundation/MainQueue.h"

#include <algorithm>

namespace pm {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(const QString& name, QObject* context, Handler handler)
{
    std::lock_guard lock(m_mutex);
    // Tokens count up and aren't reused, so an old token can't remove a newer observer.
    const int token = m_nextToken++;
    m_observers.push_back({token, name, context, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(int token)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [token](const Observer& observer) { return observer.token == token; });
}

void NotificationCenter::post(const QString& name)
{
    {
        // Counted on the posting thread before delivery, so the count can be ahead of what
        // observers have seen.
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_counts.begin(), m_counts.end(), [&](const auto& count) { return count.first == name; });
        if (it == m_counts.end())
            m_counts.emplace_back(name, 1);
        else
            ++it->second;
    }
    if (MainQueue::isMainThread())
        deliver(name);
    else
        MainQueue::post([this, alive = std::weak_ptr<const bool>(m_alive), name] {
            if (alive.lock())
                deliver(name);
        });
}

int NotificationCenter::postCount(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_counts.begin(), m_counts.end(), [&](const auto& count) { return count.first == name; });
    return it == m_counts.end() ? 0 : it->second;
}

void NotificationCenter::deliver(const QString& name)
{
    // Handlers run from this copy after the lock is released; otherwise one that posts or adds an
    // observer would deadlock on the mutex.
    std::vector<Observer> matching;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_observers, [](const Observer& observer) { return observer.context.isNull(); });
        for (const Observer& observer : m_observers) {
            if (observer.name == name)
                matching.push_back(observer);
        }
    }
    for (const Observer& observer : matching) {
        // Checked again, because an earlier handler in this round may have destroyed the context.
        if (observer.context)
            observer.handler();
    }
}

} // namespace pm
