#include "Foundation/AppError.h"
#include "Foundation/MainQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace pm;

namespace {

// Turns the main event loop until the flag is set (at most five seconds).
void spinUntil(const std::atomic<bool>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

TEST(MainQueue, KnowsTheMainThread)
{
    EXPECT_TRUE(MainQueue::isMainThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = MainQueue::isMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST(MainQueue, RunAndWaitRunsOnTheMainThreadAndReturnsItsResult)
{
    std::atomic<bool> done = false;
    int result = 0;
    bool ranOnMain = false;
    std::thread worker([&] {
        result = MainQueue::runAndWait([&] {
            ranOnMain = MainQueue::isMainThread();
            return 42;
        });
        done = true;
    });
    spinUntil(done);
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ranOnMain);
}

TEST(MainQueue, RunAndWaitOnTheMainThreadRunsAtOnce)
{
    int calls = 0;
    MainQueue::runAndWait([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(MainQueue::runAndWait([] { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(MainQueue, ErrorsOfTheFunctionReachTheWaitingThread)
{
    std::atomic<bool> done = false;
    bool caught = false;
    std::thread worker([&] {
        try {
            MainQueue::runAndWait([] { throw std::runtime_error("failed on main"); });
        } catch (const std::runtime_error& error) {
            caught = std::string(error.what()) == "failed on main";
        }
        done = true;
    });
    spinUntil(done);
    worker.join();
    EXPECT_TRUE(caught);
}

TEST(MainQueue, GivesUpOnCancelAndTheFunctionNeverRuns)
{
    std::stop_source source;
    std::atomic<bool> ran = false;
    std::atomic<bool> cancelled = false;
    // The main thread doesn't turn its loop meanwhile, so the function is still queued
    // whether the cancel comes before or after it was posted.
    std::thread worker([&] {
        try {
            MainQueue::runAndWait([&] { ran = true; }, source.get_token());
        } catch (const CancellationError&) {
            cancelled = true;
        }
    });
    source.request_stop();
    worker.join();
    EXPECT_TRUE(cancelled);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}

TEST(MainQueue, ACancelledTokenFailsBeforeAnythingRuns)
{
    std::stop_source source;
    source.request_stop();
    bool ran = false;
    EXPECT_THROW(MainQueue::runAndWait([&] { ran = true; }, source.get_token()), CancellationError);
    EXPECT_FALSE(ran);
}

TEST(MainQueue, PostRunsLaterInOrder)
{
    QList<int> order;
    std::atomic<bool> done = false;
    std::thread([&] {
        MainQueue::post([&] { order.append(1); });
        MainQueue::post([&] {
            order.append(2);
            done = true;
        });
    }).join();
    MainQueue::post([&] { order.append(3); });
    EXPECT_TRUE(order.isEmpty());
    spinUntil(done);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
}
