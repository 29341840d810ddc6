/*
 * Drives the activity store and its log through real files: dates, one JSON line per entry,
 * rotation into a previous file, reading back, damaged lines, capacity and a clock set back. Most
 * checks record through a log, call waitUntilWritten() so that the file is complete, then open a
 * second store or log on the same subfolder and compare what it reads. Subfolders outlive their
 * section: the recent-entries check reads what the rotation check left, and the capacity check
 * reads the "large" folder of the recent-entries check, so those three must run in that order.
 * Failures are counted through fail() and don't stop a section.
 */
#include "SelfTests/Activity/ActivityStoreChecks.h"

#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "Foundation/ISODate.h"
#include "Foundation/QuotedText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cmath>

namespace pm {

namespace {

// More than the 300 entries the rotation section records, so asking for this many reads everything
// its files hold.
constexpr int kAll = 10000;

// The count may exceed the list: for 60 entries and a count of 110 the start is clamped from -50
// to 0, and the whole list comes back.
QList<ActivityEntry> last(const QList<ActivityEntry>& entries, qsizetype count)
{
    return entries.mid(std::max<qsizetype>(0, entries.size() - count));
}

void recordAll(ActivityLog& log, const QList<ActivityEntry>& entries)
{
    for (const ActivityEntry& entry : entries)
        log.record(entry);
}

QString sizeList(const QList<qint64>& sizes)
{
    QStringList texts;
    for (qint64 size : sizes)
        texts.append(QString::number(size));
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

void ActivityStoreChecks::checkFileDates()
{
    // Random dates rather than fixed ones, because a rounding error in the milliseconds would show
    // up for some values and not for others.
    constexpr int kDates = 10000;
    constexpr double kFirst = 1.6e9;
    constexpr double kLast = 2.1e9;
    int changed = 0;
    for (int round = 0; round < kDates; ++round) {
        const double seconds = kFirst + QRandomGenerator::system()->generateDouble() * (kLast - kFirst);
        // Rounded to whole milliseconds first, the finest step QDateTime holds, so that the
        // comparison below can ask for exact equality.
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
        const std::optional<QDateTime> read = ISODate::parse(ISODate::write(date));
        if (!read || *read != date)
            ++changed;
    }
    if (changed > 0)
        fail(QStringLiteral("%1 of 10,000 dates changed when written and read back").arg(changed));
    // Both texts name the same instant, 14:03 at +02:00 being 12:03 UTC. The test for an empty
    // result comes first because two failed parses would compare equal and pass.
    const std::optional<QDateTime> utc = ISODate::parse(QStringLiteral("2026-09-26T12:03:12.345Z"));
    if (!utc || utc != ISODate::parse(QStringLiteral("2026-09-26T14:03:12.345+02:00")))
        fail(QStringLiteral("time zone offsets"));
    if (!ISODate::parse(QStringLiteral("2026-09-26T14:03:12+02:00")))
        fail(QStringLiteral("a date without milliseconds"));
    if (ISODate::parse(QStringLiteral("yesterday")))
        fail(QStringLiteral("an invalid date was accepted"));
    note(QStringLiteral("e.g. ") + ISODate::write(QDateTime::currentDateTimeUtc()));
}

void ActivityStoreChecks::checkRoundTrip()
{
    // The subfolder is used by no other section here, so any entry found now would be one the log
    // made up.
    std::unique_ptr<ActivityLog> log = loadedLog(store(QStringLiteral("round-trip")), kCapacity, kHistoryLimit);
    if (!log->entries().isEmpty())
        fail(QStringLiteral("a new log has %1 entries").arg(log->entries().size()));
    const QList<ActivityEntry> added = samples(0, 39);
    recordAll(*log, added);
    // Compares ids and so order and number; the full contents are compared further down, once they
    // have been through the file.
    if (ids(log->entries()) != ids(added))
        fail(QStringLiteral("entries in memory differ from the ones added"));
    // Recording doesn't promise that the file is up to date; without this wait the line count
    // below could be taken too early.
    log->waitUntilWritten();
    const QStringList written = lines(log->store()->currentFilePath());
    if (written.size() != 40)
        fail(QStringLiteral("%1 lines in the file for 40 entries").arg(written.size()));
    const auto everyLine = [&written](const std::function<bool(const QString&)>& holds) {
        // Holds for an empty list too, so an empty file is reported by the line count above and
        // not by the checks that use this.
        return std::all_of(written.begin(), written.end(), holds);
    };
    if (!everyLine([](const QString& line) {
            return line.startsWith(QLatin1String(R"({"category":")")) && line.endsWith(QLatin1Char('}'));
        }))
        fail(QStringLiteral("lines aren't JSON objects with sorted keys"));
    if (!everyLine([](const QString& line) { return line.contains(QLatin1String(R"("date":"20)")); }))
        fail(QStringLiteral("dates aren't ISO 8601 text"));
    // JSON allows a slash to be written as "\/". Some samples have details with a slash, and at
    // least one line must show it plain.
    if (written.filter(QLatin1String(R"("details":"/home/)")).isEmpty())
        fail(QStringLiteral("slashes are escaped"));
    // A second store and log on the same folder share no memory with the first, so equality here
    // covers every field that the entries' comparison looks at, after writing and parsing.
    std::unique_ptr<ActivityLog> again = loadedLog(store(QStringLiteral("round-trip")), kCapacity, kHistoryLimit);
    if (again->entries() != log->entries())
        fail(QStringLiteral("entries read back differ from the ones written (%1 read)").arg(again->entries().size()));
    note(QStringLiteral("e.g. ") + written.value(0));
}

void ActivityStoreChecks::checkRotation()
{
    // Small enough that 300 samples overflow the current file and entries have to be dropped.
    constexpr qint64 kLimit = 4096;
    std::unique_ptr<ActivityLog> log = loadedLog(store(QStringLiteral("rotation"), kLimit), kCapacity, kHistoryLimit);
    for (int i = 0; i < 300; ++i) {
        log->record(sample(i));
        // Waits after entries 0, 50, 100, 150, 200 and 250, so the writing is spread over several
        // rounds and rotation is met both within a round and between rounds.
        if (i % 50 == 0)
            log->waitUntilWritten();
    }
    log->waitUntilWritten();
    const ActivityStore& files = *log->store();
    // Hidden and system files are listed as well, so a leftover temporary file would fail the
    // check. The comparison is ordered: it relies on the previous file's name sorting before the
    // current one's.
    const QStringList names =
        QDir(files.directory())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    if (names != QStringList{QString(ActivityStore::kPreviousFileName), QString(ActivityStore::kCurrentFileName)}) {
        QStringList quoted;
        for (const QString& name : names)
            quoted.append(QuotedText::straight(name));
        fail(QStringLiteral("files after rotating: [%1]").arg(quoted.join(QStringLiteral(", "))));
    }
    const QList<qint64> sizes = {size(files.previousFilePath()), size(files.currentFilePath())};
    // size() gives 0 for a missing file, so the lower bound catches a missing file as well as an
    // empty one.
    if (std::any_of(sizes.begin(), sizes.end(), [](qint64 size) { return size < 1 || size > kLimit; }))
        fail(QStringLiteral("file sizes %1 with a 4,096-byte limit").arg(sizeList(sizes)));
    const QList<ActivityEntry> read = log->store()->recentEntries(kAll);
    // Each line must yield one entry, so an entry cut in two by a rotation would make the totals
    // differ.
    const qsizetype total = lines(files.previousFilePath()).size() + lines(files.currentFilePath()).size();
    // 300 entries read would mean that nothing was dropped, and fewer than 2 that the two files
    // can't both hold one.
    if (read.size() != total || read.size() < 2 || read.size() > 299)
        fail(QStringLiteral("%1 entries read from %2 lines").arg(read.size()).arg(total));
    // The log still has all 300 in memory, as its capacity is 5,000, and serves as the reference
    // for which entries are the newest.
    if (last(log->entries(), read.size()) != read)
        fail(QStringLiteral("the two files don't hold the most recent entries in order"));
    note(QStringLiteral("300 entries with a 4 KB limit: the last %1 kept, files of %2 bytes")
             .arg(read.size())
             .arg(sizeList(sizes)));
}

void ActivityStoreChecks::checkRecentEntries()
{
    // Opens the two files that the rotation section left. Nothing is recorded here, so the larger
    // default size limit changes nothing.
    const std::shared_ptr<ActivityStore> rotated = store(QStringLiteral("rotation"));
    const QList<ActivityEntry> all = rotated->recentEntries(kAll);
    const qsizetype current = lines(rotated->currentFilePath()).size();
    // The counts sit around the border between the files: exactly the current file, then three
    // more, which have to come from the previous one, then everything, then 50 more than exist,
    // which must give everything and not fail.
    for (qsizetype n : {qsizetype(1), qsizetype(10), current, current + 3, all.size(), all.size() + 50}) {
        const QList<ActivityEntry> read = rotated->recentEntries(int(n));
        if (read != last(all, n))
            fail(QStringLiteral("the %1 most recent entries: %2 read").arg(n).arg(read.size()));
    }
    std::unique_ptr<ActivityLog> ten = loadedLog(store(QStringLiteral("rotation")), kCapacity, 10);
    if (ten->entries() != last(all, 10))
        fail(QStringLiteral("a log reading 10 entries back got %1").arg(ten->entries().size()));

    std::unique_ptr<ActivityLog> large = loadedLog(store(QStringLiteral("large")), kCapacity, kHistoryLimit);
    recordAll(*large, samples(0, 2999));
    large->waitUntilWritten();
    // The time covers opening a new store and reading, not the comparison. It is only printed, so
    // a slow machine doesn't fail the check.
    QElapsedTimer timer;
    timer.start();
    const std::shared_ptr<ActivityStore> reread = store(QStringLiteral("large"));
    const QList<ActivityEntry> read = reread->recentEntries(1000);
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    if (read != last(large->entries(), 1000))
        fail(QStringLiteral("the last 1,000 of 3,000 entries: %1 read").arg(read.size()));
    // The history limit is 1,000 as well, so the log must end up with the very entries that the
    // store returned directly.
    std::unique_ptr<ActivityLog> loaded = loadedLog(store(QStringLiteral("large")), kCapacity, kHistoryLimit);
    if (loaded->entries() != read)
        fail(QStringLiteral("a new log didn't load the last 1,000 entries"));
    note(QStringLiteral("reading the last 1,000 of 3,000 entries (%1 KB): %2 ms")
             .arg(size(reread->currentFilePath()) / 1024)
             .arg(milliseconds, 0, 'f', 1));
}

void ActivityStoreChecks::checkDamagedLines()
{
    std::unique_ptr<ActivityLog> log = loadedLog(store(QStringLiteral("damaged")), kCapacity, kHistoryLimit);
    recordAll(*log, samples(0, 4));
    log->waitUntilWritten();
    const QList<ActivityEntry> written = log->entries();
    const QString path = log->store()->currentFilePath();
    QFile file(path);
    // Adds one complete line that isn't JSON and then half an object without a line break, as a
    // write cut short would leave it. If the file can't be opened, the line count below reports
    // it: 6 instead of 8.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(R"(not json
{"category":"app","da)");
    file.close();
    std::unique_ptr<ActivityLog> log2 = loadedLog(store(QStringLiteral("damaged")), kCapacity, kHistoryLimit);
    if (log2->entries() != written)
        fail(QStringLiteral("damaged lines weren't skipped: %1 entries read").arg(log2->entries().size()));
    log2->record(sample(5));
    log2->waitUntilWritten();
    // 5 entries, the text line, the half line and the new entry make 8. Had the new entry been
    // joined to the half line, there would be 7 and the entry would be lost with it.
    const qsizetype count = lines(path).size();
    if (count != 8)
        fail(QStringLiteral("%1 lines: the entry after half a line should start its own line").arg(count));
    if (store(QStringLiteral("damaged"))->recentEntries(100) != log2->entries())
        fail(QStringLiteral("the entry written after half a line wasn't read back"));
}

void ActivityStoreChecks::checkCapacity()
{
    // Without a store the limit is tested on memory alone. Of samples 0 to 249, numbers 150 to 249
    // must remain.
    std::unique_ptr<ActivityLog> small = quietLog(nullptr, 100, kHistoryLimit);
    const QList<ActivityEntry> added = samples(0, 249);
    recordAll(*small, added);
    if (ids(small->entries()) != ids(last(added, 100)))
        fail(QStringLiteral("%1 entries kept, expected the last 100").arg(small->entries().size()));
    // Three limits meet here: 3,000 entries in the file, 1,000 allowed as history and room for 50.
    // The smallest has to win.
    std::unique_ptr<ActivityLog> fifty = loadedLog(store(QStringLiteral("large")), 50, kHistoryLimit);
    if (fifty->entries().size() != 50)
        fail(QStringLiteral("%1 entries read back into a log of 50").arg(fifty->entries().size()));
}

// Writes a history dated an hour ahead, as if the clock had been set back since, and then starts a
// new log on it. The checks at the end only hold together if the log lowers the history's dates in
// memory: the history must come first, dates must not decrease, and the newest entry must be dated
// about now.
void ActivityStoreChecks::checkClockSetBack()
{
    std::unique_ptr<ActivityLog> log = loadedLog(store(QStringLiteral("clock")), kCapacity, kHistoryLimit);
    const QDateTime future = QDateTime::currentDateTimeUtc().addSecs(3600);
    QList<ActivityEntry> history = samples(0, 4);
    for (int i = 0; i < history.size(); ++i)
        history[i].date = future.addSecs(i);
    recordAll(*log, history);
    log->waitUntilWritten();

    // quietLog() doesn't wait for the history, unlike loadedLog(), so the first entry can be
    // recorded while the reading is still under way.
    std::unique_ptr<ActivityLog> log2 = quietLog(store(QStringLiteral("clock")), kCapacity, kHistoryLimit);
    const ActivityEntry first = sample(10);
    log2->record(first);
    if (!waitFor([&log2] { return log2->hasLoadedHistory(); }))
        fail(QStringLiteral("the history wasn't read"));
    const ActivityEntry second = sample(11);
    log2->record(second);
    // Only ids are compared, since the history's dates are expected to differ from the ones
    // written.
    if (ids(log2->entries()) != ids(history) + QList<QUuid>{first.id, second.id})
        fail(QStringLiteral("the history isn't before this launch's entries"));
    if (!isChronological(log2->entries()))
        fail(QStringLiteral("dates decrease once the history is in"));
    if (log2->entries().isEmpty()
        || std::abs(log2->entries().last().date.msecsTo(QDateTime::currentDateTimeUtc())) >= 60 * 1000)
        fail(QStringLiteral("new entries are dated from the history's future"));
}

} // namespace pm
