#pragma once
// Blocking tasks run side by side, each on a thread of its own with a child of the starter's
// token current, and waited for one at a time in the order they end. Owns those threads: going
// away, it stops every task still running and joins it.
// The starting thread only; the tasks run on their own threads.

#include "Foundation/Cancellation.h"

#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace pm {

class TaskGroup {
public:
    using TaskID = quint64;

    // Cancelling the parent cancels every task.
    explicit TaskGroup(std::stop_token parent = Cancellation::current());
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // A task must not throw.
    TaskID start(std::function<void()> task);
    // Blocks until a started task has ended and joins it; none when no task is left.
    std::optional<TaskID> next();
    // Tasks started and not yet handed out by next().
    qsizetype count() const { return qsizetype(m_tasks.size()); }
    // Asks every task to stop and joins each.
    void stopAll();

private:
    struct Task {
        TaskID id;
        std::unique_ptr<Cancellation::ChildSource> source;
        std::thread thread;
    };

    std::stop_token m_parent;
    std::list<Task> m_tasks;
    TaskID m_nextID = 1;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::deque<TaskID> m_finished;  // guarded by m_mutex
};

} // namespace pm
