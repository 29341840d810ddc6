#include "Activity/ActivitySequencer.h"

#include "Activity/ActivityStore.h"

#include <iterator>

namespace pm {

ActivitySequencer::ActivitySequencer(ActivityStore* store, qsizetype capacity)
    : m_store(store)
    , m_capacity(std::max<qsizetype>(capacity, 0))
{
}

bool ActivitySequencer::record(ActivityEntry entry)
{
    bool needsPublishing = false;
    bool needsWriting = false;
    {
        const std::lock_guard lock(m_mutex);
        needsWriting = sequence(std::move(entry));
        needsPublishing = !std::exchange(m_isPublishingScheduled, true);
    }
    // Woken outside the lock: the store's thread may take this thread's core.
    if (needsWriting)
        m_store->startWriting();
    return needsPublishing;
}

ActivitySequencer::Batch ActivitySequencer::recordAndTake(ActivityEntry entry)
{
    Batch taken;
    bool needsWriting = false;
    {
        const std::lock_guard lock(m_mutex);
        needsWriting = sequence(std::move(entry));
        m_isPublishingScheduled = false;
        taken = std::exchange(m_batch, Batch{});
    }
    if (needsWriting)
        m_store->startWriting();
    return taken;
}

bool ActivitySequencer::sequence(ActivityEntry entry)
{
    // QDateTime holds whole milliseconds, so reading them is the rounding.
    const qint64 rounded = entry.date.toMSecsSinceEpoch();
    const qint64 date = std::max(m_lastDate, rounded);
    entry.date = QDateTime::fromMSecsSinceEpoch(date, Qt::UTC);
    m_lastDate = date;
    if (!m_firstDate)
        m_firstDate = date;
    // Still under the lock, so that the files get the entries in the order of the log.
    const bool needsWriting = m_store && m_store->queue(entry);
    m_batch.entries.append(std::move(entry));
    // While the main thread is busy the batch must not grow without bound.
    if (m_batch.entries.size() > m_capacity)
        m_batch.entries.removeFirst();
    return needsWriting;
}

bool ActivitySequencer::insertHistory(const QList<ActivityEntry>& history, const QDateTime& now)
{
    std::lock_guard lock(m_mutex);
    qint64 cutoff = now.toMSecsSinceEpoch();
    if (m_firstDate)
        cutoff = std::min(cutoff, *m_firstDate);
    QList<ActivityEntry> accepted;
    if (m_acceptsHistory)
        accepted = capping(history, QDateTime::fromMSecsSinceEpoch(cutoff, Qt::UTC));
    m_acceptsHistory = false;
    if (!accepted.isEmpty())
        m_lastDate = std::max(m_lastDate, accepted.last().date.toMSecsSinceEpoch());
    m_batch.history = std::move(accepted);
    return !std::exchange(m_isPublishingScheduled, true);
}

ActivitySequencer::Batch ActivitySequencer::takeBatch()
{
    const std::lock_guard lock(m_mutex);
    m_isPublishingScheduled = false;
    return std::exchange(m_batch, Batch{});
}

ActivitySequencer::Slice ActivitySequencer::takeSlice(qsizetype limit, QList<ActivityEntry>& entries)
{
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return {std::nullopt, true};
    Slice slice{std::exchange(m_batch.history, std::nullopt), false};
    const qsizetype room = std::max<qsizetype>(limit - (slice.history ? slice.history->size() : 0), 0);
    const qsizetype taken = std::min(room, m_batch.entries.size());
    std::move(m_batch.entries.begin(), m_batch.entries.begin() + taken, std::back_inserter(entries));
    // The batch keeps its memory for the recording threads; dropping its front moves no entry.
    m_batch.entries.remove(0, taken);
    m_isPublishingScheduled = !m_batch.entries.isEmpty();
    slice.needsPublishing = m_isPublishingScheduled;
    return slice;
}

void ActivitySequencer::clear()
{
    bool needsWriting = false;
    {
        const std::lock_guard lock(m_mutex);
        m_batch.entries.clear();
        if (m_batch.history)
            m_batch.history->clear();
        m_acceptsHistory = false;
        m_firstDate.reset();
        // Under the lock: entries recorded before the clear go with the files, later ones into the new file.
        needsWriting = m_store && m_store->queueRemoveAll();
    }
    if (needsWriting)
        m_store->startWriting();
}

QList<ActivityEntry> ActivitySequencer::capping(QList<ActivityEntry> entries, const QDateTime& cutoff)
{
    qint64 cap = cutoff.toMSecsSinceEpoch();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        cap = std::min(it->date.toMSecsSinceEpoch(), cap);
        it->date = QDateTime::fromMSecsSinceEpoch(cap, Qt::UTC);
    }
    return entries;
}

} // namespace pm
