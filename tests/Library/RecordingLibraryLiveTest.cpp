/*
 * Checks the library as a running object: it lists on another thread, fills in durations in
 * batches, follows its folder and applies single changes at once. Most checks script the folder
 * through ScriptedListing and the durations through DurationReads; a few use real files where
 * watching, paths or kept durations matter. Results arrive through the event loop, so checks wait
 * with waitUntil or refreshAndWait, and turn the loop a while longer to show that nothing more
 * happens. RecordingLibraryMainThreadTest measures how many recordings each main thread step goes
 * through.
 */
#include "Library/RecordingLibrary.h"

#include "Activity/ActivityLog.h"
#include "Core/Notifications.h"
#include "Foundation/MainQueue.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibraryLinksChange.h"
#include "Platform/FileDates.h"
#include "Recording/AudioFixtures.h"
#include "LibraryTestFiles.h"
#include "LiveLibraryFixture.h"
#include "Support/QtPrinters.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>

namespace pm {
namespace {

using test::item;
using test::LibraryFolder;
using test::refreshAndWait;
using test::waitUntil;

// Durations read by the scripted reader: which files, on which threads.
struct DurationReads {
    // Taken by the reader and by read(), which run on different threads. The results are filled in
    // before a library starts reading, and not changed after that.
    std::mutex mutex;
    QStringList files;
    // Stays true once a single read has happened on the main thread.
    bool onMainThread = false;
    QHash<QString, std::optional<double>> results;   // missing files read as 60 s

    // Holds the record: a batch may still be read after the check's library is gone.
    static std::function<std::optional<double>(const QString&)> reader(std::shared_ptr<DurationReads> reads)
    {
        return [reads](const QString& path) {
            std::lock_guard lock(reads->mutex);
            reads->files.append(path);
            reads->onMainThread = reads->onMainThread || MainQueue::isMainThread();
            // An entry without a value is returned as it is and stands for a file that is no
            // audio. Just a path without an entry reads as 60 s.
            return reads->results.value(path, 60.0);
        };
    }
    QStringList read()
    {
        // Returns a copy made under the lock, so the caller can go through it while more files are
        // read.
        std::lock_guard lock(mutex);
        return files;
    }
};

// A listing that waits, the first time, until the check opens the gate.
struct ListingGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    // Atomic, since the check polls it on its own thread while the listing thread raises it.
    std::atomic<int> started{0};

    // Blocks until release(). The gate itself doesn't tell the first listing from later ones; the
    // listing that uses it looks at the started count and calls this for the first alone.
    void wait()
    {
        // Counted before blocking, so a check that sees 1 knows the pass has begun and can make
        // its requests during it.
        ++started;
        std::unique_lock lock(mutex);
        // The condition covers a gate opened before the wait begins, and a wake-up without a
        // release.
        opened.wait(lock, [this] { return open; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
};

// A folder, a notification center of its own, a scripted listing and a record of duration reads,
// all new for each check. Libraries are made through make(), and problems they report are
// collected in m_reports.
class RecordingLibraryLiveTest : public testing::Test {
protected:
    RecordingLibraryLiveTest() : m_listing(std::make_shared<test::ScriptedListing>()) {}

    // Starts from the scripted seams and the recording reader, then lets the check replace any of
    // them. adjust runs last, so whatever it sets is what the library gets.
    std::unique_ptr<RecordingLibrary> make(std::function<void(RecordingLibrary::Seams&)> adjust = {})
    {
        RecordingLibrary::Seams seams = test::scriptedSeams(m_listing, m_center);
        // The reader keeps the record that m_reads points to at this moment. A check that wants a
        // new record must replace m_reads before calling make().
        seams.readDuration = DurationReads::reader(m_reads);
        if (adjust)
            adjust(seams);
        auto library = std::make_unique<RecordingLibrary>(m_folder.path(), 0.05, seams);
        // Replaces the default report, which would write to the shared activity log.
        library->setReportProblem([this](const QString& title, const QString& message) {
            m_reports.append({title, message});
        });
        return library;
    }

    // Recordings named by their number, newest (highest number) first.
    QList<RecordingLibrary::Item> recordings(int count)
    {
        QList<RecordingLibrary::Item> made;
        // "rec N" is dated N minutes after midnight, so counting down gives the list already
        // sorted, and rec 3 is at 00:03.
        for (int number = count; number >= 1; --number)
            made.append(item(m_folder.file(QStringLiteral("rec %1.m4a").arg(number)), QStringLiteral("rec %1").arg(number),
                             test::local(2026, 9, 1, 0, 0).addSecs(number * 60)));
        return made;
    }

    LibraryFolder m_folder;
    NotificationCenter m_center;
    std::shared_ptr<test::ScriptedListing> m_listing;
    std::shared_ptr<DurationReads> m_reads = std::make_shared<DurationReads>();
    QList<std::pair<QString, QString>> m_reports;
};

TEST_F(RecordingLibraryLiveTest, ANewLibraryIsEmptyAndLoadingUntilItsFirstListing)
{
    m_listing->setItems(recordings(2));
    const auto library = make();
    // Gives a listing the chance to arrive. None does, since neither refresh() nor startWatching()
    // has been called.
    test::turnEventLoop(50);
    EXPECT_TRUE(library->items().isEmpty());
    EXPECT_EQ(library->status(), RecordingLibrary::Status::loading());
    EXPECT_EQ(library->listingCount(), 0);

    ASSERT_TRUE(refreshAndWait(*library));
    EXPECT_EQ(library->items().size(), 2);
    EXPECT_EQ(library->status(), RecordingLibrary::Status::ready());
}

TEST_F(RecordingLibraryLiveTest, ThirtyDurationsAreReadInBatchesOfTwelveOffTheMainThreadAndOnce)
{
    const QList<RecordingLibrary::Item> listed = recordings(30);
    m_listing->setItems(listed);
    const auto library = make();
    // How many items have a duration each time the library reports a change, whichever of its two
    // signals that is.
    QList<int> knownAtEachChange;
    int listChanges = 0;
    QList<QStringList> batches;
    const auto noteKnown = [&] {
        knownAtEachChange.append(int(std::count_if(library->items().begin(), library->items().end(),
                                                   [](const auto& i) { return i.duration.has_value(); })));
    };
    QObject::connect(library.get(), &RecordingLibrary::itemsChanged, [&] {
        ++listChanges;
        noteKnown();
    });
    QObject::connect(library.get(), &RecordingLibrary::durationsChanged, [&](const QStringList& urls) {
        batches.append(urls);
        noteKnown();
    });

    library->refresh();
    ASSERT_TRUE(waitUntil([&] { return library->durationReadCount() == 30; }));
    // Waited for separately: the number of files read doesn't by itself show that each batch has
    // reached the list.
    ASSERT_TRUE(waitUntil([&] { return knownAtEachChange.size() == 4; }));
    // The list first appears without durations, then 30 files fill in as 12 + 12 + 6.
    EXPECT_EQ(knownAtEachChange, (QList<int>{0, 12, 24, 30}));
    EXPECT_EQ(listChanges, 1) << "each batch fills in its own items, the list stays";
    QStringList newestFirst;
    for (const auto& i : listed)
        newestFirst.append(i.url);
    ASSERT_EQ(batches.size(), 3);
    // Joined in the order they came, the batches are the list itself: newest first, no file twice
    // and none left out.
    EXPECT_EQ(batches[0] + batches[1] + batches[2], newestFirst);
    // Read without the lock, which is fine here as all thirty reads are over.
    EXPECT_FALSE(m_reads->onMainThread);
    EXPECT_EQ(m_reads->read(), newestFirst);
    EXPECT_EQ(library->items().front().duration, 60.0);
    EXPECT_EQ(library->item(listed.back().url)->duration, 60.0) << "the index finds the filled-in items";

    // A second listing of the unchanged folder takes every duration from the cache.
    ASSERT_TRUE(refreshAndWait(*library));
    // Leaves time for a needless read or signal to show up before the counts are compared.
    test::turnEventLoop(50);
    EXPECT_EQ(library->durationReadCount(), 30);
    EXPECT_EQ(knownAtEachChange.size(), 4) << "an unchanged list is not assigned again";
}

TEST_F(RecordingLibraryLiveTest, EveryMissingDurationIsReadOnceInListOrderWhateverTheLastBatchHolds)
{
    // Sizes on both sides of a full batch: 12 fills one exactly, 13 leaves 1 over, 25 leaves 1
    // after two, and 100 is eight batches and 4 more.
    for (const int count : {1, 11, 12, 13, 24, 25, 100}) {
        // A new record for each size, set before make() hands it to the reader, so reads of the
        // size before aren't counted.
        m_reads = std::make_shared<DurationReads>();
        const QList<RecordingLibrary::Item> listed = recordings(count);
        m_listing->setItems(listed);
        const auto library = make();
        QStringList filled;
        QList<qsizetype> batchSizes;
        QObject::connect(library.get(), &RecordingLibrary::durationsChanged, [&](const QStringList& urls) {
            filled += urls;
            batchSizes.append(urls.size());
        });
        library->refresh();
        ASSERT_TRUE(waitUntil([&] { return !library->isRefreshing(); })) << count;

        QStringList newestFirst;
        for (const auto& i : listed)
            newestFirst.append(i.url);
        EXPECT_EQ(m_reads->read(), newestFirst) << count << " files, each read once, in list order";
        EXPECT_EQ(filled, newestFirst) << count << " files, each filled in once, in list order";
        // Each batch but the last must be full. With a single batch the loop doesn't run.
        for (qsizetype batch = 0; batch + 1 < batchSizes.size(); ++batch)
            EXPECT_EQ(batchSizes[batch], 12) << count << " files, batch " << batch;
        EXPECT_TRUE(std::all_of(library->items().begin(), library->items().end(),
                                [](const auto& i) { return i.duration == 60.0; }))
            << count;
    }
}

TEST_F(RecordingLibraryLiveTest, DurationsKeptInTheFileAreNotReadAgainByTheNextLibrary)
{
    QTemporaryDir cache;
    // The "Caches" folder doesn't exist yet, so writing the file has to create it.
    const QString kept = cache.filePath(QStringLiteral("Caches/Durations.json"));
    QList<RecordingLibrary::Item> listed = recordings(3);
    // The middle file is no audio. That result has to be kept as well, or the next library would
    // try the file again.
    m_reads->results.insert(listed[1].url, std::nullopt);
    m_listing->setItems(listed);
    {
        // Lives in its own block, so it is gone before the second library starts and can hand on
        // durations through the file alone.
        const auto first = make();
        first->setDurationsFile(kept);
        ASSERT_TRUE(refreshAndWait(*first));
        // Having read all three isn't enough: the file must be there too before the library goes.
        ASSERT_TRUE(waitUntil([&] { return first->durationReadCount() == 3 && QFile::exists(kept); }));
    }

    const auto second = make();
    second->setDurationsFile(kept);
    ASSERT_TRUE(refreshAndWait(*second));
    ASSERT_TRUE(waitUntil([&] { return !second->isRefreshing(); }));
    EXPECT_EQ(second->durationReadCount(), 0);
    EXPECT_EQ(second->items()[0].duration, 60.0);
    EXPECT_FALSE(second->items()[1].duration.has_value()) << "a file that is no audio stays unread";
    // Both libraries use the same record, so the total staying at three shows the second read
    // nothing.
    EXPECT_EQ(m_reads->read().size(), 3);

    // A file replaced since (another size) is read again; the others still come from the file.
    listed[2].stamp.size = 4096;
    m_listing->setItems(listed);
    const auto third = make();
    third->setDurationsFile(kept);
    ASSERT_TRUE(refreshAndWait(*third));
    ASSERT_TRUE(waitUntil([&] { return !third->isRefreshing(); }));
    EXPECT_EQ(third->durationReadCount(), 1);
    // Skips the three reads of the first library; what follows must be the replaced file and
    // nothing else.
    EXPECT_EQ(m_reads->read().mid(3), QStringList{listed[2].url});
}

TEST_F(RecordingLibraryLiveTest, ARecordingRewrittenToTheSameSizeIsReadAgainFromTheFolder)
{
    QTemporaryDir cache;
    const QString kept = cache.filePath(QStringLiteral("Caches/Durations.json"));
    const QString call = m_folder.file(QStringLiteral("2026-09-01 10.00 Call.m4a"));
    // 16 000 frames of 16-bit mono WAV: 1 s at 16 kHz, then 2 s at 8 kHz in as many bytes. The
    // audio is read by its content, the recording listed by its name.
    const auto write = [&](int sampleRate, const QDateTime& modified) {
        const QString wav = m_folder.file(QStringLiteral("tone.wav"));
        test::writeTone(wav, 16000, {AudioEncoding::Container::wav, sampleRate, 1, 0, 16});
        // QFile::rename doesn't overwrite an existing file, so the earlier version has to go
        // first.
        QFile::remove(call);
        EXPECT_TRUE(QFile::rename(wav, call));
        // Set by hand, so the two versions are an hour apart however quickly the check writes
        // them.
        EXPECT_TRUE(FileDates::setModificationDate(call, modified));
        return QFileInfo(call).size();
    };
    // Makes a new library each time, so a duration can come from the kept file or from reading the
    // audio, but not from an earlier library's memory.
    const auto durationOnce = [&] {
        const auto library = make([](RecordingLibrary::Seams& seams) {
            // Real listing and real reading replace the scripted ones: size, date and length are
            // those of the file on disk.
            seams.list = &RecordingLibrary::list;
            seams.readDuration = &RecordingLibrary::readDuration;
        });
        library->setDurationsFile(kept);
        EXPECT_TRUE(refreshAndWait(*library));
        EXPECT_TRUE(waitUntil([&] { return !library->isRefreshing() && QFile::exists(kept); }));
        EXPECT_EQ(library->items().size(), 1);
        return library->items().value(0).duration;
    };

    const qint64 size = write(16000, test::local(2026, 9, 1, 10, 0));
    EXPECT_EQ(durationOnce(), 1.0);
    // The sizes must match, otherwise the size alone would give the change away and the date would
    // go untested.
    ASSERT_EQ(write(8000, test::local(2026, 9, 1, 11, 0)), size);
    EXPECT_EQ(durationOnce(), 2.0) << "a kept duration is the file's only while its size and modification date are";
}

TEST_F(RecordingLibraryLiveTest, APassSweepsTheTemporariesOfWritesOnlyOnceTheyAreOlderThanAMinute)
{
    // Aged in whole seconds: the sweep compares the seconds of a file's modification.
    const struct {
        // The limit lies between 60 and 61: a file aged exactly a minute stays, one second more
        // and it goes.
        const char* name;
        qint64 age;
        bool swept;
    } cases[] = {{".writing-age059", 59, false}, {".writing-age060", 60, false}, {".writing-age061", 61, true}};
    const QDateTime now = test::local(2026, 9, 1, 10, 0);
    // The library's clock stands still at this moment, so the ages are exact and don't grow while
    // the check runs.
    const auto library = make([&](RecordingLibrary::Seams& seams) { seams.now = [now] { return now; }; });
    for (const auto& c : cases)
        m_folder.make(QString::fromLatin1(c.name), now.addSecs(-c.age));
    // One pass is enough: the sweep is part of it and is done by the time the wait ends.
    ASSERT_TRUE(refreshAndWait(*library));
    for (const auto& c : cases)
        EXPECT_EQ(!QFile::exists(m_folder.file(QString::fromLatin1(c.name))), c.swept) << c.name << ", " << c.age << " s old";
}

TEST_F(RecordingLibraryLiveTest, AFileThatIsNoAudioIsReadOnceUntilItChanges)
{
    QList<RecordingLibrary::Item> listed = recordings(2);
    // Read, but without a result.
    m_reads->results.insert(listed[0].url, std::nullopt);
    m_listing->setItems(listed);
    const auto library = make();

    ASSERT_TRUE(refreshAndWait(*library));
    // A read that finds no audio counts as well, hence 2 and not 1.
    ASSERT_TRUE(waitUntil([&] { return library->durationReadCount() == 2; }));
    ASSERT_TRUE(refreshAndWait(*library));
    test::turnEventLoop(50);
    // The second pass didn't try the file again: the failed result is remembered under the file's
    // size and date.
    EXPECT_EQ(m_reads->read().count(listed[0].url), 1);
    EXPECT_FALSE(library->items()[0].duration.has_value());
    EXPECT_EQ(library->items()[1].duration, 60.0);

    listed[0].stamp.size = 2048;   // replaced by another file
    m_listing->setItems(listed);
    ASSERT_TRUE(refreshAndWait(*library));
    // One read more, for the replaced file; the other recording keeps the duration it had.
    ASSERT_TRUE(waitUntil([&] { return library->durationReadCount() == 3; }));
    EXPECT_EQ(m_reads->read().count(listed[0].url), 2);
}

TEST_F(RecordingLibraryLiveTest, RequestsDuringAPassGiveExactlyOneMorePass)
{
    m_listing->setItems(recordings(1));
    auto gate = std::make_shared<ListingGate>();
    const auto library = make([&](RecordingLibrary::Seams& seams) {
        auto list = seams.list;
        seams.list = [gate, list](const QString& folder) {
            // The first pass counts itself inside wait() and blocks there. Later passes go
            // straight through and are counted here.
            if (gate->started == 0)
                gate->wait();
            else
                ++gate->started;
            return list(folder);
        };
    });

    library->refresh();
    // Requests made before the pass has begun would test something else, so wait until it stands
    // at the gate.
    ASSERT_TRUE(waitUntil([&] { return gate->started == 1; }));
    // Five requests during one pass must come down to one pass after it, not five.
    for (int request = 0; request < 5; ++request)
        library->refresh();
    m_center.post(QLatin1String(Notifications::recordingsDidChange));   // not watching: ignored
    gate->release();

    ASSERT_TRUE(waitUntil([&] { return library->listingCount() == 2; }));
    // A third pass would have time to show here.
    test::turnEventLoop(200);
    EXPECT_EQ(library->listingCount(), 2);
    EXPECT_EQ(gate->started, 2);
}

TEST_F(RecordingLibraryLiveTest, AListingProblemIsReportedOncePerDistinctProblem)
{
    const auto library = make();
    // A report names the folder, then the reason after a colon.
    const QString denied = m_folder.path() + QStringLiteral(": Parleyminder isn't allowed to open the recordings folder");
    const QString unreadable = m_folder.path() + QStringLiteral(": Input/output error");
    using Status = RecordingLibrary::Status;
    // Each step gives the next listing's status and all the reports made so far. The same problem
    // twice adds nothing, another one adds a report, and neither a ready nor a missing folder
    // does. At the end the first problem is reported again, since a different one came in between.
    const struct {
        Status status;
        QList<std::pair<QString, QString>> reportsAfter;
    } steps[] = {
        {Status::accessDenied(), {{"Can't list the recordings", denied}}},
        {Status::accessDenied(), {{"Can't list the recordings", denied}}},
        {Status::unreadable(QStringLiteral("Input/output error")),
         {{"Can't list the recordings", denied}, {"Can't list the recordings", unreadable}}},
        {Status::ready(), {{"Can't list the recordings", denied}, {"Can't list the recordings", unreadable}}},
        {Status::missingFolder(), {{"Can't list the recordings", denied}, {"Can't list the recordings", unreadable}}},
        {Status::accessDenied(),
         {{"Can't list the recordings", denied}, {"Can't list the recordings", unreadable}, {"Can't list the recordings", denied}}},
    };
    for (const auto& step : steps) {
        m_listing->set({step.status, {}});
        ASSERT_TRUE(refreshAndWait(*library));
        EXPECT_EQ(library->status(), step.status);
        EXPECT_EQ(m_reports, step.reportsAfter);
    }
}

TEST_F(RecordingLibraryLiveTest, AFolderThatCantBeOpenedIsAWarningInTheActivityLogOnce)
{
    // The default report goes to the activity log.
    m_listing->set({RecordingLibrary::Status::accessDenied(), {}});
    // Built directly and not through make(), which would replace the very report this check is
    // about.
    RecordingLibrary library(m_folder.path(), 0.05, test::scriptedSeams(m_listing, m_center));
    const QString notAFolder = m_folder.path();
    ActivityLog& log = ActivityLog::shared();
    // The log is shared by the whole process, so this counts the entries for this check's folder
    // alone, and the check compares the count before and after.
    const auto warnings = [&] {
        return std::count_if(log.entries().begin(), log.entries().end(), [&](const ActivityEntry& entry) {
            return entry.message == QLatin1String("Can't list the recordings") && entry.details
                && entry.details->startsWith(notAFolder + QStringLiteral(": "));
        });
    };
    const auto before = warnings();

    ASSERT_TRUE(refreshAndWait(library));
    ASSERT_TRUE(refreshAndWait(library));
    // The entries are brought up to date before they are counted and the last one is looked at.
    log.publishPending();
    EXPECT_EQ(library.status(), RecordingLibrary::Status::accessDenied());
    // Two passes met the same problem, and one warning came of it.
    EXPECT_EQ(warnings() - before, 1);
    const ActivityEntry& last = log.entries().back();
    EXPECT_EQ(last.level, ActivityEntry::Level::warning);
    EXPECT_EQ(last.category, ActivityEntry::Category::recording);
    EXPECT_EQ(last.details, notAFolder + QStringLiteral(": Parleyminder isn't allowed to open the recordings folder"));
}

TEST_F(RecordingLibraryLiveTest, AMissingFolderIsNotReportedAndIsListedOnceItAppears)
{
    const QString missing = m_folder.file(QStringLiteral("Later"));
    // Production seams list and watch the real folder. The notification center is the check's own,
    // and durations are scripted because the files made below are empty.
    RecordingLibrary::Seams seams = RecordingLibrary::Seams::production();
    seams.notifications = &m_center;
    seams.readDuration = DurationReads::reader(m_reads);
    RecordingLibrary library(missing, 0.05, seams);
    int reports = 0;
    library.setReportProblem([&](const QString&, const QString&) { ++reports; });

    library.startWatching();
    // startWatching() lists by itself, without a call to refresh().
    ASSERT_TRUE(waitUntil([&] { return library.listingCount() == 1; }));
    EXPECT_EQ(library.status(), RecordingLibrary::Status::missingFolder());

    ASSERT_TRUE(QDir().mkpath(missing));
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough for a listing by name.
    QFile(missing + QStringLiteral("/2026-09-22 10.00 Weekly.m4a")).open(QIODevice::WriteOnly);
    // The folder wasn't there when watching began, so the notification is what prompts the pass
    // that finds it.
    m_center.post(QLatin1String(Notifications::recordingsDidChange));
    ASSERT_TRUE(waitUntil([&] { return library.items().size() == 1; }));
    EXPECT_EQ(library.status(), RecordingLibrary::Status::ready());

    // Now watched: a new file is listed without being told.
    QFile(missing + QStringLiteral("/2026-09-23 10.00 Next.m4a")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return library.items().size() == 2; }));
    EXPECT_EQ(reports, 0);

    // After stopping, neither the folder nor the notification lists; refresh() still does.
    library.stopWatching();
    // Lets a pass already asked for finish, so that it is part of the count taken next and doesn't
    // look like a new one.
    test::turnEventLoop(100);
    const int passes = library.listingCount();
    QFile(missing + QStringLiteral("/2026-09-24 10.00 Third.m4a")).open(QIODevice::WriteOnly);
    m_center.post(QLatin1String(Notifications::recordingsDidChange));
    test::turnEventLoop(200);
    EXPECT_EQ(library.listingCount(), passes);
    ASSERT_TRUE(refreshAndWait(library));
    EXPECT_EQ(library.items().size(), 3);
}

TEST_F(RecordingLibraryLiveTest, AWatchedFolderRenamedAndMadeAgainIsWatchedAgain)
{
    LibraryFolder parent;
    const QString folder = parent.file(QStringLiteral("Recordings"));
    ASSERT_TRUE(QDir().mkpath(folder));
    RecordingLibrary::Seams seams = RecordingLibrary::Seams::production();
    seams.notifications = &m_center;
    RecordingLibrary library(folder, 0.05, seams);
    library.startWatching();
    ASSERT_TRUE(waitUntil([&] { return library.listingCount() == 1; }));

    // The folder lives on under another name, but the library goes by the path, which now leads
    // nowhere. It has to notice without a notification.
    ASSERT_TRUE(QDir().rename(folder, parent.file(QStringLiteral("Old"))));
    ASSERT_TRUE(waitUntil([&] { return library.status() == RecordingLibrary::Status::missingFolder(); }));
    ASSERT_TRUE(QDir().mkpath(folder));
    // As with a folder missing from the start, the notification leads the library to the new one
    // at the old path.
    m_center.post(QLatin1String(Notifications::recordingsDidChange));
    ASSERT_TRUE(waitUntil([&] { return library.status() == RecordingLibrary::Status::ready(); }));

    // No notification this time: the file is found only if the new folder is being watched, not
    // the renamed one.
    QFile(folder + QStringLiteral("/2026-09-22 10.00 Weekly.m4a")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(waitUntil([&] { return library.items().size() == 1; }));
}

TEST_F(RecordingLibraryLiveTest, SetFolderEmptiesTheListAndListsTheNewFolderWhenWatching)
{
    m_listing->setItems(recordings(2));
    const auto library = make();
    library->startWatching();
    ASSERT_TRUE(waitUntil([&] { return library->items().size() == 2; }));

    QSignalSpy folderChanges(library.get(), &RecordingLibrary::folderChanged);
    // Paths are compared in their standard form, so this is no change: no signal, and the list
    // stays.
    library->setFolder(m_folder.path() + QStringLiteral("/./"));
    EXPECT_EQ(folderChanges.count(), 0) << "the same folder written differently";
    EXPECT_EQ(library->items().size(), 2);

    LibraryFolder other;
    const int passes = library->listingCount();
    library->setFolder(other.path());
    EXPECT_EQ(library->folder(), other.path());
    EXPECT_TRUE(library->items().isEmpty());
    // The old folder's recordings go at once and the status returns to loading, before anything of
    // the new folder is known.
    EXPECT_EQ(library->status(), RecordingLibrary::Status::loading());
    // The scripted listing still holds the same two items, so they come back once the new folder
    // is listed. The pass count shows that this is a new listing.
    EXPECT_TRUE(waitUntil([&] { return library->listingCount() > passes && library->items().size() == 2; }));
}

TEST_F(RecordingLibraryLiveTest, ChangesAreShownAtOnceAndARenamedRecordingKeepsItsDuration)
{
    const QList<RecordingLibrary::Item> listed = recordings(3);
    m_listing->setItems(listed);
    const auto library = make();
    ASSERT_TRUE(refreshAndWait(*library));
    ASSERT_TRUE(waitUntil([&] { return library->durationReadCount() == 3; }));

    // Renamed: rec 2 becomes "rec 9", dated after every other.
    RecordingLibrary::Item renamed = item(m_folder.file(QStringLiteral("rec 9.m4a")), QStringLiteral("rec 9"),
                                          test::local(2026, 9, 2, 0, 0));
    // The same size and date as before the rename, as a renamed file has. The known duration is
    // good for this stamp, so it can move to the new URL.
    renamed.stamp = listed[1].stamp;
    library->recordingChanged(listed[1].url, renamed);
    ASSERT_EQ(library->items().size(), 3);
    // Dated a day after the others, the renamed recording moves from the middle to the front
    // without waiting for a listing.
    EXPECT_EQ(library->items()[0].url, renamed.url);
    EXPECT_FALSE(library->item(listed[1].url).has_value());

    // The folder as the next listing finds it. With the file known under its new name, no read may
    // follow.
    m_listing->setItems({renamed, listed[0], listed[2]});
    const int reads = library->durationReadCount();
    ASSERT_TRUE(refreshAndWait(*library));
    test::turnEventLoop(50);
    EXPECT_EQ(library->durationReadCount(), reads);
    EXPECT_EQ(library->item(renamed.url)->duration, 60.0);

    // Moved to the Trash: gone at once; found by a path written differently before that.
    EXPECT_TRUE(library->item(m_folder.path() + QStringLiteral("/sub/../rec 3.m4a")).has_value());
    library->recordingChanged(listed[0].url, std::nullopt);
    EXPECT_EQ(library->items().size(), 2);
    EXPECT_FALSE(library->item(listed[0].url).has_value());
}

// A changed recording leaves its old place and takes the one its date, then its name, gives it:
// first, last, among others or where it was.
TEST_F(RecordingLibraryLiveTest, AChangedRecordingTakesItsPlaceByDateThenName)
{
    // Each case changes rec 2, dated 00:02, which stands between rec 3 at 00:03 and rec 1 at
    // 00:01.
    const QList<RecordingLibrary::Item> listed = recordings(3);   // rec 3, rec 2, rec 1
    // On equal dates the higher name comes first. At 00:03, "rec 4" goes before "rec 3", while
    // "rec 0" goes after it.
    const struct {
        const char* change;
        QString name;
        QDateTime date;
        QStringList expected;
    } cases[] = {
        {"newest", QStringLiteral("rec 2"), test::local(2026, 9, 1, 0, 9), {"rec 2", "rec 3", "rec 1"}},
        {"oldest", QStringLiteral("rec 2"), test::local(2026, 9, 1, 0, 0), {"rec 3", "rec 1", "rec 2"}},
        {"renamed in place", QStringLiteral("rec 5"), test::local(2026, 9, 1, 0, 2), {"rec 3", "rec 5", "rec 1"}},
        {"same date, name after", QStringLiteral("rec 4"), test::local(2026, 9, 1, 0, 3), {"rec 4", "rec 3", "rec 1"}},
        {"same date, name before", QStringLiteral("rec 0"), test::local(2026, 9, 1, 0, 3), {"rec 3", "rec 0", "rec 1"}},
    };
    for (const auto& c : cases) {
        m_listing->setItems(listed);
        // A new library for each case, so each change starts from the same three recordings.
        const auto library = make();
        ASSERT_TRUE(refreshAndWait(*library));
        RecordingLibrary::Item changed = listed[1];
        changed.url = m_folder.file(c.name + QStringLiteral(".m4a"));
        changed.title = c.name;
        changed.date = c.date;
        library->recordingChanged(listed[1].url, changed);
        QStringList titles;
        for (const RecordingLibrary::Item& item : library->items())
            titles.append(item.title);
        EXPECT_EQ(titles, c.expected) << c.change;
        EXPECT_EQ(library->item(changed.url)->date, c.date) << c.change;
    }
}

// Each change indexes again only the items it moves: after any sequence of them, every file
// is found as its first item in the list, and a file no longer listed is not found.
TEST_F(RecordingLibraryLiveTest, LookupsAfterManyChangesFindEachFilesFirstItem)
{
    m_listing->setItems(recordings(30));
    const auto library = make();
    ASSERT_TRUE(refreshAndWait(*library));
    // A fixed seed makes each run take the same changes, so a round named in a failure can be
    // reached again.
    std::mt19937 random(11);
    // Gives an index from 0 to count - 1, so count must be at least 1.
    const auto pick = [&](qsizetype count) { return std::uniform_int_distribution<qsizetype>(0, count - 1)(random); };
    // Collects each URL ever used and drops none, so files that were removed or renamed away are
    // looked up as well.
    QSet<QString> urls;
    for (const RecordingLibrary::Item& listed : library->items())
        urls.insert(listed.url);
    for (int round = 0; round < 300; ++round) {
        // A copy on purpose: the change below alters the library's own list, while some still
        // refers into this one.
        const QList<RecordingLibrary::Item> before = library->items();
        QSet<QString> listedURLs;
        for (const RecordingLibrary::Item& listed : before)
            listedURLs.insert(listed.url);
        // Moved, renamed, renamed to another file's URL (two items of one file until the next
        // listing), removed, put back while listed, or added; the fewer files, the more are added.
        const int kind = listedURLs.size() < 8 ? int(pick(2)) * 5 : int(pick(6));
        const RecordingLibrary::Item& some = before[pick(before.size())];
        RecordingLibrary::Item changed = some;
        // Forty possible minutes for about as many recordings, so equal dates come up often and
        // the order by name is tested too.
        changed.date = test::local(2026, 9, 1, 0, 0).addSecs(60 * pick(40));
        if (kind == 1 || kind == 5)
            changed.url = m_folder.file(QStringLiteral("new %1.m4a").arg(round));
        else if (kind == 2)
            changed.url = before[pick(before.size())].url;
        // Kind 3 removes. Kinds 4 and 5 add without naming an old recording, under a listed URL
        // and a new one. Kinds 0 to 2 replace the picked recording.
        if (kind == 3)
            library->recordingChanged(some.url, std::nullopt);
        else if (kind >= 4)
            library->recordingChanged(std::nullopt, changed);
        else
            library->recordingChanged(some.url, changed);
        urls.insert(changed.url);
        const QList<RecordingLibrary::Item>& after = library->items();
        for (const QString& url : std::as_const(urls)) {
            // A plain search from the front says what the lookup must give, independent of the
            // library's index.
            const auto first = std::find_if(after.cbegin(), after.cend(),
                                            [&](const RecordingLibrary::Item& listed) { return listed.url == url; });
            const std::optional<RecordingLibrary::Item> found = library->item(url);
            if (first == after.cend())
                ASSERT_FALSE(found.has_value()) << "round " << round << ", kind " << kind;
            else
                ASSERT_EQ(found, *first) << "round " << round << ", kind " << kind;
        }
    }
}

TEST_F(RecordingLibraryLiveTest, ARecordingAddedShowsAtItsPlaceByDateBeforeAnyListing)
{
    m_listing->setItems(recordings(0));
    const auto library = make();
    QList<RecordingLibrary::Item> listed = recordings(3);
    m_listing->setItems(listed);
    // Waits for the listing, so the three recordings are in place before the fourth is added.
    ASSERT_TRUE(refreshAndWait(*library));

    // Dated 00:03 like rec 3. The name decides between the two and puts this one second, at index
    // 1.
    const QString url = m_folder.make(QStringLiteral("2026-09-01 00.03 Middle.m4a"), test::local(2026, 9, 1, 0, 3));
    const int passes = library->listingCount();
    // Title, date and size are read from the file itself, as no listing has seen it yet.
    library->recordingAdded(url);
    ASSERT_EQ(library->items().size(), 4);
    const RecordingLibrary::Item& added = library->items()[1];
    EXPECT_EQ(added.url, url);
    EXPECT_EQ(added.title, QStringLiteral("Middle"));
    EXPECT_EQ(added.date, test::local(2026, 9, 1, 0, 3));
    EXPECT_EQ(added.stamp.size, 1);
    // Adding also asks for a listing, which then brings the list in line with the folder.
    EXPECT_TRUE(waitUntil([&] { return library->listingCount() > passes; }));
}

// Added again or put back while listed: the list holds it twice until the next listing,
// and the lookup keeps giving the listed one, with its tracks and duration.
TEST_F(RecordingLibraryLiveTest, ALookupGivesTheFirstOfTwoItemsWithOneURL)
{
    const QDateTime date = test::local(2026, 9, 1, 0, 2);
    const QString url = m_folder.make(QStringLiteral("2026-09-01 00.02 Weekly.m4a"), date);
    RecordingLibrary::Item listed = item(url, QStringLiteral("Weekly"), date);
    // The track marks the listed item: an item made from the bare file has none, so the check can
    // tell which of the two a lookup returned.
    listed.tracks.append(
        {RecordedTrack::Kind::microphone, m_folder.file(QStringLiteral("2026-09-01 00.02 Weekly - Microphone.m4a"))});
    RecordingLibrary::Item bare = item(url, QStringLiteral("Weekly"), date);

    const struct {
        const char* change;
        std::function<void(RecordingLibrary&)> apply;
    } cases[] = {
        {"added", [&](RecordingLibrary& library) { library.recordingAdded(url); }},
        {"put back", [&](RecordingLibrary& library) { library.recordingChanged(std::nullopt, bare); }},
    };
    for (const auto& c : cases) {
        m_listing->setItems({listed});
        const auto library = make();
        ASSERT_TRUE(refreshAndWait(*library));
        // The duration must be there before the change, since it is the second mark that tells the
        // items apart.
        ASSERT_TRUE(waitUntil([&] { return library->durationReadCount() == 1; }));

        c.apply(*library);
        // The second item is kept next to the first, not merged with it.
        ASSERT_EQ(library->items().size(), 2) << c.change;
        const auto found = library->item(url);
        ASSERT_TRUE(found.has_value()) << c.change;
        EXPECT_EQ(found->tracks, listed.tracks) << c.change;
        EXPECT_EQ(found->duration, 60.0) << c.change;
    }
}

TEST_F(RecordingLibraryLiveTest, AChangedItemIsKeptUnderItsStandardPath)
{
    const QList<RecordingLibrary::Item> listed = recordings(1);
    m_listing->setItems(listed);
    const auto library = make();
    ASSERT_TRUE(refreshAndWait(*library));
    ASSERT_TRUE(waitUntil([&] { return library->durationReadCount() == 1; }));

    const QString standard = m_folder.file(QStringLiteral("renamed.m4a"));
    RecordingLibrary::Item renamed = listed[0];
    // Leads to the same place as the standard path, by way of an empty detour.
    renamed.url = m_folder.path() + QStringLiteral("/sub/.//../renamed.m4a");
    library->recordingChanged(listed[0].url, renamed);
    ASSERT_EQ(library->items().size(), 1);
    // The item is stored under the cleaned path. Kept as written, it would not be found by the
    // path a listing gives the same file.
    EXPECT_EQ(library->items()[0].url, standard);
    EXPECT_TRUE(library->item(standard).has_value());

    // The duration known for the old path is found under the new one.
    renamed.url = standard;
    m_listing->setItems({renamed});
    ASSERT_TRUE(refreshAndWait(*library));
    test::turnEventLoop(50);
    // Still the one read from before the rename.
    EXPECT_EQ(library->durationReadCount(), 1);
    EXPECT_EQ(library->item(standard)->duration, 60.0);
}

// A relative path names the same recording as its absolute form everywhere a path is a key.
TEST_F(RecordingLibraryLiveTest, RelativePathsGiveTheAbsoluteStandardPaths)
{
    const QString name = QStringLiteral("2026-09-01 00.02 Weekly");
    m_folder.make(name + QStringLiteral(".m4a"));
    m_folder.make(name + QStringLiteral(" - Microphone.m4a"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    // The working directory belongs to the whole process. The guard puts it back on an early
    // return from an assertion too, and before the fixture's folder goes.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString relative = QStringLiteral("./") + name + QStringLiteral(".m4a");

    const auto library = make([](RecordingLibrary::Seams& seams) { seams.list = &RecordingLibrary::list; });
    ASSERT_TRUE(refreshAndWait(*library));
    const RecordingLibrary::Listing listing = RecordingLibrary::list(QStringLiteral("."));
    ASSERT_EQ(listing.items.size(), 1);
    ASSERT_EQ(listing.items[0].tracks.size(), 1);
    // The lookups may find nothing. The table then holds an empty path for them, which fails the
    // comparison without reading an empty optional.
    const auto lookedUp = library->item(relative);
    const auto found = RecordingFiles::item(relative);
    // One row for each way a path enters: the library's own folder, a listing of ".", a lookup in
    // the library and a lookup in the folder.
    const struct {
        const char* what;
        QString path;
        QString standard;
    } cases[] = {
        {"library folder", RecordingLibrary(QStringLiteral("."), 0.05).folder(), m_folder.path()},
        {"listed recording", listing.items[0].url, m_folder.file(name + QStringLiteral(".m4a"))},
        {"listed track", listing.items[0].tracks[0].url, m_folder.file(name + QStringLiteral(" - Microphone.m4a"))},
        {"looked up", lookedUp ? lookedUp->url : QString(), m_folder.file(name + QStringLiteral(".m4a"))},
        {"found in the folder", found ? found->url : QString(), m_folder.file(name + QStringLiteral(".m4a"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, c.standard) << c.what;
}

// However many recordings a folder holds, no step of the library on the main thread goes
// through more than a few batches' worth of them.
constexpr qsizetype kLargestStep = 24;

// What the library's steps on the main thread went through, one count per step.
struct MainThreadSteps {
    // Stays empty when no step is reported, so checks ask for that separately: a largest step of 0
    // would pass any limit.
    QList<qsizetype> counts;
    bool offMainThread = false;

    // An empty list has no largest element to read, so it gives 0.
    qsizetype largest() const { return counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end()); }
};

// The parameter is the number of recordings in the folder. make() sets up a library whose steps on
// the main thread are recorded in m_steps, and launched() runs it until nothing is left to do.
class RecordingLibraryMainThreadTest : public testing::TestWithParam<int> {
protected:
    RecordingLibraryMainThreadTest() : m_listing(std::make_shared<test::ScriptedListing>()) {}

    // A library over the scripted folder that reads 1 s for each file it lists and, when it
    // links recordings, tags each one.
    std::unique_ptr<RecordingLibrary> make(bool links)
    {
        RecordingLibrary::Seams seams = test::scriptedSeams(m_listing, m_center);
        seams.readDuration = [](const QString&) { return std::optional<double>(1.0); };
        // Finds no moved files, so tagging is all the linking there is to do.
        seams.relink = [](const QString&, RecordingLinks::Reads&) { return QList<RecordingFiles::Move>(); };
        // Asks for a tag on each item given, the most work a first launch can have.
        seams.adopt = [](const QList<RecordingLibrary::Item>& items, const RecordingLinks::Reads&) {
            RecordingLinks::Adoption adoption;
            for (const RecordingLibrary::Item& item : items)
                adoption.toTag.append({item.url, item.baseName(), RecordingIdentity::Role::recording(), std::nullopt, false});
            return adoption;
        };
        seams.readTags = [](const QString&) { return std::optional<RecordingTags::Reading>(); };
        // Tags and attributes are accepted but written nowhere, so the listed recordings needn't
        // exist as files.
        seams.writeTags = [](const RecordingIdentity&, const QString&, const QString&) {};
        seams.setAttribute = [](const QString&, const QString&, const QByteArray&) { return 0; };
        // The library calls this with the number of recordings a step goes through. The thread is
        // noted too: once a step has run elsewhere, offMainThread stays true.
        seams.mainThreadStep = [this](qsizetype count) {
            m_steps.counts.append(count);
            m_steps.offMainThread = m_steps.offMainThread || QThread::currentThread() != qApp->thread();
        };
        // The last argument receives what linking changed, here the files it tagged.
        auto library = std::make_unique<RecordingLibrary>(
            m_folder.path(), 0.05, seams,
            [this](const RecordingLibrary::LinksChange& change) { m_changes.append(change); });
        library->setLinksRecordings(links);
        // Inside the fixture's folder, so a second library in the same check finds what the first
        // one kept.
        library->setDurationsFile(m_folder.file(QStringLiteral("cache/Durations.json")));
        return library;
    }

    QList<RecordingLibrary::Item> recordings(int count) const
    {
        QList<RecordingLibrary::Item> made;
        for (int number = count; number >= 1; --number)
            made.append(test::item(m_folder.file(QStringLiteral("rec %1.m4a").arg(number)),
                                   QStringLiteral("rec %1").arg(number), test::local(2026, 9, 1, 0, 0).addSecs(number * 60)));
        return made;
    }

    // A library launched over the folder's recordings, once it has settled: every file listed,
    // tagged when it links them, and with its duration.
    std::unique_ptr<RecordingLibrary> launched(bool links)
    {
        m_listing->setItems(recordings(GetParam()));
        auto library = make(links);
        library->refresh();
        const bool settled = waitUntil(
            [&] {
                // All three conditions are needed: an empty list passes the test for durations,
                // and a full list may still be waiting for its durations.
                const QList<RecordingLibrary::Item>& items = library->items();
                // Asks whether there is a duration, not whether it is above zero.
                return !library->isRefreshing() && items.size() == GetParam()
                    && std::all_of(items.begin(), items.end(), [](const RecordingLibrary::Item& item) { return item.duration; });
            },
            60'000);
        EXPECT_TRUE(settled) << "the library settles on " << GetParam() << " recordings";
        return library;
    }

    LibraryFolder m_folder;
    NotificationCenter m_center;
    std::shared_ptr<test::ScriptedListing> m_listing;
    MainThreadSteps m_steps;
    QList<RecordingLibrary::LinksChange> m_changes;
};

TEST_P(RecordingLibraryMainThreadTest, ListingTaggingAndReadingDurationsGoThroughABatchAtMostPerStep)
{
    const int count = GetParam();
    const auto library = launched(true);
    ASSERT_FALSE(m_changes.isEmpty());
    // The report covers the whole folder in one piece, although the work behind it was done in
    // small steps.
    EXPECT_EQ(m_changes.first().tagged.size(), count) << "every file listed is tagged once";
    // Built from the URLs in the report, so the names must come in the same order.
    QStringList names;
    for (const QString& url : std::as_const(m_changes.first().tagged))
        names.append(QFileInfo(url).fileName());
    EXPECT_EQ(m_changes.first().taggedNames, names.join(u'\n')) << "the report names each file tagged, one a line";
    EXPECT_FALSE(m_steps.counts.isEmpty());
    EXPECT_FALSE(m_steps.offMainThread);
    EXPECT_LE(m_steps.largest(), kLargestStep) << "a step of the first launch over " << count << " recordings";
}

TEST_P(RecordingLibraryMainThreadTest, TheDurationsKeptByALaunchComeBackWithoutAStepOverTheWholeList)
{
    const int count = GetParam();
    // The returned library isn't kept, so it is gone at the end of this statement. The second
    // launch depends on the file.
    launched(false);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(m_folder.file(QStringLiteral("cache/Durations.json"))); }));
    // Forgets the steps of the first launch, so that the limit below is measured on the second
    // alone.
    m_steps = {};

    const auto second = launched(false);
    // No file is read, yet launched() waited for each item to have a duration: they came from the
    // file.
    EXPECT_EQ(second->durationReadCount(), 0) << "the kept durations are taken";
    EXPECT_FALSE(m_steps.counts.isEmpty());
    // Taking kept durations needs no reading, but filling them in must still go in small steps.
    EXPECT_LE(m_steps.largest(), kLargestStep) << "a step of the second launch over " << count << " recordings";
}

// Ten batches and two hundred batches. Both are far above the limit of 24, so a step through the
// whole list fails at either size, and one that grows with the list fails at the larger.
INSTANTIATE_TEST_SUITE_P(Sizes, RecordingLibraryMainThreadTest, testing::Values(120, 2400));

} // namespace
} // namespace pm
