#pragma once
// One dedicated thread that runs submitted work one item at a time, in order.
// Owns its thread, which it joins after draining the work already queued (at stop() or at
// the latest in the destructor). Submit from any thread.

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pm {

class SerialQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Dropped once the queue is stopping.
    void async(std::function<void()> work);
    // Runs the work on the queue and waits for it; exceptions reach the caller.
    // Called from the queue itself, it runs the work in place. Once the queue is stopping it
    // returns at once without running the work.
    void sync(const std::function<void()>& work);
    // Runs the work queued so far, then ends the thread and joins it; nothing submitted later
    // runs. Any thread but the queue's own, any number of times.
    void stop();

    bool isCurrent() const;
    const QString& label() const { return m_label; }

private:
    bool enqueue(std::function<void()>&& work);
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_stopping = false;
    std::once_flag m_joined;
    std::thread m_thread;
    const std::thread::id m_threadID;  // kept apart from m_thread, which the join changes
};

} // namespace pm
