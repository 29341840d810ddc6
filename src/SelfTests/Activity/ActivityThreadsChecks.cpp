#include "SelfTests/Activity/ActivityThreadsChecks.h"

#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "Core/Log.h"
#include "Foundation/QuotedText.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UUIDText.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <array>
#include <thread>
#include <vector>

namespace pm {

namespace {

constexpr int kThreads = 8;
constexpr int kPerThread = 500;

// Returns once every worker has finished: the vector's destructor joins the threads. The log
// therefore only has to outlive this call.
void recordConcurrently(ActivityLog& log, int threads, int perThread)
{
    std::vector<std::jthread> workers;
    workers.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value because the loop goes on changing it while the
        // worker runs.
        workers.emplace_back([&log, t, perThread] {
            for (int i = 0; i < perThread; ++i)
                log.record(ActivityEntry::make(ActivityEntry::Level::info, ActivityEntry::Category::app,
                                               QStringLiteral("thread %1 entry %2").arg(t).arg(i)));
        });
    }
}

// Entries whose message doesn't name the next entry of its thread ("thread <t> entry <i>").
int outOfOrder(const QList<ActivityEntry>& entries)
{
    // The number expected next for each thread, starting at 0.
    std::array<int, kThreads> next{};
    int count = 0;
    for (const ActivityEntry& entry : entries) {
        // "thread 3 entry 17" leaves the numbers 3 and 17, and is in order if 17 is what thread 3
        // should bring next.
        QList<int> numbers;
        for (const QString& piece : entry.message.split(QLatin1Char(' '))) {
            bool isNumber = false;
            const int number = piece.toInt(&isNumber);
            if (isNumber)
                numbers.append(number);
        }
        // The range is tested before the number is used as an index. On a mismatch the expected
        // number stays put: for entries 0, 2, 1 of a thread, 2 is counted and 1 then fits. After a
        // lost entry, all later ones of its thread count.
        if (numbers.size() == 2 && numbers[0] >= 0 && numbers[0] < kThreads && numbers[1] == next[size_t(numbers[0])])
            ++next[size_t(numbers[0])];
        else
            ++count;
    }
    return count;
}

} // namespace

void ActivityThreadsChecks::checkConcurrentRecording()
{
    // The capacity is above the 4,000 entries recorded, so a missing entry can't be put down to
    // the limit.
    std::unique_ptr<ActivityLog> log = loadedLog(store(QStringLiteral("threads")), 10000, kHistoryLimit);
    QElapsedTimer timer;
    timer.start();
    recordConcurrently(*log, kThreads, kPerThread);
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    // Brings in what the workers recorded without turning the main loop, so that the checks below
    // see the complete log straight away.
    log->publishPending();
    const QList<ActivityEntry>& entries = log->entries();
    if (entries.size() != kThreads * kPerThread)
        fail(QStringLiteral("%1 entries, expected %2").arg(entries.size()).arg(kThreads * kPerThread));
    const QList<QUuid> recorded = ids(entries);
    // A set drops duplicates, so it is smaller than the list if an id occurs twice.
    if (QSet<QUuid>(recorded.begin(), recorded.end()).size() != recorded.size())
        fail(QStringLiteral("an entry was published twice"));
    if (const int n = outOfOrder(entries); n > 0)
        fail(QStringLiteral("%1 entries out of their thread's order").arg(n));
    if (!isChronological(entries))
        fail(QStringLiteral("dates decrease"));
    log->waitUntilWritten();
    // The threads' entries may interleave in any way, but the file and memory must agree on one
    // order, or the list would change at the next launch.
    if (ids(log->store()->recentEntries(10000)) != ids(log->entries()))
        fail(QStringLiteral("the file's order differs from the log's"));
    // Publishing that the recording scheduled may still be waiting in the main loop. 200 ms of
    // turning lets it run, and it must not add again what publishPending() already brought in.
    const QDeadlineTimer settled(200);
    while (!settled.hasExpired())
        RunLoop::turn(kTurnMilliseconds);
    if (log->entries().size() != kThreads * kPerThread)
        fail(QStringLiteral("%1 entries after the scheduled publishing").arg(log->entries().size()));

    std::unique_ptr<ActivityLog> other = quietLog(nullptr, kCapacity, kHistoryLimit);
    // Nothing calls publishPending() for this log, so the entry has to arrive through the main
    // loop. The thread is declared after the log and is joined before the log is destroyed.
    std::jthread recorder([&other] {
        other->record(ActivityEntry::make(ActivityEntry::Level::success, ActivityEntry::Category::recording,
                                          QStringLiteral("From another thread")));
    });
    if (!waitFor([&other] { return other->entries().size() == 1; }))
        fail(QStringLiteral("an entry recorded on another thread wasn't published"));
    note(QStringLiteral("%1 threads × %2 entries recorded in %3 ms").arg(kThreads).arg(kPerThread).arg(milliseconds, 0, 'f', 1));
}

void ActivityThreadsChecks::checkClear()
{
    // So small that 40 samples force a rotation; otherwise there would be no previous file whose
    // deletion could be checked.
    constexpr qint64 kSmall = 2048;
    std::unique_ptr<ActivityLog> log = loadedLog(store(QStringLiteral("clear"), kSmall), kCapacity, kHistoryLimit);
    for (int i = 0; i <= 39; ++i)
        log->record(sample(i));
    log->waitUntilWritten();
    const QString previous = log->store()->previousFilePath();
    if (!QFile::exists(previous))
        fail(QStringLiteral("no previous file before clearing"));
    log->clear();
    if (!log->entries().isEmpty())
        fail(QStringLiteral("%1 entries left after clearing").arg(log->entries().size()));
    // Recorded right after clear(), with no wait in between: deleting the old files and writing
    // the new entries must happen in that order, or these three would be lost as well.
    const QList<ActivityEntry> after = samples(40, 42);
    for (const ActivityEntry& entry : after)
        log->record(entry);
    log->waitUntilWritten();
    if (ids(log->entries()) != ids(after)) {
        QStringList messages;
        for (const ActivityEntry& entry : log->entries())
            messages.append(QuotedText::straight(entry.message));
        fail(QStringLiteral("entries after clearing: [%1]").arg(messages.join(QStringLiteral(", "))));
    }
    if (QFile::exists(previous))
        fail(QStringLiteral("the previous file wasn't deleted"));
    if (ids(log->store()->recentEntries(100)) != ids(after))
        fail(QStringLiteral("the file doesn't hold just the entries added after clearing"));

    // The folder holds the three entries from above. Clearing comes before the wait for the
    // history, so entries read by then must be discarded, and the log must still report its
    // history as loaded.
    std::unique_ptr<ActivityLog> log2 = quietLog(store(QStringLiteral("clear")), kCapacity, kHistoryLimit);
    log2->clear();
    if (!waitFor([&log2] { return log2->hasLoadedHistory(); }))
        fail(QStringLiteral("the history wasn't reported as read"));
    if (!log2->entries().isEmpty())
        fail(QStringLiteral("%1 entries of history showed up after clearing").arg(log2->entries().size()));
    if (!log2->store() || !log2->store()->recentEntries(100).isEmpty())
        fail(QStringLiteral("the file wasn't deleted"));
}

void ActivityThreadsChecks::checkUnifiedLog()
{
    // A machine without the journal gets a line of information and no failure.
    if (!journal().isRunning()) {
        note(QStringLiteral("the system journal isn't running here: not checked"));
        return;
    }
    // A fresh id for each run keeps entries of other runs out of the count.
    const QString token = UUIDText::text(QUuid::createUuid());
    const QDateTime start = QDateTime::currentDateTimeUtc();
    {
        // The last argument turns the mirroring on. The scope ends this log before the quiet one
        // is used and the journal is read.
        ActivityLog mirroring(nullptr, kCapacity, kHistoryLimit, true);
        mirroring.record(ActivityEntry::make(ActivityEntry::Level::warning, ActivityEntry::Category::transcription,
                                             QStringLiteral("Self-test ") + token, QStringLiteral("Details")));
    }
    // The same token goes through a quiet log. If that were mirrored too, the count below could
    // come to 2.
    quietLog(nullptr, kCapacity, kHistoryLimit)
        ->record(ActivityEntry::make(ActivityEntry::Level::info, ActivityEntry::Category::app,
                                     QStringLiteral("Quiet self-test ") + token));
    const auto withToken = [&token](const QList<SystemJournal::Entry>& entries) {
        QList<SystemJournal::Entry> kept;
        for (const SystemJournal::Entry& entry : entries) {
            if (entry.message.contains(token))
                kept.append(entry);
        }
        return kept;
    };
    QList<SystemJournal::Entry> kept;
    try {
        // Entries may take a moment to appear, so the read waits until one carries the token.
        // Asking from a second before the start leaves room for rounding of the journal's times.
        kept = withToken(journal().read(QLatin1String(Log::kSubsystem), start.addSecs(-1),
                                        [&withToken](const QList<SystemJournal::Entry>& entries) {
                                            return !withToken(entries).isEmpty();
                                        }));
    } catch (const AppError& error) {
        fail(QStringLiteral("reading the unified log: ") + error.localizedDescription());
        return;
    }
    if (kept.size() != 1)
        fail(QStringLiteral("%1 entries in the unified log, expected 1 (a quiet log's isn't)").arg(kept.size()));
    // A wrong count was reported just above. With more than one entry the first is still examined;
    // with none there is nothing to look at.
    if (kept.isEmpty())
        return;
    const SystemJournal::Entry& entry = kept.first();
    if (entry.category != QLatin1String("transcription"))
        fail(QStringLiteral("unified log category ") + entry.category);
    if (entry.priority != 3)
        fail(QStringLiteral("unified log level %1 for a warning").arg(entry.priority));
    // Message and details travel as one journal entry, joined by a line break.
    if (entry.message != QStringLiteral("Self-test ") + token + QStringLiteral("\nDetails"))
        fail(QStringLiteral("unified log message ") + entry.message);
}

} // namespace pm
