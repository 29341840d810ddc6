// The activity suite's runner and fixtures: what a section table prints and counts, the folder
// it leaves behind (none), the sample entries, and the unified-log section over journals that
// answer faithfully, wrongly or not at all.

#include "SelfTests/Activity/ActivityChecks.h"
#include "SelfTests/Activity/ActivityThreadsChecks.h"

#include "Core/Log.h"
#include "Support/CapturedSystemLog.h"
#include "Support/CapturedSelfTestOutput.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pm {
namespace {

// A check that leaves a file in the suite's folder, as a section's store does.
void writeInFolder(ActivityChecks& checks)
{
    // QFile doesn't create parent folders. The extra level also means that the suite has to remove
    // its folder recursively, not just delete files at the top.
    QDir().mkpath(checks.folder() + "/round-trip");
    QFile file(checks.folder() + "/round-trip/activity.jsonl");
    // A fatal assertion needs a function returning void and leaves only this helper; the section
    // that called it carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}\n");
}

// Each case runs a small table of sections and compares all the output after the header, so order
// counts as much as wording: a section's failures and notes come before its own result line.
TEST(ActivityChecks, PrintsFailuresBeforeTheirSectionCountsThemAndRemovesTheFolder)
{
    // Two failures in one section give two FAIL lines but one section line, and the summary counts
    // 2. In the last case the second section still runs and passes after the first has failed, and
    // the whole run is false all the same.
    const struct {
        QList<ActivityChecks::Section> sections;
        QStringList printed;  // after the header
        bool passes;
    } cases[] = {
        {{{"Two failures",
           [](ActivityChecks& checks) {
               writeInFolder(checks);
               checks.fail("a");
               checks.fail("b");
           }}},
         {"  FAIL a", "  FAIL b", "Two failures: FAILED", "Activity log checks: 2 failure(s)"},
         false},
        {{{"A note",
           [](ActivityChecks& checks) {
               writeInFolder(checks);
               checks.note("e.g. something");
           }},
          {"Nothing", [](ActivityChecks&) {}}},
         {"  e.g. something", "A note: passed", "Nothing: passed", "Activity log checks: all passed"},
         true},
        {{{"First", [](ActivityChecks& checks) { checks.fail("one"); }},
          {"Second", [](ActivityChecks& checks) { checks.note("fine"); }}},
         {"  FAIL one", "First: FAILED", "  fine", "Second: passed", "Activity log checks: 1 failure(s)"},
         false},
    };
    for (const auto& test : cases) {
        test::CapturedSelfTestOutput output;
        ActivityChecks checks(ActivityChecks::Journal::standard());
        // Taken before the run, because the header must name this very folder and the last check
        // needs its path once it has been removed.
        const QString folder = checks.folder();
        EXPECT_EQ(checks.run(test.sections), test.passes);
        // Stops the test if nothing was printed, since first() needs at least one line.
        ASSERT_FALSE(output.lines().isEmpty());
        EXPECT_EQ(output.lines().first(), "Activity log checks in " + folder);
        EXPECT_EQ(output.lines().mid(1), test.printed);
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    }
}

// The rows are out of order and spread out, so they test the dependence on the number alone: 0 and
// 4 share a level, as do 7 and 11.
TEST(ActivityChecks, SampleEntriesCycleThroughLevelsAndCategories)
{
    using Level = ActivityEntry::Level;
    using Category = ActivityEntry::Category;
    // The line break, the tab and the backslash are characters that a line-based JSON file has to
    // escape, so samples like this one exercise that in a round trip.
    const QString details7 = "/home/me/Documents/Parleyminder/meet 7.m4a\n\tline 2 \\ end";
    const struct {
        int number;
        Level level;
        Category category;
        std::optional<QString> details;
    } cases[] = {
        {0, Level::info, Category::app, std::nullopt},
        {7, Level::error, Category::detection, details7},
        {4, Level::info, Category::speakers, "/home/me/Documents/Parleyminder/meet 4.m4a\n\tline 2 \\ end"},
        {9, Level::success, Category::transcription, std::nullopt},
        {11, Level::error, Category::analysis, "/home/me/Documents/Parleyminder/meet 11.m4a\n\tline 2 \\ end"},
    };
    for (const auto& test : cases) {
        const ActivityEntry entry = ActivityChecks::sample(test.number);
        EXPECT_EQ(entry.level, test.level) << test.number;
        EXPECT_EQ(entry.category, test.category) << test.number;
        EXPECT_EQ(entry.details, test.details) << test.number;
        // The message carries quotes, an accented letter and a character outside the basic plane.
        // That last one takes two UTF-16 units in a QString, which is why it is built from UCS-4.
        EXPECT_EQ(entry.message, QString("Entry %1: \"2026-09-26 14.03 Google Meet\" saved, café ").arg(test.number)
                                     + QString::fromUcs4(U"\U0001F399"));
    }
    // Two samples with the same number are therefore never equal as whole entries; compare the
    // fields, or keep the entry.
    EXPECT_NE(ActivityChecks::sample(1).id, ActivityChecks::sample(1).id) << "every sample has a new id";
}

TEST(ActivityChecks, ChronologicalAllowsEqualDatesButNoStepBack)
{
    ActivityEntry earlier = ActivityChecks::sample(0);
    ActivityEntry later = ActivityChecks::sample(1);
    // Dates are set relative to the first entry, so the result doesn't depend on when the samples
    // were made. One millisecond is the smallest step a QDateTime holds.
    later.date = earlier.date.addMSecs(1);
    ActivityEntry same = ActivityChecks::sample(2);
    same.date = earlier.date;
    // With no entry or a single one there is no pair to compare, and the order holds.
    EXPECT_TRUE(ActivityChecks::isChronological({}));
    EXPECT_TRUE(ActivityChecks::isChronological({later}));
    EXPECT_TRUE(ActivityChecks::isChronological({earlier, same, later}));
    EXPECT_FALSE(ActivityChecks::isChronological({later, earlier}));
    // The pair in the middle is in order; the step back of 1 ms comes at the end, so checking the
    // first pair alone would miss it.
    EXPECT_FALSE(ActivityChecks::isChronological({earlier, later, same}));
}

// A journal made of what the program sent to the system log, changed as the case says.
ActivityChecks::Journal journalOf(const test::CapturedSystemLog& log,
                                  std::function<void(QList<SystemJournal::Entry>&)> change)
{
    // A Journal is a pair of functions: whether the journal is there, and how to read it. The log
    // is held by reference and must outlive the journal, while the change is copied into it.
    return {[] { return true; },
            [&log, change](const QString& subsystem, const QDateTime&,
                           const std::function<bool(const QList<SystemJournal::Entry>&)>&) {
                // Built anew at each read, so it holds what has been sent up to that moment. The
                // start time and the callback are ignored, and the answer comes at once.
                QList<SystemJournal::Entry> entries;
                for (const SystemLog::Message& message : log.messages()) {
                    if (message.subsystem == subsystem)
                        entries.append({message.category, message.priority == SystemLog::Priority::error ? 3 : 5,
                                        message.text});
                }
                // Runs after the filter, so a case alters just the entries of the subsystem asked
                // for. The cases that call first() rely on there being one.
                change(entries);
                return entries;
            }};
}

TEST(ActivityChecks, TheUnifiedLogSectionJudgesWhatTheJournalHolds)
{
    // Each altered case spoils one property of the single expected entry: its presence, its count,
    // its priority, its category or the end of its message. A section that skipped one of these
    // comparisons would let that case through.
    const struct {
        const char* name;
        std::function<void(QList<SystemJournal::Entry>&)> change;
        QString failure;  // empty: passes
    } cases[] = {
        {"faithful", [](QList<SystemJournal::Entry>&) {}, {}},
        {"lost", [](QList<SystemJournal::Entry>& entries) { entries.clear(); },
         "  FAIL 0 entries in the unified log, expected 1 (a quiet log's isn't)"},
        {"doubled", [](QList<SystemJournal::Entry>& entries) { entries += entries; },
         "  FAIL 2 entries in the unified log, expected 1 (a quiet log's isn't)"},
        {"default priority", [](QList<SystemJournal::Entry>& entries) { entries.first().priority = 5; },
         "  FAIL unified log level 5 for a warning"},
        {"other category", [](QList<SystemJournal::Entry>& entries) { entries.first().category = "app"; },
         "  FAIL unified log category app"},
        {"details lost", [](QList<SystemJournal::Entry>& entries) { entries.first().message.chop(8); },
         "  FAIL unified log message Self-test "},
    };
    for (const auto& test : cases) {
        test::CapturedSystemLog log;
        test::CapturedSelfTestOutput output;
        // The log is declared first and so destroyed last, which the reference inside the journal
        // needs.
        ActivityChecks checks(journalOf(log, test.change));
        ActivityThreadsChecks(checks).checkUnifiedLog();
        const QStringList failures = output.lines().filter("FAIL");
        if (test.failure.isEmpty()) {
            EXPECT_EQ(checks.failures(), 0) << test.name << " " << output.lines().join('\n').toStdString();
        } else {
            // Exactly one failure: a wrong entry must not set off further complaints. It also
            // guards the first() below.
            ASSERT_EQ(failures.size(), 1) << test.name << " " << output.lines().join('\n').toStdString();
            // Compared by its beginning, as the line may go on with text that the table doesn't
            // give, such as the rest of the shortened message.
            EXPECT_TRUE(failures.first().startsWith(test.failure)) << test.name << " " << failures.first().toStdString();
        }
        const QList<SystemLog::Message> sent = log.messages();
        // The changes touch only the copy handed to the reader, so the captured log holds one
        // message even in the lost and doubled cases.
        ASSERT_EQ(sent.size(), 1) << test.name << ": only the mirroring log's entry reaches the system log";
        EXPECT_EQ(sent.first().subsystem, Log::kSubsystem);
    }
}

TEST(ActivityChecks, TheUnifiedLogSectionNotesAMissingJournalAndReportsAFailedRead)
{
    {
        test::CapturedSelfTestOutput output;
        // The read function is empty, and calling an empty std::function throws. The expected
        // single note therefore also shows that no read was tried.
        ActivityChecks checks({[] { return false; }, {}});
        ActivityThreadsChecks(checks).checkUnifiedLog();
        // A machine without a journal is no failure: the section leaves a note and the count stays
        // at 0.
        EXPECT_EQ(checks.failures(), 0);
        EXPECT_EQ(output.lines(), QStringList{"  the system journal isn't running here: not checked"});
    }
    test::CapturedSelfTestOutput output;
    ActivityChecks checks({[] { return true; },
                           [](const QString&, const QDateTime&, const auto&) -> QList<SystemJournal::Entry> {
                               // The error is caught by the section and becomes one counted
                               // failure with its text after a fixed prefix, unlike the absent
                               // journal above.
                               throw SystemJournal::ReadError("opening the journal: Permission denied");
                           }});
    ActivityThreadsChecks(checks).checkUnifiedLog();
    EXPECT_EQ(checks.failures(), 1);
    EXPECT_EQ(output.lines(), QStringList{"  FAIL reading the unified log: opening the journal: Permission denied"});
}

} // namespace
} // namespace pm
