/*
 * Checks that jobs don't take over the cancellation in force where they are started, and that
 * their owner waits for them when it is destroyed. The gate holds the first two jobs until both
 * have been started.
 */
#include "Foundation/IndependentJobs.h"

#include "Foundation/Cancellation.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace pm;

TEST(IndependentJobs, AJobRunsToItsEndAfterItsStarterIsCancelledAndIsWaitedForWhenTheOwnerGoes)
{
    std::stop_source starter;
    starter.request_stop();
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    // Starts as true, so the check at the end also fails if no job ran.
    std::atomic<bool> sawCancel = true;
    std::atomic<int> ended = 0;
    {
        IndependentJobs jobs;
        const Cancellation::Scope scope(starter.get_token());
        const auto job = [&] {
            opened.wait();
            sawCancel = Cancellation::isCancelled();
            ++ended;
        };
        jobs.start(job);
        const std::shared_future<void> second = jobs.start(job);
        gate.set_value();
        second.wait();
        jobs.start(job);  // the finished ones are joined on the way
    }
    EXPECT_FALSE(sawCancel);
    EXPECT_EQ(ended, 3);
}
