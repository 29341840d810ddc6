#pragma once
// The local calendar days that hold moments, each with its bounds in UTC, and the local times
// of day of moments. Qt reads the time zone file again at every conversion to or from local
// time; this asks the C library, which reads it once when the reader is made. A day begins at
// its first moment, also where midnight is skipped or comes twice. Any thread; make a new
// reader to see a changed time zone.

#include <QDate>
#include <QTime>
#include <QtGlobal>

namespace pm {

class LocalDays {
public:
    struct Day {
        QDate date;
        qint64 startMSecs = 0;   // the day's first moment, in milliseconds since the epoch
        qint64 endMSecs = 0;     // the next day's first moment
        bool contains(qint64 msecs) const { return msecs >= startMSecs && msecs < endMSecs; }
    };

    LocalDays();

    // The local day holding the moment (milliseconds since the epoch).
    Day containing(qint64 msecs) const;
    // The local time of day at the moment, as QDateTime::toLocalTime gives it.
    QTime timeOf(qint64 msecs) const;
};

} // namespace pm
