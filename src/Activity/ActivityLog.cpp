#include "Activity/ActivityLog.h"

#include "Activity/ActivitySequencer.h"
#include "Activity/ActivityStore.h"
#include "Core/Log.h"
#include "Foundation/Clock.h"
#include "Foundation/MainQueue.h"

#include <QCoreApplication>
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

} // namespace

ActivityLog& ActivityLog::shared()
{
    static ActivityLog* const log = [] {
        auto store = std::make_shared<ActivityStore>(ActivityStore::defaultDirectory(), ActivityStore::kDefaultMaxFileSize);
        auto* made = new ActivityLog(std::move(store), kCapacity, kHistoryLimit, true);
        // Its publishing belongs on the main thread whichever thread used it first.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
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
                    self->publishPending();
            });
    });
}

ActivityLog::~ActivityLog() = default;

void ActivityLog::record(const ActivityEntry& entry)
{
    ActivityEntry dated = entry;
    if (!dated.date.isValid())
        dated.date = m_clock->now();
    const ActivitySequencer::Recorded recorded = m_sequencer->record(std::move(dated));
    if (m_mirrorsToUnifiedLog)
        mirror(recorded.entry);
    if (MainQueue::isMainThread())
        publishPending();
    else if (recorded.needsPublishing)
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
    QMetaObject::invokeMethod(this, &ActivityLog::publishPending, Qt::QueuedConnection);
}

void ActivityLog::publishPending()
{
    if (m_isPublishing) {
        // An observer recorded while entries were being assigned: the entry waits in the batch.
        schedulePublishing();
        return;
    }
    ActivitySequencer::Batch batch = m_sequencer->takeBatch();
    const bool historyArrived = batch.history.has_value() && !m_hasLoadedHistory;
    if (batch.history)
        m_hasLoadedHistory = true;
    const QList<ActivityEntry> history = batch.history.value_or(QList<ActivityEntry>{});
    if (!history.isEmpty() || !batch.entries.isEmpty())
        publish(newest({&history, &m_entries, &batch.entries}, m_capacity));
    // After the entries, so that whoever waits for the history sees it in entries().
    if (historyArrived)
        Q_EMIT hasLoadedHistoryChanged();
}

void ActivityLog::publish(QList<ActivityEntry> entries)
{
    if (entries.size() > m_capacity)
        entries = entries.sliced(entries.size() - m_capacity);
    m_isPublishing = true;
    Q_EMIT entriesAboutToChange();
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
    m_isPublishing = false;
}

void ActivityLog::clear()
{
    m_sequencer->clear();
    publish({});
}

void ActivityLog::waitUntilWritten()
{
    if (m_store)
        m_store->waitUntilWritten();
}

} // namespace pm
