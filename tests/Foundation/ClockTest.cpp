#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/Clock.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;

TEST(ManualClock, SleepsReturnAtOnceRecordAndMoveTime)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC);
    ManualClock clock(start);
    clock.sleep(2.5);
    clock.sleep(0);
    clock.sleep(1.005);
    EXPECT_EQ(clock.sleeps(), (QList<double>{2.5, 0, 1.005}));
    EXPECT_EQ(clock.now(), start.addMSecs(3505));
    clock.advance(0.0015);
    EXPECT_EQ(clock.now(), start.addMSecs(3507)) << "rounded half away from zero";
    clock.setNow(start);
    EXPECT_EQ(clock.now(), start);
}

TEST(ManualClock, ACancelledSleepThrowsAndRecordsNothing)
{
    ManualClock clock;
    const QDateTime before = clock.now();
    std::stop_source source;
    source.request_stop();
    Cancellation::Scope scope(source.get_token());
    EXPECT_THROW(clock.sleep(10), CancellationError);
    EXPECT_TRUE(clock.sleeps().isEmpty());
    EXPECT_EQ(clock.now(), before);
}

TEST(SystemClock, TellsTheCurrentTimeInUtc)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = Clock::system().now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
}

TEST(SystemClock, ASleepWakesOnCancel)
{
    std::stop_source source;
    QElapsedTimer elapsed;
    elapsed.start();
    std::thread sleeper([&] {
        Cancellation::Scope scope(source.get_token());
        EXPECT_THROW(Clock::system().sleep(600), CancellationError);
    });
    source.request_stop();
    sleeper.join();
    EXPECT_LT(elapsed.elapsed(), 30000) << "woke on the cancel, not after ten minutes";
}

TEST(SystemClock, ACancelledTaskDoesNotSleepAtAll)
{
    std::stop_source source;
    source.request_stop();
    Cancellation::Scope scope(source.get_token());
    EXPECT_THROW(Clock::system().sleep(600), CancellationError);
    EXPECT_THROW(Clock::system().sleep(0), CancellationError);
}
