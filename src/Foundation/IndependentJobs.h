#pragma once
// Jobs that must run to their end whatever becomes of the task that starts them, such as a
// clean-up after a cancel: each runs on a thread of its own under a fresh stop token that
// nothing cancels. Owns those threads and, going away, waits for every one of them.
// Any thread may start a job; the owner must not go away from inside one.

#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <thread>

namespace pm {

class IndependentJobs {
public:
    IndependentJobs() = default;
    ~IndependentJobs();
    IndependentJobs(const IndependentJobs&) = delete;
    IndependentJobs& operator=(const IndependentJobs&) = delete;

    // Starts the job; the future is ready once it has returned. A job must not throw.
    std::shared_future<void> start(std::function<void()> job);

private:
    struct Running {
        std::thread thread;
        std::shared_future<void> done;
    };

    void joinFinished();

    std::mutex m_mutex;
    std::list<Running> m_running;
};

} // namespace pm
