/*
 * Hands one function to the calling thread and to a chosen number of kept threads, then waits
 * until those threads are done with it. The hand-over runs through a share counter and two
 * countdowns, guarded by one mutex.
 */
#include "Foundation/ThreadCrew.h"

#include <algorithm>

namespace pm {

ThreadCrew::ThreadCrew(int size) : m_size(std::max(size, 0)) {}

ThreadCrew::~ThreadCrew()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_handedOut.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ThreadCrew::share(int helpers, const std::function<void()>& work)
{
    helpers = std::clamp(helpers, 0, m_size);
    {
        const std::lock_guard lock(m_mutex);
        while (int(m_threads.size()) < helpers)
            m_threads.emplace_back([this] { serve(); });
        m_work = &work;
        ++m_share;
        m_unclaimed = helpers;
        m_working = helpers;
    }
    m_handedOut.notify_all();
    work();
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_working == 0; });
    m_work = nullptr;
}

void ThreadCrew::serve()
{
    std::unique_lock lock(m_mutex);
    quint64 served = 0;
    for (;;) {
        // A thread takes at most one part of each share.
        m_handedOut.wait(lock, [&] { return m_ending || (m_share != served && m_unclaimed > 0); });
        if (m_ending)
            return;
        // Remembering the share's number keeps a fast thread from taking a second part: back in
        // the wait, it finds m_share equal to served and sleeps on.
        served = m_share;
        --m_unclaimed;
        const std::function<void()>& work = *m_work;
        lock.unlock();
        work();
        lock.lock();
        if (--m_working == 0)
            m_finished.notify_all();
    }
}

} // namespace pm
