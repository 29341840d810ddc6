#pragma once
// A step of background work that the check holds: it waits until the work it runs for is
// stopped (the thread's current token) or the check lets it go, and tells how far it got.
// Shared by the worker thread that runs it and the test thread.

#include "Foundation/Cancellation.h"

#include <condition_variable>
#include <mutex>

namespace pm::test {

class HeldStep {
public:
    // Waits; true when let go, false when stopped.
    bool hold()
    {
        const std::stop_token token = Cancellation::current();
        std::unique_lock lock(m_mutex);
        m_started = true;
        m_changed.notify_all();
        m_changed.wait(lock, token, [this] { return m_letGo; });
        m_ended = true;
        return m_letGo;
    }

    void letGo()
    {
        std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
    }

    bool started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

    bool ended() const
    {
        std::lock_guard lock(m_mutex);
        return m_ended;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    bool m_started = false;
    bool m_letGo = false;
    bool m_ended = false;
};

} // namespace pm::test
