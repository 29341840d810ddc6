/*
 * Keeps one running date in milliseconds that each entry raises or else takes over, and lets one
 * history in beneath the first entry dated. Accepting a history raises the same running date, so
 * entries that follow can't be dated before its last one.
 */
#include "Activity/ActivityDating.h"

#include <algorithm>

namespace pm {

ActivityEntry ActivityDating::dated(const ActivityEntry& entry)
{
    ActivityEntry result = entry;
    passed(entry);
    result.date = QDateTime::fromMSecsSinceEpoch(m_lastDate, Qt::UTC);
    return result;
}

void ActivityDating::passed(const ActivityEntry& entry)
{
    // QDateTime holds whole milliseconds, so reading them is the rounding.
    m_lastDate = std::max(m_lastDate, entry.date.toMSecsSinceEpoch());
    if (!m_firstDate)
        m_firstDate = m_lastDate;
}

QList<ActivityEntry> ActivityDating::acceptedHistory(const QList<ActivityEntry>& history, const QDateTime& now)
{
    qint64 cutoff = now.toMSecsSinceEpoch();
    if (m_firstDate)
        cutoff = std::min(cutoff, *m_firstDate);
    QList<ActivityEntry> accepted;
    if (m_acceptsHistory)
        accepted = capping(history, QDateTime::fromMSecsSinceEpoch(cutoff, Qt::UTC));
    m_acceptsHistory = false;
    if (!accepted.isEmpty())
        m_lastDate = std::max(m_lastDate, accepted.last().date.toMSecsSinceEpoch());
    return accepted;
}

void ActivityDating::clear()
{
    // The last date stays as it is, so entries dated after a clear still never go back in time.
    m_acceptsHistory = false;
    m_firstDate.reset();
}

QList<ActivityEntry> ActivityDating::capping(QList<ActivityEntry> entries, const QDateTime& cutoff)
{
    qint64 cap = cutoff.toMSecsSinceEpoch();
    // Backwards, since each date is bounded by the one after it: 5, 9, 7 with a cutoff of 8 become
    // 5, 7, 7.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        cap = std::min(it->date.toMSecsSinceEpoch(), cap);
        it->date = QDateTime::fromMSecsSinceEpoch(cap, Qt::UTC);
    }
    return entries;
}

} // namespace pm
