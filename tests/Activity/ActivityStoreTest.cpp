/*
 * Runs an ActivityStore against real files in a fresh temporary folder and compares the bytes on
 * disk, the entries read back and the reported errors. Appending only queues an entry, so a test
 * that looks at the files itself first calls waitUntilWritten, or stop, or lets the store go out
 * of scope. Limits are given as multiples of one encoded line, which makes the point of rotation
 * exact. Disk failures come from a write function handed to the store, whose remaining room the
 * test can change while the store lives.
 */
#include "Activity/ActivityEntryCoding.h"
#include "Activity/ActivityStore.h"
#include "ActivityTestSupport.h"
#include "Foundation/ISODate.h"
#include "Support/Messages.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace pm;
using pm::activitytest::kStart;
using pm::activitytest::makeEntry;
using pm::activitytest::readFile;
using pm::activitytest::writeFile;

namespace {

// A disk that takes the bytes it has room for, then answers every write with ENOSPC, as a
// real one does when it fills in the middle of a write.
class FillingDisk {
public:
    // Stands for no limit: write() never subtracts from this value, so the room stays unlimited
    // however much is written.
    static constexpr qint64 kUnlimited = std::numeric_limits<qint64>::max();

    // The room is shared with the functions that write() returns, so setRoom also reaches a store
    // built earlier. It is atomic because the store may write on another thread than the test's.
    explicit FillingDisk(qint64 room) : m_room(std::make_shared<std::atomic<qint64>>(room)) {}

    void setRoom(qint64 room) { m_room->store(room); }

    // The returned function holds its own share of the room and not a pointer to this object, so
    // it stays valid after the FillingDisk is gone.
    ActivityStore::WriteFunction write() const
    {
        return [room = m_room](int fd, const char* bytes, qint64 size) -> qint64 {
            const qint64 left = room->load();
            if (left == 0) {
                errno = ENOSPC;
                return -1;
            }
            // With 80 bytes of room, a write of 100 puts 80 and returns 80, a short write without
            // an error. Only the following call finds no room and fails with ENOSPC.
            const qint64 put = ::write(fd, bytes, size_t(std::min(size, left)));
            // A failed write returns -1, and subtracting that would add room.
            if (put > 0 && left != kUnlimited)
                room->fetch_sub(put);
            return put;
        };
    }

private:
    std::shared_ptr<std::atomic<qint64>> m_room;
};

// Keeps a missing file apart from an empty one, which readFile's bytes alone would not show.
std::optional<QByteArray> contentIfPresent(const QString& path)
{
    return QFileInfo::exists(path) ? std::optional(readFile(path)) : std::nullopt;
}

class ActivityStoreTest : public ::testing::Test {
protected:
    // Only a path: the folder does not exist until the store or a test makes it.
    QString folder() const { return m_temporary.path() + QStringLiteral("/Logs"); }

    // Entries whose lines all have the same length.
    static QList<ActivityEntry> numbered(int count, int first = 0)
    {
        QList<ActivityEntry> entries;
        // The number is padded to five digits, so 7 and 2999 become "00007" and "02999" and give
        // lines of equal length. Limits computed from one entry's line then hold for all of them.
        for (int i = first; i < first + count; ++i)
            entries.append(makeEntry(QStringLiteral("Entry %1").arg(i, 5, 10, QLatin1Char('0')), kStart + i));
        return entries;
    }

    // Counts encoded bytes, not characters, plus one for the line feed.
    static qint64 lineLength(const ActivityEntry& entry) { return ActivityEntryCoding::encode(entry).size() + 1; }

    static QStringList messages(const QList<ActivityEntry>& entries) { return test::messagesOf(entries); }

    // Reads the file without the store. A line that can't be decoded shows up as "<damaged>",
    // where the store would skip it, so unexpected damage makes a comparison fail. The empty piece
    // after the last line feed is left out.
    static QStringList fileMessages(const QString& path)
    {
        QStringList texts;
        for (const QByteArray& line : readFile(path).split('\n')) {
            if (line.isEmpty())
                continue;
            const auto entry = ActivityEntryCoding::decode(line);
            texts.append(entry ? entry->message : QStringLiteral("<damaged>"));
        }
        return texts;
    }

    static void appendAll(ActivityStore& store, const QList<ActivityEntry>& entries)
    {
        for (const ActivityEntry& entry : entries)
            store.append(entry);
    }

    // Outlives the stores, which are local to the test bodies, so the folder is still there when
    // their destructors write.
    QTemporaryDir m_temporary;
};

} // namespace

TEST_F(ActivityStoreTest, WritesOneCompactSortedLinePerEntry)
{
    ActivityStore store(folder());
    EXPECT_FALSE(QFileInfo::exists(folder())) << "making a store creates nothing";
    // The fraction .3456 is written rounded to milliseconds, as .346. The expected line has 14:03
    // at +02:00 for 12:03 UTC, so the test counts on a local time zone two hours ahead.
    ActivityEntry entry{QUuid(QStringLiteral("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b")),
                        *ISODate::parse(QStringLiteral("2026-09-26T12:03:12.3456Z")),
                        ActivityEntry::Level::warning,
                        ActivityEntry::Category::transcription,
                        QStringLiteral("Transcribed \u201Cmeeting\u201D"),
                        QStringLiteral("Saved in /home/name/Documents")};
    ActivityEntry plain = makeEntry(QStringLiteral("Plain"), kStart);
    store.append(entry);
    store.append(plain);
    store.waitUntilWritten();

    const QList<QByteArray> lines = readFile(store.currentFilePath()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              "{\"category\":\"transcription\",\"date\":\"2026-09-26T14:03:12.346+02:00\","
              "\"details\":\"Saved in /home/name/Documents\",\"id\":\"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B\","
              "\"level\":\"warning\",\"message\":\"Transcribed \xE2\x80\x9Cmeeting\xE2\x80\x9D\"}");
    EXPECT_FALSE(lines[1].contains("details"));
    EXPECT_TRUE(lines[2].isEmpty()) << "every line ends with a line feed";
    EXPECT_EQ(QFileInfo(store.currentFilePath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << "only the user may read the log";
    EXPECT_EQ(store.recentEntries(10), (QList<ActivityEntry>{entry, plain}));

    // Qt writes a zero offset as "+00:00"; the file has "Z".
    const activitytest::TimeZoneScope zone("UTC");
    // The same entry, id included, is written a second time. The earlier line keeps its +02:00, so
    // only the new one can match the text ending in "Z".
    store.append(entry);
    store.waitUntilWritten();
    EXPECT_TRUE(readFile(store.currentFilePath()).contains("\"date\":\"2026-09-26T12:03:12.346Z\""));
}

// A file may reach the limit but not pass it: two lines fill it exactly, and the third would make
// three lengths against a limit of two, so it starts a new file.
TEST_F(ActivityStoreTest, RotatesBeforeALineWouldPassTheLimit)
{
    const QList<ActivityEntry> entries = numbered(3);
    const qint64 length = lineLength(entries[0]);
    ActivityStore store(folder(), 2 * length);  // exactly two lines fit
    appendAll(store, entries);
    store.waitUntilWritten();
    EXPECT_EQ(fileMessages(store.previousFilePath()), (QStringList{"Entry 00000", "Entry 00001"}));
    EXPECT_EQ(QFileInfo(store.previousFilePath()).size(), 2 * length);
    EXPECT_EQ(fileMessages(store.currentFilePath()), (QStringList{"Entry 00002"}));
}

TEST_F(ActivityStoreTest, KeepsTheNewestEntriesInTwoFilesWithinTheLimit)
{
    ActivityStore store(folder(), 4096);
    const QList<ActivityEntry> entries = numbered(300);
    // In several batches, so that rotation also happens between batches.
    for (int start = 0; start < 300; start += 70) {
        // mid() stops at the end of the list, so the fifth batch, from 280, has only 20 entries.
        appendAll(store, entries.mid(start, 70));
        store.waitUntilWritten();
    }
    const QStringList previous = fileMessages(store.previousFilePath());
    const QStringList current = fileMessages(store.currentFilePath());
    EXPECT_LE(QFileInfo(store.previousFilePath()).size(), 4096);
    EXPECT_LE(QFileInfo(store.currentFilePath()).size(), 4096);
    // The previous file was rotated only because the next line would not fit.
    EXPECT_GT(QFileInfo(store.previousFilePath()).size() + lineLength(entries[0]), 4096);
    const QStringList both = previous + current;
    // What remains must be an unbroken run up to the newest entry: whole older files may go, but
    // no entry may be lost or doubled at a rotation.
    EXPECT_EQ(both, messages(entries.mid(300 - both.size())));
    EXPECT_GT(previous.size(), 0);
    EXPECT_EQ(messages(store.recentEntries(1000)), both);
    EXPECT_EQ(messages(store.recentEntries(5)), messages(entries.mid(295)));
}

// A line too long for any file is still written whole, not dropped or split. With nothing in the
// file before it there is nothing to rotate; the next entry then moves it to the previous file.
TEST_F(ActivityStoreTest, ALineLongerThanTheLimitStandsAloneUntilTheNextEntry)
{
    ActivityStore store(folder(), 200);
    store.append(makeEntry(QString(300, QLatin1Char('x')), kStart));
    store.waitUntilWritten();
    EXPECT_EQ(fileMessages(store.currentFilePath()).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(store.previousFilePath()));
    store.append(makeEntry(QStringLiteral("Next"), kStart + 1));
    store.waitUntilWritten();
    EXPECT_EQ(fileMessages(store.previousFilePath()), QStringList{QString(300, QLatin1Char('x'))});
    EXPECT_EQ(fileMessages(store.currentFilePath()), QStringList{"Next"});
}

// When the file doesn't end with a line feed, the store adds one before its first line. The cut
// piece stays as a damaged line of its own, and reading skips it; without the line feed the new
// entry would be joined to it and lost as well.
TEST_F(ActivityStoreTest, AFileCutMidLineDoesNotSwallowTheNextEntry)
{
    const QList<ActivityEntry> entries = numbered(2);
    QDir().mkpath(folder());
    const QByteArray first = ActivityEntryCoding::encode(entries[0]) + '\n';
    const QByteArray cut = ActivityEntryCoding::encode(entries[1]).left(40);
    writeFile(folder() + QStringLiteral("/activity.jsonl"), first + cut);

    ActivityStore store(folder());
    const ActivityEntry next = makeEntry(QStringLiteral("After the crash"), kStart + 5);
    store.append(next);
    store.waitUntilWritten();
    EXPECT_EQ(readFile(store.currentFilePath()), first + cut + '\n' + ActivityEntryCoding::encode(next) + '\n');
    EXPECT_EQ(store.recentEntries(10), (QList<ActivityEntry>{entries[0], next}));
}

TEST_F(ActivityStoreTest, DamagedLinesAreSkippedAndCountTowardTheLimit)
{
    const QList<ActivityEntry> entries = numbered(3);
    QDir().mkpath(folder());
    QByteArray content = "not json\n{\"category\":\"app\",\"level\":\"info\",\"message\":\"no id or date\"}\n";
    content += ActivityEntryCoding::encode(entries[0]) + "\n\n";
    // An unknown level makes the line damaged, even though it is valid JSON.
    content += ActivityEntryCoding::encode(entries[1]).replace("\"info\"", "\"verbose\"") + '\n';
    content += ActivityEntryCoding::encode(entries[2]).replace("2026", "yesterday") + '\n';
    content += ActivityEntryCoding::encode(entries[2]);  // a last line without a line feed counts too
    writeFile(folder() + QStringLiteral("/activity.jsonl"), content);

    ActivityStore store(folder());
    EXPECT_EQ(store.recentEntries(100), (QList<ActivityEntry>{entries[0], entries[2]}));
    // The count applies to lines, not to readable entries: the last two lines are the one with the
    // bad date and entries[2], so a single entry comes back.
    EXPECT_EQ(store.recentEntries(2), QList<ActivityEntry>{entries[2]});
}

// With 1300 lines to a file, rotation comes before entries 1300 and 2600. The first 1300 are gone,
// the previous file holds 1300 to 2599 and the current one the last 400, so the newest 1000 take
// 600 lines from the previous file.
TEST_F(ActivityStoreTest, ReturnsTheLastEntriesAcrossBothFilesInOrder)
{
    const QList<ActivityEntry> entries = numbered(3000);
    ActivityStore store(folder(), 1300 * lineLength(entries[0]));
    EXPECT_TRUE(store.recentEntries(10).isEmpty()) << "no files yet";
    appendAll(store, entries);
    store.waitUntilWritten();
    EXPECT_EQ(fileMessages(store.currentFilePath()).size(), 400);
    const QList<ActivityEntry> recent = store.recentEntries(1000);
    EXPECT_EQ(recent, entries.mid(2000));
    EXPECT_TRUE(store.recentEntries(0).isEmpty());
    EXPECT_TRUE(store.recentEntries(-3).isEmpty());
}

TEST_F(ActivityStoreTest, LoadRecentHandsTheEntriesToTheCompletionOnTheQueue)
{
    const QList<ActivityEntry> entries = numbered(5);
    {
        // Nothing waits here: the destructor at the end of the block has to write what is queued
        // before the second store reads the folder.
        ActivityStore writer(folder());
        appendAll(writer, entries);
    }
    ActivityStore store(folder());
    std::promise<QList<ActivityEntry>> loaded;
    // The completion uses the promise by reference, so the test must not leave before it has run;
    // get() below blocks until then.
    store.loadRecent(3, [&](QList<ActivityEntry> recent) { loaded.set_value(recent); });
    EXPECT_EQ(loaded.get_future().get(), entries.mid(2));
}

TEST_F(ActivityStoreTest, RemoveAllDeletesBothFilesAndStartsAnew)
{
    const QList<ActivityEntry> entries = numbered(6);
    ActivityStore store(folder(), 2 * lineLength(entries[0]));
    appendAll(store, entries.mid(0, 3));
    store.waitUntilWritten();
    ASSERT_TRUE(QFileInfo::exists(store.previousFilePath()));
    // Still queued or just written when the removal comes, and gone in either case.
    store.append(entries[3]);
    store.removeAll();
    store.waitUntilWritten();
    EXPECT_FALSE(QFileInfo::exists(store.currentFilePath()));
    EXPECT_FALSE(QFileInfo::exists(store.previousFilePath()));
    // Queued in one step with the removal: only what came after it is written.
    store.append(entries[3]);
    store.removeAll();
    store.append(entries[4]);
    store.waitUntilWritten();
    EXPECT_EQ(store.recentEntries(10), entries.mid(4, 1));
    appendAll(store, entries.mid(5));
    // Read without waiting first: recentEntries has to include entries that were only just
    // appended.
    EXPECT_EQ(store.recentEntries(10), entries.mid(4));
    // Entries 4 and 5 fill the limit of two lines exactly. Had the size from before the removal
    // still counted, the second would have caused a rotation.
    EXPECT_FALSE(QFileInfo::exists(store.previousFilePath()));
}

TEST_F(ActivityStoreTest, StopWritesWhatWaitsAndLaterCallsNeitherWriteNorWait)
{
    const QList<ActivityEntry> entries = numbered(201);
    const QList<ActivityEntry> before = entries.mid(0, 200);
    // Declared outside the block, as the path is, because the completion refers to it and it is
    // checked after the store's destructor has run, when a late load would have shown.
    bool loaded = false;
    QString path;
    {
        ActivityStore store(folder());
        path = store.currentFilePath();
        appendAll(store, before);
        store.stop();
        EXPECT_EQ(fileMessages(path), messages(before)) << "what waited is written by the stop";

        store.append(entries[200]);
        store.removeAll();
        store.waitUntilWritten();
        // Empty although the file holds 200 lines: a stopped store no longer reads either. That is
        // why the file is read directly in this test.
        EXPECT_TRUE(store.recentEntries(10).isEmpty());
        store.loadRecent(10, [&](const QList<ActivityEntry>&) { loaded = true; });
        store.stop();
    }
    EXPECT_EQ(fileMessages(path), messages(before)) << "later entries and removals are dropped";
    EXPECT_FALSE(loaded) << "no load completes after the stop";
}

TEST_F(ActivityStoreTest, ReportsOnlyTheFirstFileErrorAndKeepsTrying)
{
    activitytest::CapturedSystemLog log;
    // A folder below a plain file can't be made, not even by root.
    writeFile(m_temporary.path() + QStringLiteral("/plain"), "x");
    ActivityStore store(m_temporary.path() + QStringLiteral("/plain/Logs"));
    store.append(makeEntry(QStringLiteral("One"), kStart));
    store.waitUntilWritten();
    store.append(makeEntry(QStringLiteral("Two"), kStart + 1));
    store.removeAll();
    store.waitUntilWritten();
    const QList<SystemLog::Message> messages = log.messages();
    // Two entries that can't be written and a removal still give a single message. The assertion
    // also guards the indexing below.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Activity log file: "))) << qPrintable(messages[0].text);
    EXPECT_GT(messages[0].text.size(), QStringLiteral("Activity log file: ").size());
    EXPECT_EQ(messages[0].subsystem, QStringLiteral("com.northwick.murmurcastle"));
    EXPECT_EQ(messages[0].category, QStringLiteral("app"));
    EXPECT_EQ(messages[0].priority, SystemLog::Priority::error);
}

TEST_F(ActivityStoreTest, AFullDiskLeavesTheFileAsItWasAndTheBatchIsWrittenLater)
{
    const QList<ActivityEntry> entries = numbered(5);
    const QByteArray whole = ActivityEntryCoding::encode(entries[0]) + '\n';
    const QByteArray cut = ActivityEntryCoding::encode(entries[1]).left(40);
    const struct {
        const char* name;
        std::optional<QByteArray> before;  // absent: no file yet
        QByteArray separator;              // what the store adds before its first line
    } cases[] = {
        {"the first batch creates the file", std::nullopt, {}},
        {"appending to a log", whole, {}},
        {"appending to a log cut mid-line", whole + cut, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temporary;
        const QString logs = temporary.path() + QStringLiteral("/Logs");
        if (c.before) {
            QDir().mkpath(logs);
            writeFile(logs + QStringLiteral("/activity.jsonl"), *c.before);
        }
        activitytest::CapturedSystemLog log;
        // Room for part of the line: the batch fails however the appends were grouped.
        FillingDisk disk(lineLength(entries[2]) - 20);
        ActivityStore store(logs, ActivityStore::kDefaultMaxFileSize, disk.write());
        store.append(entries[2]);
        store.waitUntilWritten();

        // For the first case this means that the file made by the failed attempt is gone again,
        // and for the third that the added line feed is taken back too.
        EXPECT_EQ(contentIfPresent(store.currentFilePath()), c.before) << "no part of a line is left";
        QStringList reports;
        for (const SystemLog::Message& message : log.messages())
            reports.append(message.text);
        EXPECT_EQ(reports,
                  QStringList{QStringLiteral("Activity log file: The file \u201C%1\u201D couldn\u2019t be written: "
                                             "No space left on device.")
                                  .arg(store.currentFilePath())})
            << "one report of the failure however often the batch is tried";

        disk.setRoom(FillingDisk::kUnlimited);
        appendAll(store, entries.mid(3, 2));
        store.waitUntilWritten();
        // The separator appears once, however many attempts failed, and entries[2] comes before
        // the two appended after the disk had room again.
        QByteArray expected = c.before.value_or(QByteArray()) + c.separator;
        for (const ActivityEntry& entry : entries.mid(2))
            expected += ActivityEntryCoding::encode(entry) + '\n';
        EXPECT_EQ(readFile(store.currentFilePath()), expected) << "the failed batch comes first, whole";
    }
}

// With no room from the start, unwritten entries pile up only to the limit of three lines, the
// oldest being dropped first. Of ten entries, 7, 8 and 9 are left; they fit one file exactly, so
// no previous file appears.
TEST_F(ActivityStoreTest, WhileTheDiskStaysFullOnlyTheNewestFileWorthWaits)
{
    const QList<ActivityEntry> entries = numbered(10);
    const qint64 length = lineLength(entries[0]);
    FillingDisk disk(0);
    ActivityStore store(folder(), 3 * length, disk.write());
    for (const ActivityEntry& entry : entries) {
        store.append(entry);
        store.waitUntilWritten();
    }
    disk.setRoom(FillingDisk::kUnlimited);
    // Nothing new is appended, so the wait itself has to try the waiting entries again.
    store.waitUntilWritten();
    EXPECT_FALSE(QFileInfo::exists(store.previousFilePath()));
    EXPECT_EQ(fileMessages(store.currentFilePath()), messages(entries.mid(7)));
}

TEST(ActivityStoreDefaults, LivesInTheStateLogsFolder)
{
    // The expected path is built from XDG_STATE_HOME, so the test counts on the environment
    // setting it.
    EXPECT_EQ(ActivityStore::defaultDirectory(), qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Parleyminder/Logs"));
    // 5 * 1024 * 1024 bytes, the limit for one file; with the previous file the log can take up to
    // twice that.
    EXPECT_EQ(ActivityStore::kDefaultMaxFileSize, 5242880);
}
