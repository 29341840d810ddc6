#pragma once
// The activity log's state shared with other threads: date adjustment, the order of
// entries, the batch waiting to be published, and the one-time insertion of the history.
// Owns that state behind one mutex; inside it the store only queues, without a lock of its own.
// Any thread.

#include "Core/ActivityEntry.h"

#include <QList>
#include <limits>
#include <memory>
#include <mutex>

namespace pm {

class ActivityStore;

class ActivitySequencer {
public:
    struct Batch {
        std::optional<QList<ActivityEntry>> history;  // present and empty: a history of nothing
        QList<ActivityEntry> entries;
    };

    struct Slice {
        std::optional<QList<ActivityEntry>> history;
        bool needsPublishing;  // entries still wait, or none could be taken: another turn publishes
    };

    // The store may be null: then nothing is persisted. No more than `capacity` entries wait:
    // older ones could never be shown.
    ActivitySequencer(ActivityStore* store, qsizetype capacity);

    // True when a publishing has to be scheduled.
    bool record(ActivityEntry entry);
    // Main thread: records and takes everything that waits, the entry last, as takeBatch() does,
    // in one hold of the lock.
    Batch recordAndTake(ActivityEntry entry);
    // True when a publishing has to be scheduled for the history.
    bool insertHistory(const QList<ActivityEntry>& history, const QDateTime& now);
    // Takes what waits and marks no publishing as scheduled.
    Batch takeBatch();
    // Never waits for a recording thread: takes nothing while one holds the state. Otherwise takes
    // the history and moves the oldest waiting entries onto the end of `entries`, no more than
    // `limit` in all (the history whole); the publishing stays scheduled while entries are left.
    Slice takeSlice(qsizetype limit, QList<ActivityEntry>& entries);
    // Drops what waits, refuses any later history and deletes the files.
    void clear();

    // Lowers dates from the last entry backwards so that none is later than the cutoff
    // and none decreases; the order is kept.
    static QList<ActivityEntry> capping(QList<ActivityEntry> entries, const QDateTime& cutoff);

private:
    static constexpr qint64 kDistantPast = std::numeric_limits<qint64>::min();

    // Under the lock: dates the entry and queues it for publishing and for the files. True when the
    // store's startWriting() is due once the lock is let go.
    bool sequence(ActivityEntry entry);

    ActivityStore* const m_store;
    const qsizetype m_capacity;
    std::mutex m_mutex;
    qint64 m_lastDate = kDistantPast;  // milliseconds since 1970
    std::optional<qint64> m_firstDate;
    bool m_acceptsHistory = true;
    Batch m_batch;
    bool m_isPublishingScheduled = false;
};

} // namespace pm
