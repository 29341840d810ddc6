#include "Foundation/ThreadCrew.h"

#include "Support/HangGuard.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

using namespace pm;

namespace {

// The threads a share ran on, each made to wait for all the others: a share that ran its parts
// one after another never gets past the first.
class Meeting {
public:
    explicit Meeting(int expected) : m_expected(expected) {}

    void attend()
    {
        std::unique_lock lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_arrived >= m_expected; });
    }

    int arrived() const { return m_arrived; }
    const std::set<std::thread::id>& threads() const { return m_threads; }

private:
    const int m_expected;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
    std::set<std::thread::id> m_threads;
};

} // namespace

TEST(ThreadCrew, AShareRunsOnTheCallerAndTheHelpersAtOnceAndKeepsItsThreads)
{
    struct Case {
        int size;
        int helpers;
        int running;   // threads a share runs on, the caller included
    };
    for (const Case& each : {Case{3, 3, 4}, Case{3, 1, 2}, Case{2, 5, 3}, Case{3, 0, 1}, Case{0, 2, 1}}) {
        SCOPED_TRACE(::testing::Message() << "size " << each.size << ", helpers " << each.helpers);
        const test::HangGuard guard("a share whose parts don't run at once");
        ThreadCrew crew(each.size);
        std::set<std::thread::id> used;
        for (int round = 0; round < 3; ++round) {
            Meeting meeting(each.running);
            crew.share(each.helpers, [&meeting] { meeting.attend(); });
            EXPECT_EQ(meeting.arrived(), each.running);
            EXPECT_EQ(int(meeting.threads().size()), each.running);
            EXPECT_TRUE(meeting.threads().contains(std::this_thread::get_id()));
            used.insert(meeting.threads().begin(), meeting.threads().end());
        }
        EXPECT_EQ(int(used.size()), each.running);
    }
}
