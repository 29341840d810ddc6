/*
 * Splits whole seconds into clock-style text and measures the seconds between two dates. The two
 * measures round in opposite directions, so an elapsed second counts only once complete and a time
 * left reaches 0 only when the moment has come.
 */
#include "Foundation/DurationText.h"

#include <QLatin1Char>
#include <algorithm>

namespace pm::DurationText {

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString hoursMinutesSeconds(qint64 seconds)
{
    const qint64 total = std::max<qint64>(seconds, 0);
    // 3907 seconds give 1 hour, 65 % 60 = 5 minutes and 7 seconds: "1:05:07".
    return QStringLiteral("%1:%2:%3").arg(total / 3600).arg(twoDigits(total / 60 % 60), twoDigits(total % 60));
}

QString minutesSeconds(qint64 seconds)
{
    const qint64 total = std::max<qint64>(seconds, 0);
    // Minutes don't wrap at 60: 3907 seconds give "65:07".
    return QStringLiteral("%1:%2").arg(total / 60).arg(twoDigits(total % 60));
}

qint64 elapsedSeconds(const QDateTime& from, const QDateTime& to)
{
    const qint64 milliseconds = from.msecsTo(to);
    return milliseconds <= 0 ? 0 : milliseconds / 1000;
}

qint64 secondsLeft(const QDateTime& now, const QDateTime& until)
{
    const qint64 milliseconds = now.msecsTo(until);
    // 1 ms left gives 1000 / 1000 = 1, 1000 ms still 1, and 1001 ms gives 2.
    return milliseconds <= 0 ? 0 : (milliseconds + 999) / 1000;
}

} // namespace pm::DurationText
