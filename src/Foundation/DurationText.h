#pragma once
// Durations written as the platform's positional duration styles write them: hours without
// padding and two-digit minutes and seconds ("0:05:07"), or minutes and seconds ("1:00").
// Stateless; any thread.

#include <QDateTime>
#include <QString>

namespace pm::DurationText {

// Negative durations are written as zero.
QString hoursMinutesSeconds(qint64 seconds);
QString minutesSeconds(qint64 seconds);

// Whole seconds from `from` to `to`, rounded down (an elapsed time); never below zero.
qint64 elapsedSeconds(const QDateTime& from, const QDateTime& to);
// Whole seconds from `now` until `until`, rounded up (a time left); never below zero.
qint64 secondsLeft(const QDateTime& now, const QDateTime& until);

} // namespace pm::DurationText
