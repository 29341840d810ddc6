/*
 * Tests the log from both sides: the threads that record into it and the main thread that shows
 * it. A recorded entry gets its place and a date not before the previous one, goes to the store's
 * file, and waits in the sequencer until the main thread publishes it. On the main thread record()
 * publishes at once with all that waits; entries from other threads arrive in slices, one per turn
 * of the event loop. History read from the files goes in front, and clear() empties both list and
 * files. Tests spin the event loop where they wait for a slice or for the history.
 */
#include "Activity/ActivityLog.h"
#include "Activity/ActivitySequencer.h"
#include "Activity/ActivityStore.h"
#include "ActivityTestSupport.h"
#include "Foundation/Clock.h"
#include "Foundation/ISODate.h"
#include "Platform/Paths.h"
#include "Support/Messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <unistd.h>

using namespace pm;
using pm::activitytest::kStart;
using pm::activitytest::makeEntry;
using pm::activitytest::spinUntil;
using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

namespace {

// Gives each test a temporary folder of its own. The Logs folder inside it isn't made here: the
// store makes it, and some tests depend on its absence.
class ActivityLogTest : public ::testing::Test {
protected:
    QString folder() const { return m_temporary.path() + QStringLiteral("/Logs"); }
    std::shared_ptr<ActivityStore> makeStore(qint64 limit = ActivityStore::kDefaultMaxFileSize) const
    {
        return std::make_shared<ActivityStore>(folder(), limit);
    }

    static void writeHistory(const QString& directory, const QList<ActivityEntry>& entries)
    {
        // Writes through a store of its own that is gone when this returns, so the log under test
        // finds finished files, as after an earlier launch.
        ActivityStore writer(directory);
        for (const ActivityEntry& entry : entries)
            writer.append(entry);
    }

    static QList<qint64> dates(const QList<ActivityEntry>& entries)
    {
        QList<qint64> result;
        for (const ActivityEntry& entry : entries)
            result.append(entry.date.toMSecsSinceEpoch());
        return result;
    }

    static QList<QUuid> ids(const QList<ActivityEntry>& entries)
    {
        QList<QUuid> result;
        for (const ActivityEntry& entry : entries)
            result.append(entry.id);
        return result;
    }

    static QList<SystemLog::Message> fileErrors(const activitytest::CapturedSystemLog& log)
    {
        QList<SystemLog::Message> errors;
        for (const SystemLog::Message& message : log.messages()) {
            if (message.text.startsWith(QStringLiteral("Activity log file: ")))
                errors.append(message);
        }
        return errors;
    }

    // The log goes on in memory; the first file error alone reaches the diagnostic log.
    void expectMemoryOnlyLog(const QString& directory)
    {
        // Stands before the log, so that an error from opening the files can't be missed.
        activitytest::CapturedSystemLog captured;
        ActivityLog log(std::make_shared<ActivityStore>(directory), 100, 100, false);
        for (int i = 0; i < 3; ++i)
            log.record(makeEntry(QStringLiteral("Entry %1").arg(i), kStart + i));
        EXPECT_EQ(log.entries().size(), 3);
        // Waiting here makes sure that the first failure has happened; the two entries after it
        // would then bring a second message if errors were reported each time.
        log.waitUntilWritten();
        for (int i = 3; i < 5; ++i)
            log.record(makeEntry(QStringLiteral("Entry %1").arg(i), kStart + i));
        log.waitUntilWritten();
        EXPECT_EQ(log.entries().size(), 5);
        EXPECT_EQ(log.entries().last().message, QStringLiteral("Entry 4"));
        const QList<SystemLog::Message> errors = fileErrors(captured);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].category, QStringLiteral("app"));
        EXPECT_EQ(errors[0].priority, SystemLog::Priority::error);
        EXPECT_FALSE(QFileInfo::exists(directory + QStringLiteral("/activity.jsonl")));
    }

    // Outlives the logs and stores that are local to a test, so the folder is removed only after
    // they are gone.
    QTemporaryDir m_temporary;
};

} // namespace

TEST_F(ActivityLogTest, RecordsOnTheMainThreadAtOnceWithMillisecondDatesThatNeverDecrease)
{
    auto store = makeStore();
    ActivityLog log(store, 100, 100, false);
    ASSERT_TRUE(spinUntil([&] { return log.hasLoadedHistory(); }));
    const QDateTime at = *ISODate::parse(QStringLiteral("2026-09-26T12:03:12.3456Z"));
    log.record(makeEntry(QStringLiteral("First"), at.toMSecsSinceEpoch()));
    ASSERT_EQ(log.entries().size(), 1);
    // The clock was set back: the next entry keeps the previous date.
    log.record(makeEntry(QStringLiteral("Second"), at.toMSecsSinceEpoch() - 60000));
    log.record(makeEntry(QStringLiteral("Third"), at.toMSecsSinceEpoch() + 1));
    ASSERT_EQ(log.entries().size(), 3);
    EXPECT_EQ(dates(log.entries()),
              (QList<qint64>{at.toMSecsSinceEpoch(), at.toMSecsSinceEpoch(), at.toMSecsSinceEpoch() + 1}));
    // The fourth decimal is rounded, not cut: .3456 becomes 346 milliseconds.
    EXPECT_EQ(at.time().msec(), 346);
    log.waitUntilWritten();
    // The file holds local time with its offset, so 12:03 UTC reads 14:03 at +02:00. Both lines
    // carry the same date, which shows that the raised date is what gets written, not the
    // caller's.
    const QList<QByteArray> lines = activitytest::readFile(store->currentFilePath()).split('\n');
    EXPECT_TRUE(lines[0].contains("\"date\":\"2026-09-26T14:03:12.346+02:00\"")) << lines[0].constData();
    EXPECT_TRUE(lines[1].contains("\"date\":\"2026-09-26T14:03:12.346+02:00\"")) << lines[1].constData();
    EXPECT_EQ(store->recentEntries(10), log.entries());
}

TEST_F(ActivityLogTest, EntriesFromAnotherThreadArriveTogetherInOneChange)
{
    ActivityLog log(nullptr, 1000, 1000, false);
    activitytest::SignalCounter changes(&log, &ActivityLog::entriesChanged);
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            log.record(makeEntry(QStringLiteral("Entry %1").arg(i), kStart + i));
    });
    // Joined before the event loop runs, so all 100 entries wait together and go out in one slice
    // and one signal.
    worker.join();
    EXPECT_TRUE(log.entries().isEmpty()) << "published only by the main thread";
    ASSERT_TRUE(spinUntil([&] { return log.entries().size() == 100; }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(log.entries().first().message, QStringLiteral("Entry 0"));
}

TEST_F(ActivityLogTest, EightThreadsAndTheMainThreadRecordEachEntryOnceInTheSameOrderAsTheFile)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    constexpr int kMainThread = kThreads;
    auto store = makeStore();
    // Room for all 9 * 500 = 4500 entries: none may fall out, since each is counted at the end.
    ActivityLog log(store, (kThreads + 1) * kPerThread, 10, false);
    ASSERT_TRUE(spinUntil([&] { return log.hasLoadedHistory(); }));
    // Counts the eight workers and the main thread, so that recording starts everywhere at the
    // same moment.
    std::latch start(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Seeded with the thread's number: the offsets, from -100 to 99 ms, differ between
            // threads but repeat in each run.
            QRandomGenerator random(t);
            start.arrive_and_wait();
            for (int i = 0; i < kPerThread; ++i) {
                // Callers' clocks disagree a little: the log still never goes back in time.
                const qint64 jitter = random.bounded(200) - 100;
                log.record(makeEntry(QStringLiteral("%1 %2").arg(t).arg(i), QDateTime::currentMSecsSinceEpoch() + jitter));
            }
        });
    }
    // The main thread's own entries are shown when record() returns, however busy the others are.
    start.arrive_and_wait();
    for (int i = 0; i < kPerThread; ++i) {
        const ActivityEntry entry = makeEntry(QStringLiteral("%1 %2").arg(kMainThread).arg(i), QDateTime::currentMSecsSinceEpoch());
        log.record(entry);
        // Nothing can slip in behind the entry, because the shown list changes on this thread
        // only: what the workers record meanwhile waits.
        ASSERT_EQ(log.entries().last().id, entry.id) << i;
    }
    for (std::thread& thread : threads)
        thread.join();
    // The joins don't publish anything; the workers' last entries still come in through the event
    // loop.
    ASSERT_TRUE(spinUntil([&] { return log.entries().size() == (kThreads + 1) * kPerThread; }));

    const QList<ActivityEntry> entries = log.entries();
    QSet<QUuid> seen;
    // Next number expected of each thread. One thread's entries keep their order, whatever falls
    // between them, and each count must end at 500.
    QList<int> nextOfThread(kThreads + 1, 0);
    for (const ActivityEntry& entry : entries) {
        EXPECT_FALSE(seen.contains(entry.id));
        seen.insert(entry.id);
        const QStringList parts = entry.message.split(QLatin1Char(' '));
        const int thread = parts[0].toInt();
        EXPECT_EQ(parts[1].toInt(), nextOfThread[thread]++) << "thread " << thread;
    }
    EXPECT_EQ(nextOfThread, QList<int>(kThreads + 1, kPerThread));
    const QList<qint64> entryDates = dates(entries);
    EXPECT_TRUE(std::is_sorted(entryDates.begin(), entryDates.end()));
    // The file must show the same order and the same adjusted dates as the list, so two competing
    // threads can't be first in one and second in the other.
    const QList<ActivityEntry> inFile = store->recentEntries((kThreads + 1) * kPerThread);
    EXPECT_EQ(ids(inFile), ids(entries));
    EXPECT_EQ(dates(inFile), entryDates);
}

TEST_F(ActivityLogTest, ABurstFromAnotherThreadArrivesInOrderedSlicesAndEndsAsOnePublishingWould)
{
    // Each case says how many entries the log keeps, how many are shown first, how many another
    // thread then records, and whether one more from the main thread ends it. With 1200, 300, 1700
    // and false, the oldest 500 of the burst are dropped while they wait.
    const struct {
        int capacity;
        int shownBefore;
        int burst;
        bool endsOnTheMainThread;
    } cases[] = {
        {2000, 0, 1700, false},
        {1200, 300, 1700, false},  // the oldest of the burst never show
        {700, 650, 1300, false},
        {40, 10, 120, false},
        {1200, 300, 1700, true},  // on the main thread the entry, and all that waits, show at once
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.capacity << " " << each.shownBefore << " " << each.burst << " "
                                        << each.endsOnTheMainThread);
        QList<ActivityEntry> recorded;
        for (int i = 0; i < each.shownBefore + each.burst + int(each.endsOnTheMainThread); ++i)
            recorded.append(makeEntry(QStringLiteral("Entry %1").arg(i), kStart + i));
        // `plain` is published in one go and serves as the measure: `sliced` must end with the
        // same entries, however many steps it takes.
        ActivityLog plain(nullptr, each.capacity, 0, false);
        ActivityLog sliced(nullptr, each.capacity, 0, false);
        const auto recordInBoth = [&](const ActivityEntry& entry) {
            plain.record(entry);
            sliced.record(entry);
        };
        for (const ActivityEntry& entry : recorded.first(each.shownBefore))
            recordInBoth(entry);
        const QList<ActivityEntry> afterwards = recorded.sliced(each.shownBefore);
        // All that can ever show, in order: what was shown, then the newest that could wait.
        const QList<QUuid> order =
            ids(recorded.first(each.shownBefore)) + ids(afterwards.last(std::min<qsizetype>(each.capacity, afterwards.size())));
        // The shown ids after each change, to be matched against `order` below. Connected only
        // now, so the entries shown first leave no change here.
        QList<QList<QUuid>> changes;
        QObject::connect(&sliced, &ActivityLog::entriesChanged, &sliced, [&] { changes.append(ids(sliced.entries())); });

        // Recorded and joined before the event loop turns, so the whole burst is waiting when the
        // first slice is taken.
        std::thread([&] {
            for (const ActivityEntry& entry : afterwards.first(each.burst))
                recordInBoth(entry);
        }).join();
        if (each.endsOnTheMainThread) {
            // One record() on this thread takes the waiting burst along, hence a single change and
            // no turn of the loop.
            recordInBoth(afterwards.last());
            EXPECT_EQ(changes.size(), 1);
            EXPECT_EQ(sliced.entries(), plain.entries());
        } else {
            plain.publishPending();
            ASSERT_TRUE(spinUntil([&] { return sliced.entries() == plain.entries(); }));
        }
        // The end state by numbers: with 1200, 300 and 1700 `order` has 300 + 1200 = 1500 ids, and
        // its last 1200 stay, so the 300 shown first are all gone.
        EXPECT_EQ(ids(plain.entries()), order.last(std::min<qsizetype>(each.capacity, order.size())));

        // Place in `order` just behind the newest entry shown so far. Every change must move it
        // forward, by at most one slice when the event loop does the publishing.
        qsizetype shown = each.shownBefore;
        for (const QList<QUuid>& change : changes) {
            const qsizetype start = change.isEmpty() ? -1 : order.indexOf(change.first());
            ASSERT_GE(start, 0);
            EXPECT_EQ(change, order.mid(start, change.size())) << "one run of the log, in order";
            EXPECT_LE(change.size(), each.capacity);
            const qsizetype end = start + change.size();
            EXPECT_GT(end, shown) << "each change brings entries";
            if (!each.endsOnTheMainThread) {
                EXPECT_LE(end - shown, ActivityLog::kEntriesPerTurn) << "one turn's slice";
            }
            shown = end;
        }
        EXPECT_EQ(shown, order.size());
    }
}

TEST_F(ActivityLogTest, EachTurnPublishesOneSliceAlsoAfterAPublishingOnTheMainThreadCameBetween)
{
    // Three slices, so that entries are still waiting after the first turn and after the second.
    constexpr int kBurst = 3 * ActivityLog::kEntriesPerTurn;
    ActivityLog log(nullptr, 4 * kBurst, 0, false);
    const auto recordBurst = [&](int first) {
        std::thread([&] {
            for (int i = first; i < first + kBurst; ++i)
                log.record(makeEntry(QStringLiteral("Entry %1").arg(i), kStart + i));
        }).join();
    };
    recordBurst(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(log.entries().size(), ActivityLog::kEntriesPerTurn);
    // Takes all that waits while the next turn's slice is queued; the next burst asks again.
    log.publishPending();
    ASSERT_EQ(log.entries().size(), kBurst);
    // A publishing from the first burst may still be queued now. If it and a new one both ran, one
    // pass of the loop would bring two slices, which the check in the loop below refuses.
    recordBurst(kBurst);

    // Ends the loop after a minute if slices stop coming; the size check behind it then reports
    // the failure.
    QDeadlineTimer deadline(60000);
    qsizetype shown = log.entries().size();
    while (shown < 2 * kBurst && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        EXPECT_LE(log.entries().size() - shown, ActivityLog::kEntriesPerTurn);
        shown = log.entries().size();
    }
    ASSERT_EQ(shown, 2 * kBurst);
    for (int i = 0; i < shown; ++i)
        ASSERT_EQ(log.entries()[i].message, QStringLiteral("Entry %1").arg(i));
}

TEST_F(ActivityLogTest, AHistoryLargerThanATurnArrivesWholeBeforeTheEntriesWaitingBehindIt)
{
    constexpr int kHistory = 800;
    constexpr int kBurst = 1500;
    constexpr int kCapacity = 2000;
    static_assert(kHistory > ActivityLog::kEntriesPerTurn);
    QList<ActivityEntry> history;
    for (int i = 0; i < kHistory; ++i)
        history.append(makeEntry(QStringLiteral("Old %1").arg(i), kStart - 100000 + i));
    QList<ActivityEntry> burst;
    for (int i = 0; i < kBurst; ++i)
        burst.append(makeEntry(QStringLiteral("New %1").arg(i), kStart + i));
    // Two folders with equal histories, as each log also writes the burst to its own files.
    const QString plainFolder = folder() + QStringLiteral("/Plain");
    const QString slicedFolder = folder() + QStringLiteral("/Sliced");
    writeHistory(plainFolder, history);
    writeHistory(slicedFolder, history);

    ManualClock clock(QDateTime::fromMSecsSinceEpoch(kStart, Qt::UTC));
    auto plainStore = std::make_shared<ActivityStore>(plainFolder);
    auto slicedStore = std::make_shared<ActivityStore>(slicedFolder);
    ActivityLog plain(plainStore, kCapacity, kHistory, false, &clock);
    ActivityLog sliced(slicedStore, kCapacity, kHistory, false, &clock);
    QList<QUuid> atHistory;
    activitytest::SignalCounter loaded(&sliced, &ActivityLog::hasLoadedHistoryChanged);
    // Takes what is shown at the moment of the announcement, before later slices change it.
    QObject::connect(&sliced, &ActivityLog::hasLoadedHistoryChanged, &sliced, [&] { atHistory = ids(sliced.entries()); });
    std::thread([&] {
        for (const ActivityEntry& entry : burst) {
            plain.record(entry);
            sliced.record(entry);
        }
    }).join();
    // Each store's queue has read the history once it has written the burst.
    plainStore->waitUntilWritten();
    slicedStore->waitUntilWritten();
    plain.publishPending();
    ASSERT_TRUE(plain.hasLoadedHistory());
    ASSERT_TRUE(spinUntil([&] { return sliced.hasLoadedHistory() && sliced.entries() == plain.entries(); }));

    EXPECT_EQ(loaded.count(), 1);
    // The announcing slice may bring some burst entries along, so more than 800 is fine as long as
    // the extra ones are the first of the burst.
    ASSERT_GE(atHistory.size(), kHistory);
    EXPECT_EQ(atHistory.first(kHistory), ids(history)) << "the whole history when it is announced";
    EXPECT_EQ(atHistory.sliced(kHistory), ids(burst).first(atHistory.size() - kHistory));
    // 800 + 1500 entries are 300 more than the 2000 kept, and the 300 oldest, all of them history,
    // make room.
    EXPECT_EQ(ids(plain.entries()), ids(history.sliced(kHistory + kBurst - kCapacity)) + ids(burst));
}

TEST_F(ActivityLogTest, KeepsTheNewestEntriesUpToItsCapacityWhileTheFilesKeepAll)
{
    auto store = makeStore();
    // Six entries into five places: Entry 0 leaves the list but stays in the file.
    ActivityLog log(store, 5, 5, false);
    for (int i = 0; i < 6; ++i)
        log.record(makeEntry(QStringLiteral("Entry %1").arg(i), kStart + i));
    ASSERT_EQ(log.entries().size(), 5);
    EXPECT_EQ(log.entries().first().message, QStringLiteral("Entry 1"));
    EXPECT_EQ(log.entries().last().message, QStringLiteral("Entry 5"));
    EXPECT_EQ(store->recentEntries(10).size(), 6);
}

TEST_F(ActivityLogTest, ShowsTheHistoryFirstWithDatesCappedAtTheCurrentTime)
{
    // Dates out of order and partly ahead of the clock, as after a clock that was set back. The
    // limit of 4 drops the first; of the rest, kStart - 2000 stays, and the three at +5000, +1000
    // and +9000 come down to the clock's kStart.
    const QList<qint64> written{kStart - 3000, kStart - 2000, kStart + 5000, kStart + 1000, kStart + 9000};
    QList<ActivityEntry> history;
    for (int i = 0; i < written.size(); ++i)
        history.append(makeEntry(QStringLiteral("Old %1").arg(i), written[i]));
    writeHistory(folder(), history);

    ManualClock clock(QDateTime::fromMSecsSinceEpoch(kStart, Qt::UTC));
    ActivityLog log(makeStore(), 100, 4, false, &clock);
    activitytest::SignalCounter loaded(&log, &ActivityLog::hasLoadedHistoryChanged);
    EXPECT_FALSE(log.hasLoadedHistory());
    ASSERT_TRUE(spinUntil([&] { return log.hasLoadedHistory(); }));
    EXPECT_EQ(loaded.count(), 1);
    ASSERT_EQ(log.entries().size(), 4) << "the history limit";
    EXPECT_EQ(log.entries().first().message, QStringLiteral("Old 1"));
    EXPECT_EQ(dates(log.entries()), (QList<qint64>{kStart - 2000, kStart, kStart, kStart}));

    log.record(makeEntry(QStringLiteral("New"), kStart - 10000));
    EXPECT_EQ(log.entries().last().date.toMSecsSinceEpoch(), kStart) << "never dated before the history";
}

TEST(ActivitySequencer, CapsAHistoryAtTheFirstEntryOfThisLaunchAndTakesItOnce)
{
    ActivitySequencer sequencer(nullptr, 100);
    // True means that the caller has to schedule a publishing; the second record() relies on that
    // one and returns false.
    EXPECT_TRUE(sequencer.record(makeEntry(QStringLiteral("Now"), kStart)));
    EXPECT_FALSE(sequencer.record(makeEntry(QStringLiteral("Also now"), kStart + 2)));
    // The cap is the earlier of the given time and the date of the first entry recorded: kStart
    // here, not kStart + 60000. So B and C come down to kStart and A keeps its date.
    const QList<ActivityEntry> history{makeEntry("A", kStart - 1000), makeEntry("B", kStart + 500), makeEntry("C", kStart + 2000)};
    EXPECT_FALSE(sequencer.insertHistory(history, QDateTime::fromMSecsSinceEpoch(kStart + 60000, Qt::UTC)))
        << "a publishing is already scheduled";
    ActivitySequencer::Batch batch = sequencer.takeBatch();
    ASSERT_TRUE(batch.history);
    QList<qint64> historyDates;
    for (const ActivityEntry& entry : *batch.history)
        historyDates.append(entry.date.toMSecsSinceEpoch());
    EXPECT_EQ(historyDates, (QList<qint64>{kStart - 1000, kStart, kStart}));
    EXPECT_EQ(batch.entries.size(), 2);

    // True again, as the batch taken before ended the scheduled publishing. The refused history
    // still gives a batch with an empty list, which differs from no history at all.
    EXPECT_TRUE(sequencer.insertHistory(history, QDateTime::fromMSecsSinceEpoch(kStart + 60000, Qt::UTC)));
    batch = sequencer.takeBatch();
    ASSERT_TRUE(batch.history);
    EXPECT_TRUE(batch.history->isEmpty()) << "a second history is refused";
    EXPECT_FALSE(sequencer.takeBatch().history);
}

TEST(ActivitySequencer, KeepsNoMoreWaitingEntriesThanTheLogCanShow)
{
    // Five entries for a log of three: 0 and 1 could never be shown and are dropped while they
    // wait.
    ActivitySequencer sequencer(nullptr, 3);
    for (int i = 0; i < 5; ++i)
        sequencer.record(makeEntry(QString::number(i), kStart + i));
    QStringList waiting;
    for (const ActivityEntry& entry : sequencer.takeBatch().entries)
        waiting.append(entry.message);
    EXPECT_EQ(waiting, (QStringList{"2", "3", "4"}));
}

TEST(ActivitySequencer, TakesSlicesInOrderAndStaysScheduledWhileEntriesAreLeft)
{
    ActivitySequencer sequencer(nullptr, 100);
    for (int i = 0; i < 7; ++i)
        sequencer.record(makeEntry(QString::number(i), kStart + i));
    EXPECT_FALSE(sequencer.insertHistory({makeEntry("A", kStart - 2), makeEntry("B", kStart - 1)},
                                         QDateTime::fromMSecsSinceEpoch(kStart, Qt::UTC)));
    const auto messages = [](const QList<ActivityEntry>& entries) { return test::messagesOf(entries); };
    // takeSlice() adds to this list and doesn't empty it, so the caller can gather several slices.
    QList<ActivityEntry> taken;
    // The history comes whole in the first slice and counts against its limit.
    ActivitySequencer::Slice slice = sequencer.takeSlice(3, taken);
    ASSERT_TRUE(slice.history);
    EXPECT_EQ(messages(*slice.history), (QStringList{"A", "B"}));
    EXPECT_EQ(messages(taken), QStringList{"0"});
    EXPECT_TRUE(slice.needsPublishing);

    slice = sequencer.takeSlice(4, taken);
    EXPECT_FALSE(slice.history);
    EXPECT_EQ(messages(taken), (QStringList{"0", "1", "2", "3", "4"})) << "appended behind what the caller holds";
    EXPECT_TRUE(slice.needsPublishing);
    EXPECT_FALSE(sequencer.record(makeEntry("7", kStart + 7))) << "the next turn is already scheduled";

    taken.clear();
    // The limit of 10 is more than the three left. With nothing waiting the schedule ends, and the
    // next record() has to ask again.
    slice = sequencer.takeSlice(10, taken);
    EXPECT_EQ(messages(taken), (QStringList{"5", "6", "7"}));
    EXPECT_FALSE(slice.needsPublishing);
    EXPECT_TRUE(sequencer.record(makeEntry("8", kStart + 8)));
    EXPECT_EQ(messages(sequencer.takeBatch().entries), QStringList{"8"});
}

TEST(ActivitySequencer, SlicesTakenWhileAnotherThreadRecordsLoseAndRepeatNothing)
{
    constexpr int kCount = 20000;
    // As much room as entries, so that none is dropped however far the worker gets ahead.
    ActivitySequencer sequencer(nullptr, kCount);
    QList<ActivityEntry> recorded;
    for (int i = 0; i < kCount; ++i)
        recorded.append(makeEntry(QString::number(i), kStart + i));
    std::atomic<bool> done = false;
    std::thread worker([&] {
        for (const ActivityEntry& entry : recorded)
            sequencer.record(entry);
        done = true;
    });
    // A slice refused while the worker holds the state leaves everything waiting for the next one.
    QList<ActivityEntry> taken;
    for (;;) {
        // Read before the slice: when the worker was done then, a slice that leaves nothing ends it.
        const bool workerWasDone = done;
        // The slice must stand first in the condition: && would skip it behind a false
        // `workerWasDone`, and nothing would be taken while the worker runs.
        if (!sequencer.takeSlice(7, taken).needsPublishing && workerWasDone)
            break;
    }
    worker.join();
    ASSERT_EQ(taken.size(), kCount);
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(taken[i].id, recorded[i].id) << i;
}

TEST(ActivitySequencer, CappingKeepsTheOrderAndNeverLetsDatesDecrease)
{
    // Read from the back, each date is the smallest of its own, the cap of 60 and the date behind
    // it: E 90 becomes 60, D stays 40, C 80 becomes 40, B stays 30 and A 50 becomes 30.
    const QList<ActivityEntry> capped = ActivitySequencer::capping(
        {makeEntry("A", 50), makeEntry("B", 30), makeEntry("C", 80), makeEntry("D", 40), makeEntry("E", 90)},
        QDateTime::fromMSecsSinceEpoch(60, Qt::UTC));
    QStringList order;
    QList<qint64> result;
    for (const ActivityEntry& entry : capped) {
        order.append(entry.message);
        result.append(entry.date.toMSecsSinceEpoch());
    }
    EXPECT_EQ(order, (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(result, (QList<qint64>{30, 30, 40, 40, 60}));
}

TEST_F(ActivityLogTest, AClearBeforeTheHistoryArrivesKeepsItAwayForGood)
{
    writeHistory(folder(), {makeEntry("Old 1", kStart - 2000), makeEntry("Old 2", kStart - 1000)});
    auto store = makeStore();
    ActivityLog log(store, 100, 100, false);
    activitytest::SignalCounter loaded(&log, &ActivityLog::hasLoadedHistoryChanged);
    // Comes before the event loop has run once, so the history can't have been shown yet.
    log.clear();
    ASSERT_TRUE(spinUntil([&] { return log.hasLoadedHistory(); }));
    // A history kept away is still announced once, so whoever waits for it isn't left waiting.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(log.entries().isEmpty());
    const ActivityEntry fresh = makeEntry(QStringLiteral("After the clear"), kStart);
    log.record(fresh);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().first().message, fresh.message);
    EXPECT_EQ(ids(store->recentEntries(10)), QList<QUuid>{fresh.id});
    EXPECT_FALSE(QFileInfo::exists(store->previousFilePath()));
}

TEST_F(ActivityLogTest, ClearingEmptiesEntriesAndWhatWaits)
{
    auto store = makeStore();
    ActivityLog log(store, 100, 100, false);
    ASSERT_TRUE(spinUntil([&] { return log.hasLoadedHistory(); }));
    log.record(makeEntry(QStringLiteral("Shown"), kStart));
    std::thread([&] { log.record(makeEntry(QStringLiteral("Waiting"), kStart + 1)); }).join();
    log.clear();
    EXPECT_TRUE(log.entries().isEmpty());
    // The publishing the other thread scheduled finds nothing left to show.
    QCoreApplication::sendPostedEvents(&log, QEvent::MetaCall);
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_TRUE(store->recentEntries(10).isEmpty());
}

TEST_F(ActivityLogTest, WithoutAStoreItHasNoHistoryToWaitForAndWritesNothing)
{
    ActivityLog log(nullptr, 10, 10, false);
    EXPECT_TRUE(log.hasLoadedHistory());
    log.record(makeEntry(QStringLiteral("Only in memory"), kStart));
    EXPECT_EQ(log.entries().size(), 1);
    // The shared log keeps its files in this folder, so the check holds only while nothing in the
    // process has recorded into that log.
    EXPECT_FALSE(QFileInfo::exists(Paths::logs()));
    EXPECT_TRUE(QDir(m_temporary.path()).isEmpty());
}

TEST_F(ActivityLogTest, MirrorsEachEntryToItsCategoryInTheSystemLog)
{
    activitytest::CapturedSystemLog captured;
    ActivityLog quiet(nullptr, 10, 10, false);
    quiet.record(makeEntry(QStringLiteral("Silent"), kStart));
    EXPECT_TRUE(captured.messages().isEmpty());

    ActivityLog log(nullptr, 10, 10, true);
    // Warnings and errors get the error priority, the other two the standard one. Details follow
    // on a new line whenever they are present: an empty string still gives M and a line break, no
    // details give M alone.
    const struct {
        Level level;
        Category category;
        std::optional<QString> details;
        QString text;
        SystemLog::Priority priority;
    } cases[] = {
        {Level::warning, Category::speakers, QStringLiteral("Details"), QStringLiteral("M\nDetails"), SystemLog::Priority::error},
        {Level::error, Category::analysis, std::nullopt, QStringLiteral("M"), SystemLog::Priority::error},
        {Level::info, Category::detection, QString(), QStringLiteral("M\n"), SystemLog::Priority::standard},
        {Level::success, Category::transcription, std::nullopt, QStringLiteral("M"), SystemLog::Priority::standard},
    };
    for (const auto& each : cases)
        log.record(makeEntry(QStringLiteral("M"), kStart, each.level, each.category, each.details));
    const QList<SystemLog::Message> messages = captured.messages();
    ASSERT_EQ(messages.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(messages[i].subsystem, QStringLiteral("com.northwick.murmurcastle"));
        EXPECT_EQ(messages[i].category, rawValue(cases[i].category));
        EXPECT_EQ(messages[i].text, cases[i].text);
        EXPECT_EQ(messages[i].priority, cases[i].priority);
    }
}

TEST_F(ActivityLogTest, AnEntryRecordedWhileEntriesAreAssignedIsPublishedLater)
{
    ActivityLog log(nullptr, 10, 10, false);
    bool recorded = false;
    QObject::connect(&log, &ActivityLog::entriesChanged, &log, [&] {
        // Records on the first change only; publishing that entry emits the signal again, and
        // recording each time would never end.
        if (!std::exchange(recorded, true))
            log.record(makeEntry(QStringLiteral("From an observer"), kStart + 1));
    });
    log.record(makeEntry(QStringLiteral("First"), kStart));
    // The entry recorded inside the signal handler must not change the list that is being
    // assigned, so it is still missing here.
    ASSERT_EQ(log.entries().size(), 1);
    ASSERT_TRUE(spinUntil([&] { return log.entries().size() == 2; }));
    EXPECT_EQ(log.entries().last().message, QStringLiteral("From an observer"));
}

TEST_F(ActivityLogTest, AFolderThatCantBeMadeLeavesTheLogInMemory)
{
    // A plain file stands where the parent folder should be, so making the folder fails even for
    // root.
    activitytest::writeFile(m_temporary.path() + QStringLiteral("/plain"), "x");
    expectMemoryOnlyLog(m_temporary.path() + QStringLiteral("/plain/Logs"));
}

TEST_F(ActivityLogTest, UnprivilegedAFolderThatCantBeWrittenLeavesTheLogInMemory)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write every folder; this check runs again as an unprivileged user";
    ASSERT_TRUE(QDir().mkpath(folder()));
    // The owner may list and enter the folder but not create files in it.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    expectMemoryOnlyLog(folder());
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ActivityLogShared, TheDefaultFunctionRecordsIntoTheSharedLogUnderItsCategory)
{
    const ActivityLogFunction log = ActivityLog::function(Category::analysis);
    log(Level::warning, QStringLiteral("Answer failed"), QStringLiteral("Timeout"));
    const ActivityEntry& last = ActivityLog::shared().entries().last();
    EXPECT_EQ(last.category, Category::analysis);
    EXPECT_EQ(last.level, Level::warning);
    EXPECT_EQ(last.message, QStringLiteral("Answer failed"));
    EXPECT_EQ(last.details, QStringLiteral("Timeout"));
    EXPECT_EQ(&ActivityLog::shared(), &ActivityLog::shared());
    // The list is filled at once but the file by the store's queue, so the file is read only after
    // this wait.
    ActivityLog::shared().waitUntilWritten();
    EXPECT_EQ(ActivityLog::shared().store()->directory(), Paths::logs());
    EXPECT_EQ(ActivityLog::shared().store()->recentEntries(5).last().id, last.id);
}
