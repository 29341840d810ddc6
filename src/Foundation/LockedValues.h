#pragma once
// A list that callbacks append to from any thread and a reader takes whole, as the self-checks
// record what the code under test reported: rate-limit calls, log lines, asked addresses.
// Owns its values behind its lock; any thread.

#include <QList>
#include <mutex>

namespace pm {

template <typename T>
class LockedValues {
public:
    void append(T value)
    {
        std::lock_guard hold(m_lock);
        m_list.append(std::move(value));
    }

    QList<T> list() const
    {
        std::lock_guard hold(m_lock);
        return m_list;
    }

private:
    mutable std::mutex m_lock;
    QList<T> m_list;
};

} // namespace pm
