#pragma once
// Ends the test program with a message when a step that must finish doesn't, after a generous
// time: a call stuck in the kernel (an open waiting for a FIFO's writer, a read of a device
// without end) can't be interrupted, and the run would otherwise wait until CTest's own limit.
// Owns its watching thread; made and dismissed on the test's thread.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace pm::test {

class HangGuard {
public:
    explicit HangGuard(std::string step, std::chrono::seconds patience = std::chrono::seconds(60))
        : m_step(std::move(step))
        , m_watch([this, patience] {
            std::unique_lock lock(m_mutex);
            if (m_ended.wait_for(lock, patience, [this] { return m_done; }))
                return;
            std::fprintf(stderr, "hung: %s\n", m_step.c_str());
            std::abort();
        })
    {
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_watch.join();
    }

private:
    const std::string m_step;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;  // last: it reads the members above
};

} // namespace pm::test
