/*
 * Each task's thread reports its number in m_finished when the task is done; next() takes the
 * oldest number, joins that thread and drops its entry. m_tasks belongs to the starting thread
 * alone, while m_finished is shared with the task threads under the mutex.
 */
#include "Foundation/TaskGroup.h"

#include <algorithm>

namespace pm {

TaskGroup::TaskGroup(std::stop_token parent) : m_parent(std::move(parent)) {}

TaskGroup::~TaskGroup() { stopAll(); }

TaskGroup::TaskID TaskGroup::start(std::function<void()> task)
{
    const TaskID id = m_nextID++;
    auto source = std::make_unique<Cancellation::ChildSource>(m_parent);
    std::thread thread([this, id, token = source->token(), task = std::move(task)] {
        {
            const Cancellation::Scope scope(token);
            task();
        }
        std::lock_guard lock(m_mutex);
        m_finished.push_back(id);
        m_ended.notify_all();
    });
    m_tasks.push_back({id, std::move(source), std::move(thread)});
    return id;
}

std::optional<TaskGroup::TaskID> TaskGroup::next()
{
    if (m_tasks.empty())
        return std::nullopt;
    TaskID id = 0;
    {
        std::unique_lock lock(m_mutex);
        m_ended.wait(lock, [this] { return !m_finished.empty(); });
        id = m_finished.front();
        m_finished.pop_front();
    }
    const auto task = std::find_if(m_tasks.begin(), m_tasks.end(), [id](const Task& t) { return t.id == id; });
    task->thread.join();
    m_tasks.erase(task);
    return id;
}

void TaskGroup::stopAll()
{
    // All are asked before the first join, so the tasks wind down side by side.
    for (Task& task : m_tasks)
        task.source->requestStop();
    for (Task& task : m_tasks)
        task.thread.join();
    m_tasks.clear();
    std::lock_guard lock(m_mutex);
    // The joined tasks left their numbers here; next() would look for entries that are gone.
    m_finished.clear();
}

} // namespace pm
