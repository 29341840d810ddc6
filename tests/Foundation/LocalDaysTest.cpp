#include "Foundation/LocalDays.h"

#include "Support/QtPrinters.h"
#include "Support/TimeZoneScope.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace pm {
namespace {

struct ZoneChange {
    const char* name;
    QDateTime around;   // a change of offset, in UTC
};

QDate localDate(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime().date();
}

TEST(LocalDaysTest, AroundAChangeOfOffsetEveryMomentFallsInItsDayAtItsTimeAndTheBoundsAreExact)
{
    const ZoneChange zones[] = {
        {"Europe/Berlin", QDateTime(QDate(2025, 3, 30), QTime(1, 0), Qt::UTC)},      // a 23-hour day
        {"Europe/Berlin", QDateTime(QDate(2025, 10, 26), QTime(1, 0), Qt::UTC)},     // a 25-hour day
        {"America/Havana", QDateTime(QDate(2025, 3, 9), QTime(5, 0), Qt::UTC)},      // midnight skipped
        {"America/Havana", QDateTime(QDate(2025, 11, 2), QTime(5, 0), Qt::UTC)},     // midnight twice
        {"Australia/Lord_Howe", QDateTime(QDate(2025, 4, 5), QTime(15, 0), Qt::UTC)}, // half an hour
        {"UTC", QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC)},          // before the epoch
    };
    for (const ZoneChange& zone : zones) {
        const test::TimeZoneScope scope(zone.name);
        const LocalDays days;
        for (qint64 step = -3 * 24 * 4; step <= 3 * 24 * 4; ++step) {
            // Every quarter hour, a second and a millisecond off the hour now and then.
            const qint64 msecs = zone.around.toMSecsSinceEpoch() + step * 15 * 60 * 1000 + (step % 3 == 0 ? -1 : 0);
            const LocalDays::Day day = days.containing(msecs);
            SCOPED_TRACE(std::string(zone.name) + " at " +
                         QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODateWithMs).toStdString());
            // Qt converts through the time zone at every step: its dates are the reference.
            EXPECT_EQ(day.date, localDate(msecs));
            EXPECT_EQ(localDate(day.startMSecs), day.date);
            EXPECT_LT(localDate(day.startMSecs - 1), day.date);
            EXPECT_EQ(localDate(day.endMSecs - 1), day.date);
            EXPECT_GT(localDate(day.endMSecs), day.date);
            EXPECT_TRUE(day.contains(msecs));
            EXPECT_EQ(days.timeOf(msecs), QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime().time());
        }
    }
}

TEST(LocalDaysTest, AMomentBeforeTheEpochFallsInTheDayItIsPartOf)
{
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime mayDay(QDate(1960, 5, 1), QTime(0, 0), Qt::UTC);
    // Berlin kept UTC+1 all year in the sixties: its 10 July began at 23:00 UTC the day before.
    const QDateTime berlinJuly(QDate(1965, 7, 9), QTime(23, 0), Qt::UTC);
    const struct {
        const char* zone;
        qint64 msecs;
        QDate date;
        QDateTime start;   // in UTC
    } cases[] = {
        {"UTC", -1, QDate(1969, 12, 31), epoch.addDays(-1)},
        {"UTC", -999, QDate(1969, 12, 31), epoch.addDays(-1)},
        {"UTC", -1000, QDate(1969, 12, 31), epoch.addDays(-1)},
        {"UTC", 0, QDate(1970, 1, 1), epoch},
        {"UTC", mayDay.toMSecsSinceEpoch() - 1, QDate(1960, 4, 30), mayDay.addDays(-1)},
        {"UTC", mayDay.toMSecsSinceEpoch(), QDate(1960, 5, 1), mayDay},
        {"Europe/Berlin", berlinJuly.toMSecsSinceEpoch() - 1, QDate(1965, 7, 9), berlinJuly.addDays(-1)},
        {"Europe/Berlin", berlinJuly.toMSecsSinceEpoch(), QDate(1965, 7, 10), berlinJuly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.msecs) + " ms");
        const test::TimeZoneScope scope(c.zone);
        const LocalDays::Day day = LocalDays().containing(c.msecs);
        EXPECT_EQ(day.date, c.date);
        EXPECT_EQ(day.startMSecs, c.start.toMSecsSinceEpoch());
        EXPECT_TRUE(day.contains(c.msecs));
    }
}

TEST(LocalDaysTest, ADayOfTheChangeIsAsLongAsTheClockSays)
{
    const test::TimeZoneScope berlin("Europe/Berlin");
    const LocalDays days;
    const auto hours = [&](const QDateTime& moment) {
        const LocalDays::Day day = days.containing(moment.toMSecsSinceEpoch());
        return (day.endMSecs - day.startMSecs) / 3'600'000.0;
    };
    EXPECT_EQ(hours(QDateTime(QDate(2025, 3, 30), QTime(12, 0))), 23);
    EXPECT_EQ(hours(QDateTime(QDate(2025, 10, 26), QTime(12, 0))), 25);
    EXPECT_EQ(hours(QDateTime(QDate(2025, 3, 4), QTime(10, 30))), 24);
}

TEST(LocalDaysTest, AReaderMadeAfterTheZoneChangedSeesIt)
{
    const qint64 moment = QDateTime(QDate(2025, 3, 4), QTime(23, 30), Qt::UTC).toMSecsSinceEpoch();
    const test::TimeZoneScope utc("UTC");
    EXPECT_EQ(LocalDays().containing(moment).date, QDate(2025, 3, 4));
    // Changed the way a user's session does it: nothing tells the C library.
    qputenv("TZ", "Europe/Berlin");
    EXPECT_EQ(LocalDays().containing(moment).date, QDate(2025, 3, 5));
    EXPECT_EQ(LocalDays().timeOf(moment), QTime(0, 30));
}

} // namespace
} // namespace pm
