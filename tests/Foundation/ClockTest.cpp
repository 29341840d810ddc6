/*
 * Checks the clock that tests move by hand and the two that really sleep. The manual clock turns a
 * sleep into a record and a step forward in time, while the system clocks block the thread. All of
 * them read the current cancellation token, so a sleep has to run on the thread that holds the
 * Scope, and a stopped one ends in a CancellationError.
 */
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/Clock.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <ctime>
#include <thread>

using namespace pm;

TEST(ManualClock, SleepsReturnAtOnceRecordAndMoveTime)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC);
    ManualClock clock(start);
    // The three sleeps add up to 2.5 + 0 + 1.005 = 3.505 seconds, hence 3505 ms below. The sleep
    // of 0 moves nothing but is still recorded.
    clock.sleep(2.5);
    clock.sleep(0);
    clock.sleep(1.005);
    EXPECT_EQ(clock.sleeps(), (QList<double>{2.5, 0, 1.005}));
    EXPECT_EQ(clock.now(), start.addMSecs(3505));
    // 1.5 ms becomes 2 ms, which takes 3505 to 3507. Cutting off the fraction would give 3506.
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

namespace {

// The production clocks: both tell the system date and wake at once on a cancel.
const std::pair<const char*, Clock*> kSystemClocks[] = {{"system", &Clock::system()}, {"sinceBoot", &Clock::sinceBoot()}};

} // namespace

TEST(SystemClock, TellsTheCurrentTimeInUtc)
{
    for (const auto& [name, clock] : kSystemClocks) {
        // Read before and after the clock under test, so its answer must lie between the two and
        // no tolerance is needed.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QDateTime now = clock->now();
        EXPECT_GE(now, before) << name;
        EXPECT_LE(now, QDateTime::currentDateTimeUtc()) << name;
        EXPECT_EQ(now.timeSpec(), Qt::UTC) << name;
    }
}

TEST(SystemClock, ASleepWakesOnCancel)
{
    for (const auto& [name, clock] : kSystemClocks) {
        std::stop_source source;
        QElapsedTimer elapsed;
        elapsed.start();
        std::thread sleeper([&] {
            // Opened inside the thread because a current token holds only for its own thread.
            // Opened outside, it would leave the sleep deaf to the stop.
            Cancellation::Scope scope(source.get_token());
            EXPECT_THROW(clock->sleep(600), CancellationError) << name;
        });
        // May come before the sleep has begun or in the middle of it, and both must end in the
        // throw.
        source.request_stop();
        sleeper.join();
        EXPECT_LT(elapsed.elapsed(), 30000) << name << ": woke on the cancel, not after ten minutes";
    }
}

TEST(SystemClock, ACancelledTaskDoesNotSleepAtAll)
{
    for (const auto& [name, clock] : kSystemClocks) {
        std::stop_source source;
        source.request_stop();
        Cancellation::Scope scope(source.get_token());
        EXPECT_THROW(clock->sleep(600), CancellationError) << name;
        EXPECT_THROW(clock->sleep(0), CancellationError) << name;
    }
}

TEST(SystemClock, TheBootClocksSleepLastsTheTimeAskedOnTheBootClock)
{
    timespec before{};
    clock_gettime(CLOCK_BOOTTIME, &before);
    Clock::sinceBoot().sleep(0.02);
    timespec after{};
    clock_gettime(CLOCK_BOOTTIME, &after);
    // The nanosecond part can be negative and the seconds make up for it: from 10.990 s to 11.011
    // s is 1,000,000,000 - 979,000,000 = 21,000,000.
    const qint64 nanoseconds = (after.tv_sec - before.tv_sec) * 1'000'000'000LL + (after.tv_nsec - before.tv_nsec);
    EXPECT_GE(nanoseconds, 20'000'000);
}
