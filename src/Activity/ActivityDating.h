#pragma once
// The dates of the activity log's entries, worked out along the log's order: rounded to whole
// milliseconds, never decreasing, and a history capped at the first entry of this launch. Every
// reader of the log's order keeps one, so that all of them give each entry the same date.
// Owns that state; one thread at a time.

#include "Core/ActivityEntry.h"

#include <QList>
#include <limits>
#include <optional>

namespace pm {

class ActivityDating {
public:
    // The entry with its date, which is never earlier than the previous entry's.
    ActivityEntry dated(const ActivityEntry& entry);
    // As dated(), for an entry nobody will see: only the dates that follow it change.
    void passed(const ActivityEntry& entry);
    // The part of a history that shows, dated no later than `now` nor than the first entry dated
    // so far; nothing after a clear or for a second history.
    QList<ActivityEntry> acceptedHistory(const QList<ActivityEntry>& history, const QDateTime& now);
    // What was there goes: a history that arrives later is refused.
    void clear();

    // Lowers dates from the last entry backwards so that none is later than the cutoff
    // and none decreases; the order is kept.
    static QList<ActivityEntry> capping(QList<ActivityEntry> entries, const QDateTime& cutoff);

private:
    static constexpr qint64 kDistantPast = std::numeric_limits<qint64>::min();

    qint64 m_lastDate = kDistantPast;  // milliseconds since 1970
    std::optional<qint64> m_firstDate;
    bool m_acceptsHistory = true;
};

} // namespace pm
