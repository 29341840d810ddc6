#include "Foundation/IndependentJobs.h"

#include <chrono>

namespace pm {

IndependentJobs::~IndependentJobs()
{
    std::lock_guard lock(m_mutex);
    for (Running& running : m_running)
        running.thread.join();
}

std::shared_future<void> IndependentJobs::start(std::function<void()> job)
{
    // A new thread has no current token of its own: the starter's cancel never reaches it.
    std::packaged_task<void()> task(std::move(job));
    const std::shared_future<void> done = task.get_future().share();
    std::lock_guard lock(m_mutex);
    joinFinished();
    m_running.push_back({std::thread(std::move(task)), done});
    return done;
}

void IndependentJobs::joinFinished()
{
    for (auto it = m_running.begin(); it != m_running.end();) {
        if (it->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        it->thread.join();
        it = m_running.erase(it);
    }
}

} // namespace pm
