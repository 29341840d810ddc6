#include "Foundation/IndependentJobs.h"

#include "Foundation/Cancellation.h"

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
    std::packaged_task<void()> task([job = std::move(job)] {
        const std::stop_source fresh;
        const Cancellation::Scope scope(fresh.get_token());
        job();
    });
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
