/*
 * Runs a RecordingLibrary against scripted seams to check how it tags recordings, what it reports
 * and when it lists again. A listing hands its items to the scripted adoption, which answers with
 * tagging requests; the library then writes tags and attributes into a Disk, and the tests compare
 * that record with the reported changes and the listing counts. The scripts are shared with
 * background threads through shared pointers and mutexes. A test sets its script before it
 * refreshes, and can hold the tag writes to observe the library halfway through a tagging.
 */
#include "Library/RecordingLibrary.h"

#include "LibraryTestFiles.h"
#include "LiveLibraryFixture.h"
#include "Library/RecordingLibraryLinksChange.h"

#include "Platform/FileDates.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

namespace pm {
namespace {

using test::LibraryFolder;
using test::waitUntil;

// The report of a tagging that tagged the one file, named by its file name.
RecordingLibrary::LinksChange taggedOne(const QString& url)
{
    return RecordingLibrary::LinksChange::taggedFiles({url}, QFileInfo(url).fileName(), {});
}

// What the scripted tags and attributes saw, shared with the library's background threads.
struct Disk {
    // Taken by every scripted seam and by hold() and writes(), since the library calls the seams
    // from background threads while the test thread looks on.
    std::mutex mutex;
    QHash<QString, RecordingTags::Reading> tags;   // files whose tags hold an identity
    QSet<QString> unwritable;                      // their tag writes fail
    // 0 stands for success, anything else is an errno value such as ENOTSUP. A failed write is
    // recorded in neither attributes nor ids.
    int attributeError = 0;                        // what every attribute write gives
    // Every attempt in order, including those that then fail, so its size counts tries and not
    // successes.
    QStringList tagWrites;
    QList<std::pair<QString, QString>> attributes;   // (file, name) written
    // The last value written under the ID attribute for each path; values of other attributes
    // aren't kept, only their names.
    QHash<QString, QByteArray> ids;
    QList<std::pair<QString, QString>> warnings;
    bool held = false;   // tag writes wait while it is set
    std::condition_variable released;

    // Replaces four seams and leaves the rest as they were. Each lambda holds its own shared
    // pointer, so the Disk lives as long as any copy of the seams. Call it before the seams go to
    // a library.
    static void install(const std::shared_ptr<Disk>& disk, RecordingLibrary::Seams& seams)
    {
        seams.readTags = [disk](const QString& path) -> std::optional<RecordingTags::Reading> {
            std::lock_guard lock(disk->mutex);
            const auto found = disk->tags.constFind(path);
            // A path without an entry reads as a file with no identity in its tags, which is how
            // files start unless a test inserts one.
            return found == disk->tags.cend() ? std::nullopt : std::optional(*found);
        };
        seams.writeTags = [disk](const RecordingIdentity& identity, const QString& name, const QString& path) {
            std::unique_lock lock(disk->mutex);
            // Recorded before the wait, so a non-empty writes() tells a test that the tagging has
            // reached a tag write, even one still held.
            disk->tagWrites.append(path);
            // Waiting gives up the mutex, so hold(), writes() and the other seams keep working
            // while a tag write is blocked here.
            disk->released.wait(lock, [&] { return !disk->held; });
            // Thrown after the attempt is recorded and before the tags change: a failed write
            // counts as a try but leaves the file's old reading.
            if (disk->unwritable.contains(path))
                throw RecordingTags::TagError::cantCopy();
            // Stored as the reading that readTags gives from now on, so a later look at the path
            // finds the identity just written.
            disk->tags.insert(path, {identity, RecordingTags::title(identity, name)});
        };
        seams.setAttribute = [disk](const QString& path, const QString& name, const QByteArray& value) {
            std::lock_guard lock(disk->mutex);
            if (disk->attributeError)
                return disk->attributeError;
            disk->attributes.append({path, name});
            if (name == QLatin1String(RecordingIdentity::kIDAttribute))
                disk->ids.insert(path, value);
            return 0;
        };
        seams.log = [disk](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            std::lock_guard lock(disk->mutex);
            // Entries of other levels are dropped, so the tests can count warnings exactly.
            if (level == ActivityEntry::Level::warning)
                disk->warnings.append({message, details.value_or(QString())});
        };
    }
    void hold(bool holding)
    {
        {
            // The flag changes under the mutex, so a writer can't check it, miss the change and
            // then sleep through the notification. The lock ends before notify_all, so woken
            // writers don't run straight into it.
            std::lock_guard lock(mutex);
            held = holding;
        }
        released.notify_all();
    }
    QStringList writes()
    {
        std::lock_guard lock(mutex);
        return tagWrites;
    }
};

// The requests that adoption returns. They stay until the next set(), so every listing brings the
// same ones again; the tests rely on this to show that a request already handled isn't repeated.
struct ScriptedAdoption {
    std::mutex mutex;
    QList<RecordingLinks::Tagging> toTag;
    void set(QList<RecordingLinks::Tagging> requests)
    {
        std::lock_guard lock(mutex);
        toTag = std::move(requests);
    }
};

// Gives each test a library whose listing, adoption, tags and attributes are scripted. Tests that
// need rewritten audio build a second library from rewritingSeams(), over the same m_disk and
// m_adoption.
class RecordingLibraryTaggingTest : public testing::Test {
protected:
    RecordingLibraryTaggingTest()
    {
        RecordingLibrary::Seams seams = test::scriptedSeams(std::make_shared<test::ScriptedListing>(), m_center);
        // No file has a duration here, so durations play no part in the tests that use m_library.
        seams.readDuration = [](const QString&) { return std::optional<double>(); };
        seams.relink = [](const QString&, RecordingLinks::Reads&) { return QList<RecordingFiles::Move>(); };
        // Captures a copy of the shared pointer rather than the fixture, so the script outlives
        // any background call that still uses it.
        seams.adopt = [adoption = m_adoption](const QList<RecordingLibrary::Item>&, const RecordingLinks::Reads&) {
            std::lock_guard lock(adoption->mutex);
            return RecordingLinks::Adoption{{}, adoption->toTag};
        };
        Disk::install(m_disk, seams);
        m_library = std::make_unique<RecordingLibrary>(
            m_folder.path(), 0.05, seams,
            [this](const RecordingLibrary::LinksChange& change) { m_changes.append(change); });
        m_library->setLinksRecordings(true);
    }

    // Builds the request only; no file is created at its path. The identity is left empty, as for
    // a recording that has none.
    RecordingLinks::Tagging request(const QString& name, bool needsNewID = false)
    {
        return {m_folder.file(name + QStringLiteral(".m4a")), name, RecordingIdentity::Role::recording(), std::nullopt,
                needsNewID};
    }

    // Seams over the scripted listing and disk whose tag writes rewrite the audio as the real
    // rewrite does: other bytes, the same modification date. Only rewritten files have a
    // duration: one read before the rewrite would show.
    RecordingLibrary::Seams rewritingSeams(const std::shared_ptr<test::ScriptedListing>& listing)
    {
        RecordingLibrary::Seams seams = test::scriptedSeams(listing, m_center);
        seams.relink = [](const QString&, RecordingLinks::Reads&) { return QList<RecordingFiles::Move>(); };
        seams.adopt = [adoption = m_adoption](const QList<RecordingLibrary::Item>&, const RecordingLinks::Reads&) {
            std::lock_guard lock(adoption->mutex);
            return RecordingLinks::Adoption{{}, adoption->toTag};
        };
        Disk::install(m_disk, seams);
        // The init capture copies the seam that install() set before the assignment replaces it,
        // so the wrapper calls the scripted write and not itself.
        seams.writeTags = [inner = seams.writeTags](const RecordingIdentity& identity, const QString& name,
                                                    const QString& path) {
            // Blocks while writes are held and throws for an unwritable path, so the file on disk
            // changes only after a released, successful write.
            inner(identity, name, path);
            QFile file(path);
            // Read before the append, which would move the date. The four bytes of "tags" take a
            // one-byte file to size 5, and putting the date back leaves the size as the only
            // change in its stamp.
            const std::optional<QDateTime> modified = FileDates::modificationDate(path);
            file.open(QIODevice::Append);
            file.write("tags");
            file.close();
            FileDates::setModificationDate(path, *modified);
        };
        seams.readDuration = [](const QString& path) {
            // Size 1 means not yet rewritten and gives no duration; size 5 gives 2.5.
            return QFileInfo(path).size() > 1 ? std::optional<double>(2.5) : std::nullopt;
        };
        return seams;
    }

    // Lists once and waits for the tagging report it leads to.
    RecordingLibrary::LinksChange listAndWaitForReport()
    {
        // Counted before the refresh, so a report that arrives while refreshAndWait is still
        // turning the event loop isn't missed.
        const qsizetype before = m_changes.size();
        EXPECT_TRUE(test::refreshAndWait(*m_library));
        EXPECT_TRUE(waitUntil([&] { return m_changes.size() > before; }));
        // If no report came, an empty change is returned and the caller's comparison fails, where
        // back() on an empty list would be undefined.
        return m_changes.isEmpty() ? RecordingLibrary::LinksChange{} : m_changes.back();
    }

    LibraryFolder m_folder;
    NotificationCenter m_center;
    std::shared_ptr<Disk> m_disk = std::make_shared<Disk>();
    std::shared_ptr<ScriptedAdoption> m_adoption = std::make_shared<ScriptedAdoption>();
    QList<RecordingLibrary::LinksChange> m_changes;
    // Declared last and so destroyed first: the folder, the notification center and the m_changes
    // that its callback appends to must all outlive it.
    std::unique_ptr<RecordingLibrary> m_library;
};

TEST_F(RecordingLibraryTaggingTest, AnUntaggedFileGetsAnIdentityOnceAndANewListingFollows)
{
    const RecordingLinks::Tagging untagged = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    m_adoption->set({untagged});

    const auto change = listAndWaitForReport();
    EXPECT_EQ(change, taggedOne(untagged.url));
    EXPECT_EQ(m_disk->writes(), QStringList{untagged.url});
    // The attribute and the tags must carry the same id, so one identity has to serve both writes.
    EXPECT_EQ(m_disk->ids.value(untagged.url), m_disk->tags.value(untagged.url).identity.idText().toUtf8());
    // The listing that the run asks for brings the same request, which is not tried again.
    EXPECT_TRUE(waitUntil([&] { return m_library->listingCount() >= 2; }));
    // Nothing signals that a write did not happen, so the event loop gets time in which a wrong
    // second write or report would show.
    test::turnEventLoop(100);
    EXPECT_EQ(m_disk->writes().size(), 1);
    EXPECT_EQ(m_changes.size(), 1);
}

TEST_F(RecordingLibraryTaggingTest, ItRefreshesUntilTheTaggingAndTheListingItAsksForHaveEnded)
{
    const RecordingLinks::Tagging untagged = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    m_adoption->set({untagged});
    m_disk->hold(true);
    // Released on every way out: the library joins its tagging when it goes.
    const auto release = qScopeGuard([&] { m_disk->hold(false); });

    m_library->refresh();
    EXPECT_TRUE(m_library->isRefreshing()) << "from the request on";
    // Both conditions matter: the listing has been counted, and the tagging it led to is blocked
    // inside a tag write.
    ASSERT_TRUE(waitUntil([&] { return m_library->listingCount() == 1 && !m_disk->writes().isEmpty(); }));
    test::turnEventLoop(50);
    EXPECT_TRUE(m_library->isRefreshing()) << "the listing ended, its tagging hasn't";

    m_disk->hold(false);
    ASSERT_TRUE(waitUntil([&] { return !m_library->isRefreshing(); }));
    EXPECT_EQ(m_changes.size(), 1);
    EXPECT_EQ(m_library->listingCount(), 2) << "the listing the tagging asked for has ended too";
}

TEST_F(RecordingLibraryTaggingTest, TagsThatAreRightOnlyGiveTheAttributesBack)
{
    const RecordingLinks::Tagging copied = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    const RecordingIdentity identity{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    // The title is the one RecordingTags::title gives for the current name, so the tags already
    // match the request and only the attributes are absent.
    m_disk->tags.insert(copied.url, {identity, RecordingTags::title(identity, copied.recordingName)});
    m_adoption->set({copied});

    EXPECT_EQ(listAndWaitForReport(), taggedOne(copied.url));
    EXPECT_TRUE(m_disk->writes().isEmpty()) << "the audio is not rewritten";
    EXPECT_EQ(m_disk->ids.value(copied.url), identity.idText().toUtf8());
    EXPECT_TRUE(m_disk->attributes.contains(
        std::pair(copied.url, QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute))));
}

TEST_F(RecordingLibraryTaggingTest, AFileThatCantBeTaggedFailsOnceAndAsksForNoListing)
{
    const RecordingLinks::Tagging broken = request(QStringLiteral("2026-09-22 10.00 Broken"));
    m_disk->unwritable.insert(broken.url);
    m_adoption->set({broken});

    const auto change = listAndWaitForReport();
    ASSERT_EQ(change.kind, RecordingLibrary::LinksChange::Kind::tagged);
    EXPECT_TRUE(change.tagged.isEmpty());
    ASSERT_EQ(change.failures.size(), 1);
    EXPECT_EQ(change.failures[0].url, broken.url);
    EXPECT_FALSE(change.failures[0].reason.isEmpty());
    test::turnEventLoop(100);
    // Still the first listing: when nothing was tagged, the list has nothing new to pick up.
    EXPECT_EQ(m_library->listingCount(), 1);

    ASSERT_TRUE(test::refreshAndWait(*m_library));
    test::turnEventLoop(100);
    // The second listing brought the failed request again, yet the count stays at 1. Failed
    // attempts are recorded too, so a retry would have made it 2.
    EXPECT_EQ(m_disk->writes().size(), 1);

    // Renamed: a new request, tried even though the old name failed.
    const RecordingLinks::Tagging renamed = request(QStringLiteral("2026-09-22 10.00 Fixed"));
    // The failed request stays in the script beside the new one. The report must name only the new
    // one, with no failures, so this also shows that the old one is left alone.
    m_adoption->set({broken, renamed});
    EXPECT_EQ(listAndWaitForReport(), taggedOne(renamed.url));
}

TEST_F(RecordingLibraryTaggingTest, AFileSystemWithoutAttributesTagsNothingAndIsReportedOnce)
{
    m_disk->attributeError = ENOTSUP;
    const RecordingLinks::Tagging first = request(QStringLiteral("2026-09-22 10.00 One"));
    const RecordingLinks::Tagging second = request(QStringLiteral("2026-09-23 10.00 Two"));
    m_adoption->set({first, second});

    const auto change = listAndWaitForReport();
    EXPECT_TRUE(change.tagged.isEmpty());
    EXPECT_TRUE(change.failures.isEmpty()) << "the drive is said once, not once per file";
    // The failing attribute has to be noticed before any tag write starts, because writeTags
    // records its path at once.
    EXPECT_TRUE(m_disk->writes().isEmpty()) << "no audio rewritten for attributes that can't stay";
    ASSERT_EQ(m_disk->warnings.size(), 1);
    EXPECT_EQ(m_disk->warnings[0].first, QStringLiteral("Can't tag the recordings"));
    EXPECT_EQ(m_disk->warnings[0].second,
              m_folder.path()
                  + QStringLiteral(": This drive keeps no extended attributes, so a recording renamed in the file "
                                   "manager while Parleyminder isn't running leaves its transcript and answers under "
                                   "the old name. Rename recordings while Parleyminder runs, or keep the recordings "
                                   "folder on a drive that keeps extended attributes."));

    // A new file still leads to a report, which the helper waits for, but the warning count must
    // stay at 1.
    m_adoption->set({request(QStringLiteral("2026-09-24 10.00 Three"))});
    EXPECT_TRUE(listAndWaitForReport().failures.isEmpty());
    EXPECT_EQ(m_disk->warnings.size(), 1);
}

// A rewrite changes the file's size: the list takes its new stamp and a duration read from the
// rewritten file as each batch ends, before the listing the run asks for, and keeps both after.
TEST_F(RecordingLibraryTaggingTest, RewrittenRecordingsComeBackWithTheirNewStampAndDurationBatchByBatch)
{
    auto listing = std::make_shared<test::ScriptedListing>();
    RecordingLibrary::Seams seams = rewritingSeams(listing);
    RecordingLibrary library(m_folder.path(), 0.05, seams);
    library.setLinksRecordings(true);

    QList<RecordingLibrary::Item> items;
    QList<RecordingLinks::Tagging> requests;
    const QDateTime date(QDate(2026, 9, 22), QTime(10, 0), QTimeZone::utc());
    // For i = 7 the name holds "10.07" and the date is 09:59:53, so all 30 files differ in both
    // name and date.
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("2026-09-22 10.%1 Call").arg(i, 2, 10, QLatin1Char('0'));
        // Whole seconds: what the rewrite keeps, exactly.
        RecordingLibrary::Item item =
            test::item(m_folder.make(name + QStringLiteral(".m4a"), date.addSecs(-i)), name, date.addSecs(-i));
        // The date is read back from the file, so the listed stamp agrees with what the disk holds
        // and a difference can come only from a rewrite.
        item.stamp = {1, FileDates::modificationDate(item.url)};
        items.append(item);
        requests.append(request(name));
    }
    listing->setItems(items);
    m_adoption->set(requests);
    m_disk->hold(true);
    // Declared after the library, so it runs before the library's destructor, which would
    // otherwise wait for a held tag write.
    const auto release = qScopeGuard([&] { m_disk->hold(false); });

    QList<qsizetype> batches;
    QList<int> listingsAtBatches;
    QObject::connect(&library, &RecordingLibrary::durationsChanged, [&](const QStringList& urls) {
        for (const QString& url : urls) {
            const std::optional<RecordingLibrary::Item> shown = library.item(url);
            // ASSERT_TRUE returns from this lambda only. The batch is then not appended, so the
            // comparison of batches below fails as well.
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->stamp.size, 5) << "the rewritten file's size, at once";
            EXPECT_EQ(shown->duration, 2.5);
        }
        batches.append(urls.size());
        listingsAtBatches.append(library.listingCount());
    });
    library.refresh();
    // The durations of the files as listed are read while the tagging waits.
    ASSERT_TRUE(waitUntil([&] { return library.durationReadCount() == 30 && !m_disk->writes().isEmpty(); }));
    // All 30 reads found one-byte files and so no duration; nothing changed and no signal was due.
    EXPECT_TRUE(batches.isEmpty());
    // The listing that follows finds the files as the rewrites leave them: nothing read again.
    for (RecordingLibrary::Item& item : items)
        item.stamp.size = 5;
    listing->setItems(items);
    m_disk->hold(false);
    ASSERT_TRUE(waitUntil([&] { return !library.isRefreshing(); }));
    // 12 + 12 + 6 = 30: two full batches and the rest.
    EXPECT_EQ(batches, (QList<qsizetype>{12, 12, 6})) << "the list follows the tagging a batch at a time";
    // The count is still 1 at each signal, so the new stamps and durations can't have come from
    // the second listing.
    EXPECT_EQ(listingsAtBatches, (QList<int>{1, 1, 1})) << "before the listing the tagging asks for";
    EXPECT_EQ(library.listingCount(), 2);
    EXPECT_EQ(library.durationReadCount(), 30 + 30) << "once listed, once rewritten";
    for (const RecordingLibrary::Item& item : library.items())
        EXPECT_EQ(item.duration, 2.5) << item.url.toStdString();
}

// Holds the listings back while it is closed, counting those that wait.
struct HeldListings {
    // A single permit: whoever holds it keeps the listings out.
    QSemaphore open{1};   // taken by the test thread while closed
    // Atomic because pass() changes it on a listing's thread while the test thread polls it.
    std::atomic<int> waiting{0};
    bool closed = false;

    void pass()
    {
        ++waiting;
        // The permit is given back at once, so one opening lets all the waiting listings through,
        // one after another.
        open.acquire();
        open.release();
        --waiting;
    }
    void setClosed(bool closing)
    {
        // Repeating the current state does nothing. Closing twice would block the test thread on
        // its own permit; opening twice would add a second permit, and a later close would no
        // longer hold listings back.
        if (std::exchange(closed, closing) == closing)
            return;
        if (closing)
            open.acquire();
        else
            open.release();
    }
};

TEST_F(RecordingLibraryTaggingTest, ARecordingRewrittenWhileAListingIsUnderWayKeepsItsNewDurationAndTheListUnchanged)
{
    auto listing = std::make_shared<test::ScriptedListing>();
    auto gate = std::make_shared<HeldListings>();
    RecordingLibrary::Seams seams = rewritingSeams(listing);
    // The items are fetched after the gate, so a held listing returns what is scripted when it
    // gets through, not when it was asked for.
    seams.list = [listing, gate](const QString&) {
        gate->pass();
        return listing->get();
    };
    // Both opened on every way out, before the library joins its listing and its tagging.
    const auto release = qScopeGuard([&] {
        gate->setClosed(false);
        m_disk->hold(false);
    });
    RecordingLibrary library(m_folder.path(), 0.05, seams);
    library.setLinksRecordings(true);

    const QString name = QStringLiteral("2026-09-22 10.00 Call");
    const QDateTime date(QDate(2026, 9, 22), QTime(10, 0), QTimeZone::utc());
    RecordingLibrary::Item item = test::item(m_folder.make(name + QStringLiteral(".m4a"), date), name, date);
    item.stamp = {1, FileDates::modificationDate(item.url)};
    listing->setItems({item});
    m_adoption->set({request(name)});
    m_disk->hold(true);
    library.refresh();
    // The first duration has been read from the one-byte file and the rewrite is held, so the next
    // read can only be that of the rewritten file.
    ASSERT_TRUE(waitUntil([&] { return library.durationReadCount() == 1 && !m_disk->writes().isEmpty(); }));

    // The next listing waits while the rewrite ends and its duration comes in; it finds the
    // file as the rewrite left it.
    gate->setClosed(true);
    item.stamp.size = 5;
    listing->setItems({item});
    library.refresh();
    // A listing is now certainly under way before the rewrite is let go, which is the overlap this
    // test is about.
    ASSERT_TRUE(waitUntil([&] { return gate->waiting == 1; }));
    m_disk->hold(false);
    // The gate is still closed, so the 2.5 comes from the tagging's own update and not from a
    // listing.
    ASSERT_TRUE(waitUntil([&] { return library.item(item.url) && library.item(item.url)->duration == 2.5; }));

    QList<std::optional<double>> shownAtEachListing;
    // Connected only now, so it records just the list changes made once the held listing gets
    // through.
    QObject::connect(&library, &RecordingLibrary::itemsChanged,
                     [&] { shownAtEachListing.append(library.item(item.url)->duration); });
    gate->setClosed(false);
    ASSERT_TRUE(waitUntil([&] { return !library.isRefreshing(); }));
    // A lower bound: the first listing and the held one make 2, and whether the tagging's request
    // adds another is left open.
    EXPECT_GE(library.listingCount(), 2);
    for (const std::optional<double>& shown : shownAtEachListing)
        EXPECT_EQ(shown, 2.5) << "the duration read from the rewritten file stays on the listed recording";
    EXPECT_TRUE(shownAtEachListing.isEmpty()) << "the listings find the recording as the list shows it already";
    EXPECT_EQ(library.item(item.url)->duration, 2.5);
    EXPECT_EQ(library.durationReadCount(), 2) << "once listed, once rewritten: nothing read again";
}

TEST_F(RecordingLibraryTaggingTest, ARequestForANewIdGivesTheCopyAnotherId)
{
    const RecordingLinks::Tagging older = request(QStringLiteral("2026-09-22 10.00 Weekly"));
    const RecordingIdentity shared{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    RecordingLinks::Tagging copy = request(QStringLiteral("2026-09-22 10.00 Weekly 2"), true);
    // The copy comes with the identity it shares and with needsNewID set, so keeping that identity
    // would be the wrong answer.
    copy.identity = shared;
    m_adoption->set({copy});

    EXPECT_EQ(listAndWaitForReport(), taggedOne(copy.url));
    const QByteArray given = m_disk->ids.value(copy.url);
    // Checked first because a missing id would also differ from the shared one and let the next
    // check pass.
    EXPECT_FALSE(given.isEmpty());
    EXPECT_NE(given, shared.idText().toUtf8());
    (void)older;
}

} // namespace
} // namespace pm
