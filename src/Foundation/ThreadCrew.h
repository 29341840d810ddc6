#pragma once
// Threads kept for work that is shared out again and again (a search's every look), since
// starting threads costs more than a short look. Started as a share first needs them; each
// share hands every thread it uses the same function. Plain threads, locks and condition
// variables, so that the race-checking tree sees every hand-off. Owns its threads: going away,
// it ends and joins them. One sharing thread at a time.

#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pm {

class ThreadCrew {
public:
    // At most `size` threads; none are started yet.
    explicit ThreadCrew(int size);
    ~ThreadCrew();
    ThreadCrew(const ThreadCrew&) = delete;
    ThreadCrew& operator=(const ThreadCrew&) = delete;

    int size() const { return m_size; }

    // Runs `work` on the calling thread and, at the same time, on `helpers` of the crew's
    // threads (at most size()); returns once every one of them has returned from it.
    void share(int helpers, const std::function<void()>& work);

private:
    void serve();

    const int m_size;
    std::mutex m_mutex;
    std::condition_variable m_handedOut;   // a share's work, or the end
    std::condition_variable m_finished;    // the last helper of a share is done
    const std::function<void()>* m_work = nullptr;
    quint64 m_share = 0;     // counts the shares handed out
    int m_unclaimed = 0;     // the current share's helpers not yet at work
    int m_working = 0;       // its helpers not yet done
    bool m_ending = false;
    std::vector<std::thread> m_threads;
};

} // namespace pm
