/*
 * A worker thread waits in run() for items that enqueue() puts into a deque under the mutex.
 * async() adds an item and returns, while sync() also waits for its result through a promise.
 * stop() sets its flag under the same mutex, so an item is either queued before it and still run,
 * or turned away.
 */
#include "Foundation/SerialQueue.h"

#include <QDebug>
#include <QThread>
#include <exception>
#include <future>

namespace pm {

// The thread starts within the initialiser list, so m_thread must stay declared after the mutex,
// condition and deque that run() uses at once.
SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label))
    , m_thread([this] { run(); })
    , m_threadID(m_thread.get_id())
{
}

SerialQueue::~SerialQueue()
{
    stop();
}

void SerialQueue::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    // A second join would throw; call_once also makes concurrent callers wait until the first join
    // is done.
    std::call_once(m_joined, [this] { m_thread.join(); });
}

void SerialQueue::async(std::function<void()> work)
{
    enqueue(std::move(work));
}

// False when the queue is stopping: the work never runs.
bool SerialQueue::enqueue(std::function<void()>&& work)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
    return true;
}

void SerialQueue::sync(const std::function<void()>& work)
{
    // Waiting for the queue from its own thread would never end.
    if (isCurrent()) {
        work();
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    const bool queued = enqueue([&] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    if (queued)
        finished.get();
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_threadID;
}

void SerialQueue::run()
{
    QThread::currentThread()->setObjectName(m_label);
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
            // Empty at this point means stopping; items still queued are run first.
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        try {
            work();
        } catch (const std::exception& error) {
            qWarning("Work on queue %s failed: %s", qPrintable(m_label), error.what());
        } catch (...) {
            // Anything else escaping would end the process.
            qWarning("Work on queue %s failed", qPrintable(m_label));
        }
    }
}

} // namespace pm
