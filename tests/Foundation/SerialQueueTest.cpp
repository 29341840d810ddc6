#include "Foundation/SerialQueue.h"

#include <QList>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace pm;

TEST(SerialQueue, RunsWorkInOrderOnItsOwnThread)
{
    QList<int> order;
    std::thread::id worker;
    {
        SerialQueue queue(QStringLiteral("Parleyminder.Test"));
        EXPECT_EQ(queue.label(), QStringLiteral("Parleyminder.Test"));
        EXPECT_FALSE(queue.isCurrent());
        for (int i = 0; i < 100; ++i)
            queue.async([&order, i] { order.append(i); });
        queue.sync([&] {
            worker = std::this_thread::get_id();
            EXPECT_TRUE(queue.isCurrent());
        });
        EXPECT_EQ(order.size(), 100) << "sync waits for the work queued before it";
        for (int i = 100; i < 200; ++i)
            queue.async([&order, i] { order.append(i); });
    }  // the destructor drains what was queued
    QList<int> expected;
    for (int i = 0; i < 200; ++i)
        expected.append(i);
    EXPECT_EQ(order, expected);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(SerialQueue, SyncHandsBackErrorsAndRunsInPlaceOnTheQueue)
{
    SerialQueue queue(QStringLiteral("Parleyminder.Test"));
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("failed"); }), std::runtime_error);
    int nested = 0;
    queue.sync([&] { queue.sync([&] { ++nested; }); });
    EXPECT_EQ(nested, 1);
}

TEST(SerialQueue, FailedWorkDoesNotStopTheQueue)
{
    SerialQueue queue(QStringLiteral("Parleyminder.Test"));
    queue.async([] { throw std::runtime_error("failed"); });
    queue.async([] { throw 7; });
    bool ranAfter = false;
    queue.sync([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
}

TEST(SerialQueue, SubmitsFromManyThreadsAllRun)
{
    int count = 0;
    SerialQueue queue(QStringLiteral("Parleyminder.Test"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                queue.async([&] { ++count; });
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    queue.sync([] {});
    EXPECT_EQ(count, 1000);
}

TEST(SerialQueue, StopRunsWhatWasQueuedAndNothingAfter)
{
    SerialQueue queue(QStringLiteral("Parleyminder.Test"));
    QList<int> order;
    for (int i = 0; i < 100; ++i)
        queue.async([&order, i] { order.append(i); });
    // Two threads at once: both return once the thread is joined.
    std::thread other([&] { queue.stop(); });
    queue.stop();
    other.join();
    QList<int> expected;
    for (int i = 0; i < 100; ++i)
        expected.append(i);
    EXPECT_EQ(order, expected) << "the work queued before the stop ran, in order";

    queue.async([&order] { order.append(-1); });
    bool ranSync = false;
    queue.sync([&] { ranSync = true; });
    EXPECT_FALSE(ranSync) << "sync returns without running";
    EXPECT_EQ(order, expected) << "work submitted after the stop never runs";
    EXPECT_FALSE(queue.isCurrent());
    queue.stop();
}
