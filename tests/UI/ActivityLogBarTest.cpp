/*
 * Checks the values the log's bar shows, computed from a view model without building a widget.
 * Each case fills a fresh log, puts a model on it, sets the filter and then the selection, and
 * compares the whole set of values at once. The table covers an empty log, filters that hide some
 * or all entries, a selection, and a log with a store behind it.
 */
#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "UI/ActivityLogBar.h"
#include "UI/ActivityLogViewModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

namespace {

// Entries differ in message, level and category, which is all the filters here look at; the time
// is fixed.
ActivityEntry barEntry(const QString& message, Level level, Category category)
{
    return ActivityEntry{QUuid::createUuid(), QDateTime::fromMSecsSinceEpoch(1790000000000, Qt::UTC), level,
                         category, message, std::nullopt};
}

} // namespace

TEST(ActivityLogBar, ValuesFollowTheFilterTheShownEntriesTheSelectionAndTheStore)
{
    const QList<ActivityEntry> logged = {barEntry("Recording started", Level::info, Category::recording),
                                         barEntry("Microphone lost", Level::warning, Category::recording),
                                         barEntry("Zoom.m4a transcribed", Level::success, Category::transcription)};
    struct Case {
        const char* name;
        int entries;   // the first n of `logged`
        ActivityFilter filter;
        int selected;   // the first n shown entries
        bool stored;
        ActivityLogBar::Values expected;
    };
    // The level is a lower bound: recording with warning keeps only "Microphone lost" of the
    // three, so the text says 1 entry. With a selection the text counts the selected entries
    // instead of the shown ones. The flag before that text follows the shown entries, while the
    // last one stays true when a search hides them all, because the log itself isn't empty.
    const QList<Case> cases = {
        {"an empty log without files", 0, {}, 0, false,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", false, "Copy the 0 entries shown as text",
          false, false}},
        {"an empty log with files", 0, {}, 0, true,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", false, "Copy the 0 entries shown as text",
          true, false}},
        {"one entry shown", 1, {}, 0, false,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", true, "Copy the 1 entry shown as text",
          false, true}},
        {"a category and a level", 3, {{}, Category::recording, Level::warning}, 0, false,
         {"", Category::recording, "Recording", Level::warning, "Warnings and Errors", true,
          "Copy the 1 entry shown as text", false, true}},
        {"a search hiding everything still clears", 3, {"nothing", std::nullopt, Level::info}, 0, false,
         {"nothing", std::nullopt, "All Categories", Level::info, "All Entries", false,
          "Copy the 0 entries shown as text", false, true}},
        {"two selected of three", 3, {}, 2, false,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", true, "Copy the 2 entries selected as text",
          false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The folder is declared before the log, so it is removed only after the log is gone. A
        // null store stands for a log without files.
        ActivityLog log(c.stored ? std::make_shared<ActivityStore>(folder.path()) : nullptr, 100, 100, false);
        for (int i = 0; i < c.entries; ++i)
            log.record(logged[i]);
        ActivityLogViewModel model(log);
        // Must come before the selection, whose ids are taken from the entries the filter lets
        // through.
        model.setFilter(c.filter);
        QSet<QUuid> selection;
        for (int i = 0; i < c.selected; ++i)
            selection.insert(model.visibleEntries()[i].id);
        model.setSelection(selection);
        // One comparison covers all the values; the trace above names the failing case.
        EXPECT_EQ(ActivityLogBar::values(model), c.expected);
    }
}
