/*
 * Covers the way from the log's entries to what a user searches, copies and reads by day. A filter
 * cuts its search text into terms and takes the entries that meet its category, its lowest level
 * and every term; the terms are looked up in an index that keeps one folded text per entry id.
 * Separate helpers lay entries out as aligned plain text and group them by local day. Tests whose
 * results depend on the time zone or the locale set it first.
 */
#include "Activity/ActivityDay.h"
#include "Activity/ActivityFilter.h"
#include "Activity/ActivitySearchIndex.h"
#include "Activity/ActivityText.h"
#include "ActivityTestSupport.h"
#include "Support/Messages.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace pm;
using pm::activitytest::kStart;
using pm::activitytest::makeEntry;
using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

namespace {

// Detection, two recordings, a transcription naming a file, speakers and app.
QList<ActivityEntry> sixEntries()
{
    return {
        makeEntry("Zoom call started", kStart, Level::info, Category::detection),
        makeEntry("Recording started", kStart + 1, Level::success, Category::recording),
        makeEntry("Recording stopped early", kStart + 2, Level::warning, Category::recording),
        makeEntry("Transcription failed", kStart + 3, Level::error, Category::transcription, QString("Zoom.m4a")),
        makeEntry("Named 2 speakers", kStart + 4, Level::success, Category::speakers,
                  QString("Résumé of the call")),
        makeEntry("Settings changed", kStart + 5, Level::info, Category::app),
    };
}

QStringList messages(const QList<ActivityEntry>& entries)
{
    return test::messagesOf(entries);
}

} // namespace

TEST(ActivityFilter, ShowsTheEntriesThatPassEveryPartInLogOrder)
{
    // The search reaches message, details and category name: zoom also finds the failed
    // transcription through the file name in its details. All terms must be in one entry, so zoom
    // settings finds nothing although each word alone does. The level sets a lower bound, not a
    // match.
    const struct {
        const char* what;
        ActivityFilter filter;
        QStringList shown;
    } cases[] = {
        {"the default", {}, messages(sixEntries())},
        {"a category", {{}, Category::recording, Level::info}, {"Recording started", "Recording stopped early"}},
        {"success and up", {{}, std::nullopt, Level::success},
         {"Recording started", "Recording stopped early", "Transcription failed", "Named 2 speakers"}},
        {"warnings and errors", {{}, std::nullopt, Level::warning}, {"Recording stopped early", "Transcription failed"}},
        {"errors only", {{}, std::nullopt, Level::error}, {"Transcription failed"}},
        {"a word with spaces around it", {"  zoom  ", std::nullopt, Level::info},
         {"Zoom call started", "Transcription failed"}},
        {"the word in one category", {"  zoom  ", Category::detection, Level::info}, {"Zoom call started"}},
        {"without the accents", {"RESUME", std::nullopt, Level::info}, {"Named 2 speakers"}},
        {"a category's English name", {"detection", std::nullopt, Level::info}, {"Zoom call started"}},
        {"a level's name is not searched", {"success", std::nullopt, Level::info}, {}},
        {"two words of different entries", {"zoom settings", std::nullopt, Level::info}, {}},
        {"two words of one entry", {"started\trecording", std::nullopt, Level::info}, {"Recording started"}},
        {"white space alone", {" \t\n\u2003 ", std::nullopt, Level::info}, messages(sixEntries())},
        {"full-width letters", {"ＺＯＯＭ", Category::detection, Level::info}, {"Zoom call started"}},
    };
    // Made once for all cases: the index keeps texts by entry id, and a new call of sixEntries()
    // would bring new ids.
    const QList<ActivityEntry> entries = sixEntries();
    ActivitySearchIndex index;
    for (const auto& test : cases)
        EXPECT_EQ(messages(test.filter.apply(entries, index)), test.shown) << test.what;
}

TEST(ActivityFilter, SplitsTheSearchAtEveryKindOfWhiteSpace)
{
    // Also splits at a no-break space and a line separator, and blanks at the ends leave no empty
    // term behind.
    const ActivityFilter filter{"  one\ttwo\n\u00A0three\u2028four  ", std::nullopt, Level::info};
    EXPECT_EQ(filter.searchTerms(), QStringList({"one", "two", "three", "four"}));
    EXPECT_TRUE((ActivityFilter{" \r\n\t ", std::nullopt, Level::info}.searchTerms().isEmpty()));
}

TEST(ActivitySearchIndex, FoldsEachEntryOnceAndPrunesOnlyWhenItHasGrownWellPastTheLog)
{
    QList<ActivityEntry> entries;
    for (int i = 0; i < 200; ++i)
        entries.append(makeEntry(QStringLiteral("Entry %1").arg(i), kStart + i));
    ActivitySearchIndex index;
    // containsAll() gets terms that are folded already; the search itself puts each entry's text
    // into the index, which is how 200 come to be there.
    const QByteArrayList terms{ActivitySearchIndex::folded(u"ENTRY")};
    for (const ActivityEntry& entry : entries)
        EXPECT_TRUE(index.containsAll(entry, terms));
    // Message, details and category, joined by line breaks and folded. With no details the middle
    // is empty. Search terms hold no white space, so none can match across two parts.
    EXPECT_EQ(index.texts().value(entries[3].id), QByteArray("entry 3\n\napp"));
    // 200 texts, 50 kept: 200 <= 2 * 50 + 100, nothing goes.
    index.prune(entries.first(50));
    EXPECT_EQ(index.texts().size(), 200);
    // 200 > 2 * 40 + 100: what isn't kept goes.
    index.prune(entries.first(40));
    EXPECT_EQ(index.texts().size(), 40);
    EXPECT_TRUE(index.texts().contains(entries[39].id));
    EXPECT_FALSE(index.texts().contains(entries[40].id));
}

TEST(ActivityText, CopiesEntriesInColumnsWithTheirDetailsIndented)
{
    const activitytest::TimeZoneScope berlin("Europe/Berlin");
    // Berlin is one hour ahead of UTC in winter time, so 09:15:02Z must come out as 10:15:02.
    const qint64 errorDate = QDateTime::fromString("2026-03-04T09:15:02Z", Qt::ISODate).toMSecsSinceEpoch();
    const QList<ActivityEntry> entries{
        makeEntry("Recording failed", errorDate, Level::error, Category::recording, QString("first\nsecond")),
        makeEntry("Back to normal", errorDate + 60000, Level::info, Category::transcription),
    };
    const QString text = ActivityText::lines(entries);
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 4) << qPrintable(text);
    EXPECT_TRUE(lines[0].startsWith("2026-03-04 10:15:02  Error  "));
    // Columns by number: the date and time take 19 characters, the level is padded to 7 and the
    // category to 13, with two blanks between. That gives 19 + 2 + 7 + 2 = 30 and 30 + 13 + 2 =
    // 45.
    EXPECT_EQ(lines[0].indexOf("Recording"), 30);
    EXPECT_EQ(lines[0].indexOf("Recording failed"), 45);
    EXPECT_EQ(lines[1], "    first");
    EXPECT_EQ(lines[2], "    second");
    EXPECT_EQ(lines[3], "2026-03-04 10:16:02  Info     Transcription  Back to normal");
    EXPECT_FALSE(text.endsWith('\n'));
    EXPECT_EQ(ActivityText::levelWidth(), QString("Success").size());
    EXPECT_EQ(ActivityText::categoryWidth(), QString("Transcription").size());
}

TEST(ActivityText, SplitsDetailsAtEveryLineBreakAndKeepsEmptyDetailsAsOneLine)
{
    // Carriage return and line feed count as two breaks, which leaves an indented empty line
    // between a and b. Empty details are present details and get their one line.
    const struct {
        const char* what;
        QString details;
        QStringList lines;
    } cases[] = {
        {"carriage return and line feed", "a\r\nb", {"    a", "    ", "    b"}},
        {"a line separator", "a\u2028b", {"    a", "    b"}},
        {"a paragraph separator and next line", "a\u2029b\u0085c", {"    a", "    b", "    c"}},
        {"empty", "", {"    "}},
    };
    for (const auto& test : cases) {
        const QString text = ActivityText::lines({makeEntry("M", kStart, Level::info, Category::app, test.details)});
        EXPECT_EQ(text.split('\n').mid(1), test.lines) << test.what;
    }
}

TEST(ActivityDay, GroupsAroundLocalMidnightAndTitlesTheDays)
{
    const activitytest::TimeZoneScope berlin("Europe/Berlin");
    // The expected titles are in US English, so the default locale is changed; the former one is
    // put back at the end.
    const QLocale former;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate today = QDate::currentDate();
    const auto at = [](const QDate& day, const QTime& time) {
        return QDateTime(day, time).toMSecsSinceEpoch();
    };
    // Late and Early are two seconds apart on either side of local midnight. In UTC both fall on
    // the same day, so grouping by UTC dates would join them.
    const QList<ActivityEntry> entries{
        makeEntry("Older", at(QDate(2026, 12, 15), QTime(12, 0))),
        makeEntry("Late", at(today.addDays(-1), QTime(23, 59, 59))),
        makeEntry("Early", at(today, QTime(0, 0, 1))),
        makeEntry("Later", at(today, QTime(9, 30))),
    };
    const QList<ActivityDay> days = ActivityDay::group(entries);
    // When yesterday happens to be the fixed day of Older, Older and Late share one group, and two
    // days are left instead of three.
    ASSERT_EQ(days.size(), today.addDays(-1) == QDate(2026, 12, 15) ? 2 : 3);
    EXPECT_EQ(messages(days.last().entries), QStringList({"Early", "Later"}));
    EXPECT_EQ(days.last().title(today), "Today");
    EXPECT_EQ(days[days.size() - 2].title(today), "Yesterday");
    const ActivityDay older{QDate(2026, 12, 15), {}};
    EXPECT_EQ(older.title(QDate(2026, 12, 20)), "Tuesday, December 15, 2026");
    EXPECT_TRUE(ActivityDay::group({}).isEmpty());
    QLocale::setDefault(former);
}
