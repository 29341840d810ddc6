#pragma once
// A list that callbacks append to from any thread and a reader takes whole, as the self-checks
// record what the code under test reported: rate-limit calls, log lines, asked addresses.
// Owns its values behind its lock; any thread. A reader's copy shares no array with the list:
// Qt's implicit sharing would let the next append move values out from under the reader.

#include <QList>
#include <mutex>

namespace pm {

template <typename T>
class LockedValues {
public:
    // The value's index in the list.
    qsizetype append(T value)
    {
        std::lock_guard hold(m_lock);
        m_list.append(std::move(value));
        return m_list.size() - 1;
    }

    QList<T> list() const
    {
        std::lock_guard hold(m_lock);
        return QList<T>(m_list.cbegin(), m_list.cend());
    }

    qsizetype size() const
    {
        std::lock_guard hold(m_lock);
        return m_list.size();
    }

private:
    mutable std::mutex m_lock;
    QList<T> m_list;
};

} // namespace pm
