/*
 * Checks the writing of instants as ISO 8601 text with milliseconds and an offset, and the strict
 * reading of such text. Writing uses the zone it is given, or the system's when it gets none.
 * Reading gives no date for text outside the accepted form, and a date in whole milliseconds must
 * survive both steps.
 */
#include "Foundation/ISODate.h"

#include "Support/TimeZoneScope.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// Qt's own reader makes the expected dates, so ISODate isn't used to check itself.
QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

} // namespace

TEST(ISODate, WritesLocalTimeWithOffsetAndMilliseconds)
{
    const QDateTime date = utc("2026-09-26T12:03:12.345Z");
    EXPECT_EQ(ISODate::write(date, QTimeZone("Europe/Berlin")), "2026-09-26T14:03:12.345+02:00");
    // This zone covers a negative offset with minutes: 12:03 less 2:30 is 9:33.
    EXPECT_EQ(ISODate::write(date, QTimeZone("America/St_Johns")), "2026-09-26T09:33:12.345-02:30");
    EXPECT_EQ(ISODate::write(date, QTimeZone::utc()), "2026-09-26T12:03:12.345Z");
    EXPECT_EQ(ISODate::write(utc("2026-01-02T03:04:05.006Z"), QTimeZone::utc()), "2026-01-02T03:04:05.006Z");
}

TEST(ISODate, FollowsTheSystemTimeZoneWhenWriting)
{
    const QDateTime date = utc("2026-09-26T12:03:12.345Z");
    {
        // Each zone has a block of its own, so the first scope ends before the second begins.
        const test::TimeZoneScope zone("Europe/Berlin");
        EXPECT_EQ(ISODate::write(date), "2026-09-26T14:03:12.345+02:00");
    }
    {
        // Qt itself would write "+00:00" here.
        const test::TimeZoneScope zone("UTC");
        EXPECT_EQ(ISODate::write(date), "2026-09-26T12:03:12.345Z");
    }
}

TEST(ISODate, ReadsInternetDatesAndRoundsToMilliseconds)
{
    // Finer fractions are rounded, not cut, and may carry into the seconds: 12.9996 becomes
    // 13.000. Seconds and a zone are required, and 24:00:00 and 30 February are refused.
    const struct {
        const char* text;
        const char* expected;  // null: no date
    } cases[] = {
        {"2026-09-26T12:03:12.345Z", "2026-09-26T12:03:12.345Z"},
        {"2026-09-26T14:03:12.345+02:00", "2026-09-26T12:03:12.345Z"},
        {"2026-09-26T09:33:12.345-02:30", "2026-09-26T12:03:12.345Z"},
        {"2026-09-26T14:03:12+02:00", "2026-09-26T12:03:12.000Z"},
        {"2026-09-26T12:03:12.3456Z", "2026-09-26T12:03:12.346Z"},
        {"2026-09-26T12:03:12.3454Z", "2026-09-26T12:03:12.345Z"},
        {"2026-09-26T12:03:12.3455Z", "2026-09-26T12:03:12.346Z"},
        {"2026-09-26T12:03:12.9996Z", "2026-09-26T12:03:13.000Z"},
        {"2026-09-26T12:03:12.3Z", "2026-09-26T12:03:12.300Z"},
        {"yesterday", nullptr},
        {"", nullptr},
        {"2026-09-26 12:03:12Z", nullptr},
        {"2026-09-26T12:03:12", nullptr},
        {"2026-09-26T12:03Z", nullptr},
        {"2026-02-30T12:03:12Z", nullptr},
        {"2026-09-26T24:00:00Z", nullptr},
        {"2026-09-26T12:03:12.Z", nullptr},
        {" 2026-09-26T12:03:12Z", nullptr},
        {"20260926T120312Z", nullptr},
    };
    for (const auto& each : cases) {
        const std::optional<QDateTime> date = ISODate::parse(QString::fromLatin1(each.text));
        if (!each.expected) {
            EXPECT_FALSE(date) << each.text;
            // There is no date to compare in such a row, and dereferencing an empty optional would
            // be undefined.
            continue;
        }
        ASSERT_TRUE(date) << each.text;
        EXPECT_EQ(*date, utc(each.expected)) << each.text;
    }
}

TEST(ISODate, HalfAMillisecondBeforeNineteenSeventyRoundsAwayFromZero)
{
    // .9995 is exactly half a millisecond before the epoch and goes to -1; .99951 is only 0.49 ms
    // before it and goes to 0.
    EXPECT_EQ(ISODate::parse("1969-12-31T23:59:59.9995Z")->toMSecsSinceEpoch(), -1);
    EXPECT_EQ(ISODate::parse("1969-12-31T23:59:59.99951Z")->toMSecsSinceEpoch(), 0);
    EXPECT_EQ(ISODate::parse("1970-01-01T00:00:00.0005Z")->toMSecsSinceEpoch(), 1);
}

TEST(ISODate, MillisecondDatesSurviveWritingAndReading)
{
    // The fixed seed gives the same dates in each run.
    QRandomGenerator random(2026);
    const qint64 from = utc("2020-01-01T00:00:00Z").toMSecsSinceEpoch();
    const qint64 to = utc("2036-01-01T00:00:00Z").toMSecsSinceEpoch();
    for (int i = 0; i < 10000; ++i) {
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(from + qint64(random.bounded(double(to - from))), Qt::UTC);
        // This writes in the system's zone, whichever it is; the check below compares instants, so
        // the offset doesn't matter.
        const QString text = ISODate::write(date);
        ASSERT_EQ(ISODate::parse(text), date) << qPrintable(text);
    }
}
