#include "Activity/ActivityLog.h"

#include "Activity/ActivitySequencer.h"
#include "Activity/ActivityStore.h"
#include "Core/Log.h"
#include "Foundation/Clock.h"
#include "Foundation/HandOff.h"
#include "Foundation/MainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

namespace pm {

namespace {

// One system-log logger per category, made once.
const Logger& loggerFor(ActivityEntry::Category category)
{
    static const QList<Logger> loggers = [] {
        QList<Logger> made;
        for (const ActivityEntry::Category each : allCategories())
            made.append(Logger(QLatin1String(Log::kSubsystem), rawValue(each)));
        return made;
    }();
    return loggers[static_cast<qsizetype>(category)];
}

// The last `count` entries of the lists joined in order, copying only those.
QList<ActivityEntry> newest(std::initializer_list<const QList<ActivityEntry>*> lists, qsizetype count)
{
    qsizetype total = 0;
    for (const QList<ActivityEntry>* list : lists)
        total += list->size();
    qsizetype skip = std::max<qsizetype>(total - count, 0);
    QList<ActivityEntry> result;
    result.reserve(total - skip);
    for (const QList<ActivityEntry>* list : lists) {
        const qsizetype skipped = std::min(skip, list->size());
        skip -= skipped;
        result.append(list->sliced(skipped));
    }
    return result;
}

void stopSharedStore()
{
    ActivityLog::shared().store()->stop();
}

} // namespace

ActivityLog& ActivityLog::shared()
{
    // Goes at exit like any static. The clocks its history load reads were made during its
    // making, so they go after it.
    static const std::unique_ptr<ActivityLog> log = [] {
        auto store = std::make_shared<ActivityStore>(ActivityStore::defaultDirectory(), ActivityStore::kDefaultMaxFileSize);
        auto made = std::make_unique<ActivityLog>(std::move(store), kCapacity, kHistoryLimit, true);
        // Its publishing belongs on the main thread whichever thread used it first.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        // The store's thread writes with Qt's statics (calendars, time zones), which may go
        // before this log at exit: it writes what waits and ends with the application object.
        // Entries recorded after that stay in memory; without an application object the store
        // ends with this log.
        qAddPostRoutine(stopSharedStore);
        return made;
    }();
    return *log;
}

ActivityLogFunction ActivityLog::function(ActivityEntry::Category category)
{
    return [category](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
        ActivityLog::shared().record(ActivityEntry::make(level, category, message, details));
    };
}

ActivityLog::ActivityLog(std::shared_ptr<ActivityStore> store, int capacity, int historyLimit, bool mirrorsToUnifiedLog,
                         Clock* clock, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_sequencer(std::make_shared<ActivitySequencer>(m_store.get(), std::max(capacity, 0)))
    , m_clock(clock ? clock : &Clock::system())
    , m_capacity(std::max(capacity, 0))
    , m_mirrorsToUnifiedLog(mirrorsToUnifiedLog)
    , m_hasLoadedHistory(!m_store)
{
    if (!m_store)
        return;
    // The completion runs on the store's queue and may outlive this log.
    std::weak_ptr<ActivitySequencer> sequencer = m_sequencer;
    QPointer<ActivityLog> self(this);
    Clock* now = m_clock;
    m_store->loadRecent(std::min(historyLimit, m_capacity), [sequencer, self, now](QList<ActivityEntry> history) {
        const auto alive = sequencer.lock();
        if (alive && alive->insertHistory(history, now->now()))
            MainQueue::post([self] {
                if (self)
                    self->publishScheduled();
            });
    });
}

ActivityLog::~ActivityLog() = default;

void ActivityLog::record(const ActivityEntry& entry)
{
    ActivityEntry dated = entry;
    if (!dated.date.isValid())
        dated.date = m_clock->now();
    const bool onMainThread = MainQueue::isMainThread();
    if (onMainThread && !m_isPublishing) {
        // Taken with the entry in one hold of the lock, which the main thread may have to wait for.
        ActivitySequencer::Batch taken = m_sequencer->recordAndTake(std::move(dated));
        if (m_mirrorsToUnifiedLog)
            mirror(entry);
        publish(std::move(taken.history), taken.entries);
        return;
    }
    const bool needsPublishing = m_sequencer->record(std::move(dated));
    // The mirror's text holds no date: the entry as given serves.
    if (m_mirrorsToUnifiedLog)
        mirror(entry);
    if (onMainThread)
        publishPending();
    else if (needsPublishing)
        schedulePublishing();
}

void ActivityLog::mirror(const ActivityEntry& entry) const
{
    QString text = entry.message;
    if (entry.details)
        text += QLatin1Char('\n') + *entry.details;
    const Logger& logger = loggerFor(entry.category);
    if (entry.level == ActivityEntry::Level::warning || entry.level == ActivityEntry::Level::error)
        logger.error(text);
    else
        logger.info(text);
}

void ActivityLog::schedulePublishing()
{
    // Queued on this object: dropped when the log is gone before the main thread gets to it.
    // Called on the recording threads, so the hand-off goes through queueCall.
    queueCall(this, [this] { publishScheduled(); });
}

void ActivityLog::publishPending()
{
    if (m_isPublishing) {
        // An observer recorded while entries were being assigned: the entry waits in the batch.
        queueNextSlice();
        return;
    }
    ActivitySequencer::Batch batch = m_sequencer->takeBatch();
    publish(std::move(batch.history), batch.entries);
}

void ActivityLog::publishScheduled()
{
    // The slice queued for the next turn takes these entries too: one slice a turn.
    if (!m_isSliceQueued)
        publishSlice();
}

// A turn of the main loop never waits for the recording threads and publishes a slice sized to
// the turn's time budget; what is left goes to the next turn.
void ActivityLog::publishSlice()
{
    if (m_isPublishing) {
        // Reached from an observer's nested event loop: the slice waits for the change to end.
        queueNextSlice();
        return;
    }
    QElapsedTimer took;
    took.start();
    ActivitySequencer::Slice slice = m_sequencer->takeSlice(m_budget.entries(), m_arriving);
    const int published = int(m_arriving.size());
    publish(std::move(slice.history), m_arriving);
    m_budget.took(published, std::chrono::nanoseconds(took.nsecsElapsed()));
    if (slice.needsPublishing)
        queueNextSlice();
}

void ActivityLog::queueNextSlice()
{
    if (std::exchange(m_isSliceQueued, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_isSliceQueued = false;
            publishSlice();
        },
        Qt::QueuedConnection);
}

// Moves the arriving entries into entries(), leaving the list empty.
void ActivityLog::publish(std::optional<QList<ActivityEntry>> history, QList<ActivityEntry>& arriving)
{
    const bool historyArrived = history.has_value() && !m_hasLoadedHistory;
    if (history)
        m_hasLoadedHistory = true;
    const bool hasHistory = history && !history->isEmpty();
    if (hasHistory || !arriving.isEmpty()) {
        change([&] {
            if (hasHistory)
                m_entries = newest({&*history, &m_entries}, m_capacity);
            appendNewest(arriving);
        });
    }
    // After the entries, so that whoever waits for the history sees it in entries().
    if (historyArrived)
        Q_EMIT hasLoadedHistoryChanged();
}

void ActivityLog::change(const std::function<void()>& assign)
{
    m_isPublishing = true;
    Q_EMIT entriesAboutToChange();
    assign();
    Q_EMIT entriesChanged();
    m_isPublishing = false;
}

// Drops the oldest before appending, so that the list never grows past the capacity (no more
// than that waits to arrive); only the entries that leave and arrive are touched, and no list's
// memory changes hands.
void ActivityLog::appendNewest(QList<ActivityEntry>& arriving)
{
    const qsizetype excess = m_entries.size() + arriving.size() - m_capacity;
    if (excess > 0)
        m_entries.remove(0, std::min(excess, m_entries.size()));
    m_entries.append(std::move(arriving));
    arriving.clear();
}

void ActivityLog::clear()
{
    m_sequencer->clear();
    change([this] { m_entries.clear(); });
}

void ActivityLog::waitUntilWritten()
{
    if (m_store)
        m_store->waitUntilWritten();
}

} // namespace pm
