#pragma once
// Captures what goes to the system log while it lives, from any thread, and restores the
// sink it replaced when it goes. Made and read on the test's thread.

#include "Platform/SystemLog.h"

#include <QList>
#include <mutex>

namespace pm::test {

class CapturedSystemLog {
public:
    CapturedSystemLog()
    {
        m_previous = SystemLog::setSink([this](const SystemLog::Message& message) {
            std::lock_guard lock(m_mutex);
            m_messages.append(message);
        });
    }
    CapturedSystemLog(const CapturedSystemLog&) = delete;
    CapturedSystemLog& operator=(const CapturedSystemLog&) = delete;
    ~CapturedSystemLog() { SystemLog::setSink(m_previous); }

    // What reached the sink, once everything written before has.
    QList<SystemLog::Message> messages() const
    {
        SystemLog::drain();
        std::lock_guard lock(m_mutex);
        return m_messages;
    }

private:
    mutable std::mutex m_mutex;
    QList<SystemLog::Message> m_messages;
    SystemLog::Sink m_previous;
};

} // namespace pm::test
