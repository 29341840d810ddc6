#pragma once
// The local calendar days that hold moments, each with its bounds in UTC. Qt reads the time
// zone file again at every conversion from local time; this asks the C library, which reads
// it once when the reader is made. A day begins at its first moment, also where midnight is
// skipped or comes twice. Any thread; make a new reader to see a changed time zone.

#include <QDate>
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
};

} // namespace pm
