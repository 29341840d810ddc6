#pragma once
// The process-wide activity log: the newest entries for the Activity window, mirrored to
// the system log and handed to the activity store. Owns its sequencer and its store.
// record() from any thread; everything else, and the signals, on the main thread.

#include "Activity/PublishingBudget.h"
#include "Core/ActivityEntry.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class ActivitySequencer;
class ActivityStore;
class Clock;

class ActivityLog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<pm::ActivityEntry> entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool hasLoadedHistory READ hasLoadedHistory NOTIFY hasLoadedHistoryChanged)

public:
    static constexpr int kCapacity = 5000;
    static constexpr int kHistoryLimit = 1000;
    // The most entries that reach another thread's entries() in one turn of the main loop, fewer
    // when the turns take longer than kTurnBudget; a larger burst arrives over the next turns, so
    // that input and painting get in between.
    static constexpr int kEntriesPerTurn = 500;
    static constexpr std::chrono::microseconds kTurnBudget{500};

    // The one log of the process: store in the default folder, production limits, mirroring on.
    // Its store writes what waits and stops when the application object goes; later entries
    // are kept in memory only.
    static ActivityLog& shared();
    // The default logging function of a component: records into the shared log under the category.
    static ActivityLogFunction function(ActivityEntry::Category category);

    // Without a store nothing is persisted and there is no history to wait for.
    // The clock gives the current time that caps a history dated in the future.
    ActivityLog(std::shared_ptr<ActivityStore> store, int capacity, int historyLimit, bool mirrorsToUnifiedLog,
                Clock* clock = nullptr, QObject* parent = nullptr);
    ~ActivityLog() override;

    // Any thread; never fails, never waits for the disk. On the main thread the entry is
    // in entries() when this returns.
    void record(const ActivityEntry& entry);

    const QList<ActivityEntry>& entries() const { return m_entries; }
    bool hasLoadedHistory() const { return m_hasLoadedHistory; }
    int capacity() const { return m_capacity; }
    bool mirrorsToUnifiedLog() const { return m_mirrorsToUnifiedLog; }
    const std::shared_ptr<ActivityStore>& store() const { return m_store; }

    // Empties the log, what waits and the files; a history not yet arrived never shows.
    void clear();
    // Moves what waits into entries().
    void publishPending();
    // Blocks until the store has written what was recorded so far; nothing without a store.
    void waitUntilWritten();

Q_SIGNALS:
    void entriesAboutToChange();
    void entriesChanged();
    void hasLoadedHistoryChanged();

private:
    void mirror(const ActivityEntry& entry) const;
    void schedulePublishing();
    void publishScheduled();
    void publishSlice();
    void queueNextSlice();
    void publish(std::optional<QList<ActivityEntry>> history, QList<ActivityEntry>& arriving);
    void change(const std::function<void()>& assign);
    void appendNewest(QList<ActivityEntry>& arriving);

    std::shared_ptr<ActivityStore> m_store;  // before the sequencer: outlives its use there
    std::shared_ptr<ActivitySequencer> m_sequencer;
    Clock* m_clock;
    const int m_capacity;
    const bool m_mirrorsToUnifiedLog;
    QList<ActivityEntry> m_entries;
    QList<ActivityEntry> m_arriving;  // a slice on its way into m_entries; keeps its memory between turns
    bool m_hasLoadedHistory;
    bool m_isPublishing = false;
    bool m_isSliceQueued = false;  // the next turn's slice is queued
    PublishingBudget m_budget{kEntriesPerTurn, kTurnBudget};
};

} // namespace pm

Q_DECLARE_METATYPE(pm::ActivityEntry)
