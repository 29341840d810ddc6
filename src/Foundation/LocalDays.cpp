#include "Foundation/LocalDays.h"

#include <QDateTime>

#include <ctime>

namespace pm {

namespace {

struct LocalTime {
    QDate date;
    int secondOfDay = 0;
};

LocalTime localTime(qint64 seconds)
{
    const std::time_t time = std::time_t(seconds);
    std::tm fields{};
    localtime_r(&time, &fields);
    return {QDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday),
            fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec};
}

qint64 floorSeconds(qint64 msecs)
{
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

// The first second whose local date is the date or later, given a second before it and one
// at or after it.
qint64 firstSecondOf(const QDate& date, qint64 before, qint64 atOrAfter)
{
    while (atOrAfter - before > 1) {
        const qint64 middle = before + (atOrAfter - before) / 2;
        (localTime(middle).date < date ? before : atOrAfter) = middle;
    }
    return atOrAfter;
}

// The day's first second: the guess holds unless the offset changed since the day began.
qint64 startOfDay(const QDate& date, qint64 guess)
{
    if (localTime(guess).date == date && localTime(guess - 1).date < date)
        return guess;
    constexpr qint64 kSlack = 3 * 3600;   // more than any change of offset
    return firstSecondOf(date, guess - kSlack, guess + kSlack);
}

} // namespace

LocalDays::LocalDays()
{
    tzset();
}

LocalDays::Day LocalDays::containing(qint64 msecs) const
{
    const qint64 seconds = floorSeconds(msecs);
    const LocalTime at = localTime(seconds);
    const qint64 start = startOfDay(at.date, seconds - at.secondOfDay);
    const qint64 end = startOfDay(at.date.addDays(1), start + 24 * 3600);
    return {at.date, start * 1000, end * 1000};
}

QTime LocalDays::timeOf(qint64 msecs) const
{
    // Moments before the epoch are rare (a file without dates): Qt has its own ways with them.
    if (msecs < 0)
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toLocalTime().time();
    const std::time_t time = std::time_t(msecs / 1000);
    std::tm fields{};
    if (!localtime_r(&time, &fields))
        return {};
    return QTime(fields.tm_hour, fields.tm_min, fields.tm_sec, int(msecs % 1000));
}

} // namespace pm
