/*
 * Checks the writing of a count of seconds as clock text and the taking of whole seconds from two
 * instants. A negative span counts as zero in both.
 */
#include "Foundation/DurationText.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(DurationText, WritesHoursUnpaddedAndMinutesAndSecondsWithTwoDigits)
{
    // Without an hours field the minutes run on past 59: 36061 s is 10:01:01 or 601:01.
    const struct {
        qint64 seconds;
        const char* hours;
        const char* minutes;
    } cases[] = {
        {0, "0:00:00", "0:00"},   {7, "0:00:07", "0:07"},       {60, "0:01:00", "1:00"},
        {307, "0:05:07", "5:07"}, {3600, "1:00:00", "60:00"},   {36061, "10:01:01", "601:01"},
        {-5, "0:00:00", "0:00"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(DurationText::hoursMinutesSeconds(test.seconds), test.hours) << test.seconds;
        EXPECT_EQ(DurationText::minutesSeconds(test.seconds), test.minutes) << test.seconds;
    }
}

TEST(DurationText, ElapsedRoundsDownAndTimeLeftRoundsUpNeverBelowZero)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC);
    // A second that has begun counts as left but not yet as elapsed: 59200 ms gives 60 left and 59
    // elapsed, while an even 307000 ms gives 307 for both.
    const struct {
        qint64 milliseconds;
        qint64 elapsed;
        qint64 left;
    } cases[] = {
        {0, 0, 0}, {400, 0, 1}, {999, 0, 1}, {1000, 1, 1}, {59200, 59, 60}, {-300, 0, 0}, {307000, 307, 307},
    };
    for (const auto& test : cases) {
        const QDateTime later = start.addMSecs(test.milliseconds);
        EXPECT_EQ(DurationText::elapsedSeconds(start, later), test.elapsed) << test.milliseconds;
        EXPECT_EQ(DurationText::secondsLeft(start, later), test.left) << test.milliseconds;
    }
}
