#pragma once
// The activity log's order of entries, shared with other threads: entries, the history and clears
// join one chain without a lock, and its two readers, the window's and the files', date them
// alike. Owns the chain and the window's reader: the batch waiting to be published; the files'
// reader runs in the store's write steps.
// record() and insertHistory() from any thread; the rest on one thread, the main thread's.

#include "Activity/ActivityChain.h"
#include "Activity/ActivityDating.h"
#include "Core/ActivityEntry.h"

#include <QList>
#include <atomic>
#include <memory>
#include <optional>

namespace pm {

class ActivityStore;

class ActivitySequencer {
public:
    struct Batch {
        std::optional<QList<ActivityEntry>> history;  // present and empty: a history of nothing
        QList<ActivityEntry> entries;
        bool needsPublishing = false;  // entries joined after these: another turn publishes
    };

    struct Slice {
        std::optional<QList<ActivityEntry>> history;
        bool needsPublishing;  // entries still wait: another turn publishes
    };

    // The most links of the chain a slice walks, and passes, to find its entries: a backlog left
    // by a busy main thread is worked off over several turns.
    static constexpr qsizetype kStepsPerSlice = 2048;

    // The store may be null: then nothing is persisted. No more than `capacity` entries wait for
    // the window: older ones could never be shown.
    ActivitySequencer(ActivityStore* store, qsizetype capacity);
    ~ActivitySequencer();

    // True when a publishing has to be scheduled. Never waits for another thread.
    bool record(ActivityEntry entry);
    // Records and takes everything that waits as takeBatch() does, up to the entry, which is last.
    Batch recordAndTake(ActivityEntry entry);
    // True when a publishing has to be scheduled for the history.
    bool insertHistory(const QList<ActivityEntry>& history, const QDateTime& now);
    // Takes what waits and marks no publishing as scheduled, unless more joined meanwhile.
    Batch takeBatch();
    // Takes the oldest waiting entries onto the end of `entries`, and the history when it is among
    // them, no more than `limit` in all (the history whole); the publishing stays scheduled while
    // entries are left.
    Slice takeSlice(qsizetype limit, QList<ActivityEntry>& entries);
    // Drops what waits, refuses any later history and deletes the files. True when a publishing
    // has to be scheduled for what joined meanwhile.
    bool clear();

private:
    // True when a publishing has to be scheduled.
    bool push(ActivityChain::Event event, ActivityChain::Position* position = nullptr);
    // Reads what joined the chain since, dated, appending its entries to `entries` when given;
    // a history read waits in m_history.
    void read(QList<ActivityEntry>* entries, ActivityChain::Limits limits);
    // A history that joined the chain behind waiting entries goes first: what is ahead of it
    // is read into m_waiting, so that the history is read now and the dates stay in order.
    void readUpToTheHistory();
    // Everything that waits, the chain read up to `last` when given, the oldest beyond the
    // capacity dropped.
    QList<ActivityEntry> takeWaiting(ActivityChain::Position last);
    // Marks no publishing as scheduled, unless something is left.
    bool settleScheduling();

    ActivityStore* const m_store;
    const qsizetype m_capacity;
    const std::shared_ptr<ActivityChain> m_chain;  // the store's reader holds it too
    std::atomic<bool> m_isPublishingScheduled = false;
    std::atomic<ActivityChain::Position> m_historyPosition = nullptr;
    // The window's reader:
    ActivityDating m_dating;
    bool m_hasReadAHistory = false;
    std::optional<QList<ActivityEntry>> m_history;  // read, not taken yet
    QList<ActivityEntry> m_waiting;                 // read ahead of the history, not taken yet
};

} // namespace pm
