#pragma once
// One dedicated thread that runs submitted work one item at a time, in order.
// Owns its thread, which it joins after draining the work already queued.
// Submit from any thread.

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

    void async(std::function<void()> work);
    // Runs the work on the queue and waits for it; exceptions reach the caller.
    // Called from the queue itself, it runs the work in place.
    void sync(const std::function<void()>& work);

    bool isCurrent() const;
    const QString& label() const { return m_label; }

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace pm
