#pragma once
// The log messages an engine hands a check, in arrival order, for the check to read once the
// engine is done. Owns the list under its mutex; engines append from any thread.

#include <QString>
#include <QStringList>
#include <mutex>

namespace pm {

class LogLines {
public:
    void append(const QString& message)
    {
        const std::lock_guard lock(m_mutex);
        m_list.append(message);
    }
    QStringList list() const
    {
        const std::lock_guard lock(m_mutex);
        return m_list;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_list;
};

} // namespace pm
