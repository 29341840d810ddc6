// The self-checks' blocking wait: values and errors come back as the operation gave them, the
// limit cancels what never ends, and work the operation hands to the main thread still runs.

#include "SelfTests/Frame/BlockingWait.h"

#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"
#include "Platform/FileError.h"
#include "Support/SpinUntil.h"

#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace pm {
namespace {

TEST(BlockingWait, ReturnsTheOperationsValueFromAnotherThread)
{
    EXPECT_EQ(SelfTest::blocking(60, [] { return 7; }), 7);
    EXPECT_EQ(SelfTest::blocking(60, [] { return MainQueue::isMainThread(); }), false);
    auto owned = SelfTest::blocking(60, [] { return std::make_unique<QString>("moved"); });
    ASSERT_TRUE(owned);
    EXPECT_EQ(*owned, "moved");
    std::atomic<bool> ran = false;
    SelfTest::blocking(60, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(BlockingWait, RethrowsTheOperationsOwnError)
{
    try {
        SelfTest::blocking(60, []() -> int { throw FileError(FileError::Operation::read, "/tmp/x.m4a", ENOENT); });
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), "/tmp/x.m4a");
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_EQ(error.operation(), FileError::Operation::read);
    } catch (const std::exception& other) {
        FAIL() << "another error: " << other.what();
    }
}

TEST(BlockingWait, GivesUpAtTheLimitAndStopsTheOperation)
{
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(SelfTest::blocking(0.2,
                                    [stopped] {
                                        const std::stop_token token = Cancellation::current();
                                        while (!token.stop_requested())
                                            std::this_thread::yield();
                                        *stopped = true;
                                    }),
                 CancellationError);
    EXPECT_GE(timer.elapsed(), 200);
    EXPECT_TRUE(test::spinUntil([&stopped] { return stopped->load(); })) << "the operation's token is stopped";
}

TEST(BlockingWait, TurnsTheMainLoopForWorkTheOperationHandsOver)
{
    const bool onMain = SelfTest::blocking(60, [] { return MainQueue::runAndWait([] { return MainQueue::isMainThread(); }); });
    EXPECT_TRUE(onMain);
    int posted = 0;
    SelfTest::blocking(60, [&posted] {
        std::atomic<bool> done = false;
        MainQueue::post([&posted, &done] {
            ++posted;
            done = true;
        });
        while (!done)
            std::this_thread::yield();
    });
    EXPECT_EQ(posted, 1);
}

} // namespace
} // namespace pm
