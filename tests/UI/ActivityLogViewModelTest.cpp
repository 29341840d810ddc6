/*
 * Checks the activity log's view model without any window. Entries are recorded into a log, the
 * model filters them and groups them into days, and the tests read back its lists, its copied text
 * and the signals it emitted. Selection and expansion are sets of entry ids, so a test keeps the
 * entries it wants to refer to later. Most tests use a log without files. The clear test runs on a
 * real store in a temporary folder, where loading and writing have to be waited for.
 */
#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "Support/Messages.h"
#include "Support/SpinUntil.h"
#include "Support/TimeZoneScope.h"
#include "UI/ActivityLogViewModel.h"
#include "UI/Pasteboard.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using test::spinUntil;
using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

namespace {

// Milliseconds since the epoch, 2026-09-21 14:13:20 UTC. Entry times are offsets from this fixed
// moment, so day grouping doesn't depend on when the tests run.
constexpr qint64 kStart = 1790000000000;

// The offset is in milliseconds and may be negative. The id is new on each call, so two calls with
// equal arguments still give different entries.
ActivityEntry entryAt(const QString& message, qint64 offset, Level level = Level::info,
                    Category category = Category::app, std::optional<QString> details = std::nullopt)
{
    return ActivityEntry{QUuid::createUuid(), QDateTime::fromMSecsSinceEpoch(kStart + offset, Qt::UTC), level,
                         category, message, std::move(details)};
}

QStringList messages(const QList<ActivityEntry>& entries)
{
    return test::messagesOf(entries);
}

// Reads the shared pasteboard, which keeps its text until something else is copied, also from one
// test to the next.
QString copied()
{
    return QString::fromUtf8(Pasteboard::general().data(QString(Pasteboard::kPlainText)));
}

// A log without files, holding the given entries.
struct MemoryLog {
    // Recording happens here, before a test builds its model, so the model meets these entries as
    // existing content and not as arrivals.
    explicit MemoryLog(const QList<ActivityEntry>& entries = {})
    {
        for (const ActivityEntry& recorded : entries)
            log.record(recorded);
    }
    ActivityLog log{nullptr, 100, 100, false};
};

} // namespace

TEST(ActivityLogViewModel, ANewModelShowsTheLogAsItIsAndTellsAnEmptyLogFromAHidingFilter)
{
    MemoryLog empty;
    const ActivityLogViewModel nothing(empty.log);
    EXPECT_TRUE(nothing.isLogEmpty());
    EXPECT_TRUE(nothing.visibleEntries().isEmpty());
    EXPECT_TRUE(nothing.days().isEmpty());

    MemoryLog some({entryAt("Zoom call started", 0, Level::info, Category::detection),
                    entryAt("Settings changed", 1, Level::info, Category::app)});
    ActivityLogViewModel model(some.log);
    EXPECT_FALSE(model.isLogEmpty());
    EXPECT_EQ(messages(model.visibleEntries()), QStringList({"Zoom call started", "Settings changed"}));
    // The words match one entry each, "zoom" the first and "settings" the second. Nothing is shown
    // because one entry has to contain both.
    model.setFilter({"zoom settings", std::nullopt, Level::info});
    EXPECT_TRUE(model.visibleEntries().isEmpty());
    EXPECT_TRUE(model.days().isEmpty());
    EXPECT_FALSE(model.isLogEmpty());
    model.setFilter({});
    EXPECT_EQ(model.visibleEntries().size(), 2);
    EXPECT_EQ(model.days().size(), 1);
}

TEST(ActivityLogViewModel, AnUnchangedResultPublishesNothing)
{
    MemoryLog some({entryAt("Recording started", 0, Level::info, Category::recording)});
    ActivityLogViewModel model(some.log);
    // Created after the model, so the spy counts only what the filter changes below publish.
    QSignalSpy changes(&model, &ActivityLogViewModel::visibleEntriesChanged);
    for (const char* typed : {"r", "re", "rec", "reco"})
        model.setFilter({typed, std::nullopt, Level::info});
    // The four prefixes all match "Recording started", so the list stays the same single entry.
    // Typing "recx" then empties it, which is the one change.
    EXPECT_EQ(changes.count(), 0);
    model.setFilter({"recx", std::nullopt, Level::info});
    EXPECT_EQ(changes.count(), 1);
}

TEST(ActivityLogViewModel, CopiesTheSelectedShownEntriesInListOrderElseAllShown)
{
    // The copied text shows local time. Berlin is an hour ahead of UTC in early March, so
    // 09:15:02Z has to read 10:15:02.
    const test::TimeZoneScope berlin("Europe/Berlin");
    // Negative, since March lies before kStart. entryAt adds kStart back, which lands on the exact
    // second.
    const qint64 at = QDateTime::fromString("2026-03-04T09:15:02Z", Qt::ISODate).toMSecsSinceEpoch() - kStart;
    const QList<ActivityEntry> entries{
        entryAt("Recording failed", at, Level::error, Category::recording, QString("first\nsecond")),
        entryAt("Recording saved", at + 1000, Level::info, Category::recording),
        entryAt("Call detected", at + 2000, Level::info, Category::detection),
    };
    MemoryLog some(entries);
    ActivityLogViewModel model(some.log);
    EXPECT_EQ(model.copyHelp(), "Copy the 3 entries shown as text");
    model.copy();
    EXPECT_EQ(copied(), "2026-03-04 10:15:02  Error    Recording      Recording failed\n"
                        "    first\n"
                        "    second\n"
                        "2026-03-04 10:15:03  Info     Recording      Recording saved\n"
                        "2026-03-04 10:15:04  Info     Detection      Call detected");

    // The ids are a set and carry no order, so the order of the copied lines has to come from the
    // list.
    model.setSelection({entries[2].id, entries[0].id});
    EXPECT_EQ(model.copyHelp(), "Copy the 2 entries selected as text");
    model.copy();
    EXPECT_TRUE(copied().startsWith("2026-03-04 10:15:02  Error"));
    EXPECT_TRUE(copied().endsWith("Call detected"));
    // The first entry takes three lines with its details and the last takes one: four lines, three
    // breaks.
    EXPECT_EQ(copied().count('\n'), 3);

    // The detection entry is hidden: it is neither copied nor counted.
    model.setFilter({{}, Category::recording, Level::info});
    EXPECT_EQ(model.copyHelp(), "Copy the 1 entry selected as text");
    model.copy();
    EXPECT_FALSE(copied().contains("Call detected"));
    ASSERT_EQ(model.pasteboardItems().size(), 1);
    EXPECT_EQ(QString::fromUtf8(model.pasteboardItems().first().data(QString(Pasteboard::kPlainText))), copied());

    // The text of the last successful copy, to be compared after two copies that have nothing to
    // put on the pasteboard: one with no entry shown, one naming an entry the filter hides.
    const QString before = copied();
    model.setSelection({});
    model.setFilter({"nothing like it", std::nullopt, Level::info});
    EXPECT_EQ(model.copyHelp(), "Copy the 0 entries shown as text");
    EXPECT_TRUE(model.pasteboardItems().isEmpty());
    model.copy();
    model.copy({entries[0].id});
    EXPECT_EQ(copied(), before) << "copying nothing leaves the pasteboard as it was";
    model.setFilter({"saved", std::nullopt, Level::info});
    EXPECT_EQ(model.copyHelp(), "Copy the 1 entry shown as text");
}

TEST(ActivityLogViewModel, TogglingASetExpandsItWholeUnlessAllOfItIsExpanded)
{
    // Three kinds of details: a text, none, and a null string inside a filled optional. The third
    // counts as having details, because the optional is what is tested.
    const QList<ActivityEntry> entries{
        entryAt("With details", 0, Level::info, Category::app, QString("more")),
        entryAt("Without", 1),
        entryAt("Empty details", 2, Level::info, Category::app, QString()),
    };
    MemoryLog some(entries);
    ActivityLogViewModel model(some.log);
    EXPECT_FALSE(model.hasDetails({entries[1].id}));
    // One entry with details is enough for the whole set.
    EXPECT_TRUE(model.hasDetails({entries[1].id, entries[2].id}));
    EXPECT_TRUE(model.hasDetails({entries[0].id}));
    model.toggleDetails({entries[0].id});
    // Only the first of the two is expanded here, so the toggle expands both. The next toggle
    // finds both expanded and collapses them.
    model.toggleDetails({entries[0].id, entries[1].id});
    EXPECT_EQ(model.expandedIDs(), (QSet<QUuid>{entries[0].id, entries[1].id}));
    model.toggleDetails({entries[0].id, entries[1].id});
    EXPECT_TRUE(model.expandedIDs().isEmpty());
}

TEST(ActivityLogViewModel, FollowsNewEntriesOnlyWhileTheLastShownRowIsInView)
{
    MemoryLog some;
    ActivityLogViewModel model(some.log);
    QSignalSpy scrolls(&model, &ActivityLogViewModel::scrollRequested);
    const ActivityEntry first = entryAt("First", 0);
    some.log.record(first);
    ASSERT_EQ(scrolls.count(), 1) << "the very first entry is always followed";
    // takeFirst also empties the spy, so the next count covers only the next arrival.
    EXPECT_EQ(scrolls.takeFirst().first().toUuid(), first.id);

    model.setRowsOnScreen({first.id});
    const ActivityEntry second = entryAt("Second", 1);
    some.log.record(second);
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls.takeFirst().first().toUuid(), second.id);

    // "Second" is now the last row but isn't reported as on screen, so the arrival of "Third" must
    // not ask for a scroll.
    model.setRowsOnScreen({first.id});
    some.log.record(entryAt("Third", 2));
    EXPECT_EQ(scrolls.count(), 0) << "scrolled up, nothing moves";
}

TEST(ActivityLogViewModel, ClearingEmptiesTheLogItsFilesAndTheSelectionAndKeepsHistoryAway)
{
    QTemporaryDir folder;
    const QString logs = folder.path() + "/Logs";
    {
        // The inner scope ends this store before another one opens the same folder. With 200 as
        // its limit the eight entries spread over a current and a previous file, which the
        // assertions below require.
        ActivityStore writer(logs, 200);
        for (int i = 0; i < 8; ++i)
            writer.append(entryAt(QString("Earlier launch %1").arg(i), i));
        writer.waitUntilWritten();
    }
    auto store = std::make_shared<ActivityStore>(logs);
    ASSERT_TRUE(QFileInfo::exists(store->currentFilePath()));
    ASSERT_TRUE(QFileInfo::exists(store->previousFilePath()));
    ActivityLog log(store, 100, 100, false);
    ActivityLogViewModel model(log);
    // Cleared before the history of earlier launches has arrived.
    model.clear();
    // The check below means something only once the history has loaded: entries from before the
    // clear could otherwise still turn up after it.
    ASSERT_TRUE(spinUntil([&] { return log.hasLoadedHistory(); }));
    const ActivityEntry later = entryAt("After the clear", 100);
    log.record(later);
    // Entries reach the files later than the log, so the files are looked at only after the
    // writing is done.
    log.waitUntilWritten();
    EXPECT_EQ(messages(model.visibleEntries()), QStringList{"After the clear"});
    EXPECT_FALSE(QFileInfo::exists(store->previousFilePath()));
    EXPECT_EQ(messages(store->recentEntries(10)), QStringList{"After the clear"});

    model.setSelection({later.id});
    model.toggleDetails({later.id});
    model.clear();
    EXPECT_TRUE(model.isLogEmpty());
    EXPECT_TRUE(model.visibleEntries().isEmpty());
    EXPECT_TRUE(model.days().isEmpty());
    EXPECT_TRUE(model.selection().isEmpty());
    EXPECT_TRUE(model.expandedIDs().isEmpty());
    log.waitUntilWritten();
    EXPECT_FALSE(QFileInfo::exists(store->currentFilePath()));
}

// Arrivals are filtered on their own and the oldest shown entries leave as the log drops them:
// whatever comes, the model shows what filtering and grouping the whole log would show.
TEST(ActivityLogViewModel, FollowingArrivalsShowsWhatTheWholeLogFilteredWouldShow)
{
    const test::TimeZoneScope zone("Europe/Berlin");
    const ActivityFilter filters[] = {{}, {"alpha", std::nullopt, Level::info},
                                      {{}, Category::recording, Level::warning}};
    for (const ActivityFilter& filter : filters) {
        SCOPED_TRACE(filter.searchText.toStdString());
        // A filter sees 155 arrivals in 40 rounds, far more than 60, so the oldest entries leave
        // during most of the run.
        ActivityLog log{nullptr, 60, 60, false};
        ActivityLogViewModel model(log);
        model.setFilter(filter);
        qint64 offset = 0;
        for (int round = 0; round < 40; ++round) {
            for (int i = 0; i <= round % 7; ++i) {
                // Days turn every few entries, so sections leave and arrive too.
                offset += (round * 7 + i) % 5 == 0 ? 9 * 3600 * 1000 : 60 * 1000;
                // The cycles of level, category and text differ, so the filters pick different
                // entries: "alpha" takes i = 0 and 4, recording warnings take i = 0 and 6.
                const Level level = i % 3 == 0 ? Level::warning : Level::info;
                const Category category = i % 2 == 0 ? Category::recording : Category::app;
                log.record(entryAt(i % 4 == 0 ? "alpha beta" : "gamma", offset, level, category));
            }
            // A new index in each round keeps the expected result independent of anything the
            // model has kept from earlier rounds.
            ActivitySearchIndex index;
            const QList<ActivityEntry> expected = filter.apply(log.entries(), index);
            ASSERT_EQ(model.visibleEntries(), expected) << round;
            ASSERT_EQ(model.days(), ActivityDay::group(expected)) << round;
        }
    }
}
