/*
 * Checks the parts of the Activity window that work without a view model: the filter and its
 * search index, grouping by day, the text that is copied, and the symbol drawings. Expected
 * results are written out as tables or whole strings, and small helpers turn both sides into text
 * so that a failure shows what was found next to what was expected. The view entries e0 to e4
 * supply the readable cases and 5,000 generated samples the large ones. Search times are printed
 * and never fail a check.
 */
#include "SelfTests/Activity/ActivityWindowChecks.h"

#include "Activity/ActivityDay.h"
#include "Activity/ActivityFilter.h"
#include "Activity/ActivitySearchIndex.h"
#include "Activity/ActivityText.h"
#include "Foundation/QuotedText.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"

#include <QElapsedTimer>
#include <QFile>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

QString quotedList(const QStringList& texts)
{
    QStringList quoted;
    for (const QString& text : texts)
        quoted.append(QuotedText::straight(text));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Comparing messages instead of whole entries keeps failures readable; it relies on the view
// entries having different messages.
QStringList messages(const QList<ActivityEntry>& entries)
{
    QStringList result;
    for (const ActivityEntry& entry : entries)
        result.append(entry.message);
    return result;
}

QString description(const ActivityFilter& filter)
{
    return QStringLiteral("ActivityFilter(searchText: %1, category: %2, minimumLevel: %3)")
        .arg(QuotedText::straight(filter.searchText), filter.category ? rawValue(*filter.category) : QStringLiteral("any"),
             rawValue(filter.minimumLevel));
}

// Integers from 0 to `below` whose decimal text holds the digits.
int numbersContaining(const QString& digits, int below)
{
    // Below 130, "12" is found in 12, 112 and 120 to 129, which makes 12 numbers.
    int count = 0;
    for (int number = 0; number < below; ++number)
        count += QString::number(number).contains(digits) ? 1 : 0;
    return count;
}

} // namespace

void ActivityWindowChecks::checkFilter()
{
    const QList<ActivityEntry>& e = viewEntries();
    // A level shows itself and everything above it, and all conditions must hold together. Spaces
    // around the search text, case and accents don't count: "RESUME" finds the "Résumé" in the
    // details of e[3]. "detection" finds e[0] through its category, as its message is "Zoom call
    // started".
    const struct {
        QString searchText;
        std::optional<Category> category;
        Level minimumLevel;
        QList<ActivityEntry> shown;
    } cases[] = {
        {{}, {}, Level::info, e},
        {{}, Category::recording, Level::info, {e[1], e[2]}},
        {{}, {}, Level::success, {e[1], e[2], e[3]}},
        {{}, {}, Level::warning, {e[2], e[3]}},
        {{}, {}, Level::error, {e[3]}},
        {QStringLiteral("  zoom "), {}, Level::info, {e[0], e[1]}},
        {QStringLiteral("RESUME"), {}, Level::info, {e[3]}},
        {QStringLiteral("recording saved"), {}, Level::info, {e[1]}},
        {QStringLiteral("saved silent"), {}, Level::info, {}},
        {QStringLiteral("detection"), {}, Level::info, {e[0]}},
        {QStringLiteral("zoom"), Category::detection, Level::info, {e[0]}},
        {QStringLiteral("track"), {}, Level::error, {}},
    };
    for (const auto& test : cases) {
        const ActivityFilter filter{test.searchText, test.category, test.minimumLevel};
        // A new index for every case, so no result can lean on text remembered from an earlier
        // one.
        ActivitySearchIndex index;
        const QStringList found = messages(filter.apply(e, index));
        if (found != messages(test.shown))
            fail(QStringLiteral("filter %1: %2, expected %3")
                     .arg(description(filter), quotedList(found), quotedList(messages(test.shown))));
    }
    // Blank text must give no terms at all rather than an empty one, so that it doesn't count as a
    // search.
    if (!ActivityFilter{QStringLiteral(" \n\t"), {}, Level::info}.searchTerms().isEmpty())
        fail(QStringLiteral("a blank search has search terms"));
    QList<Level> levels = allLevels();
    // Turned round first, so that a list already in ascending order doesn't pass without the
    // comparison doing any work.
    std::reverse(levels.begin(), levels.end());
    std::sort(levels.begin(), levels.end());
    if (levels != QList<Level>{Level::info, Level::success, Level::warning, Level::error})
        fail(QStringLiteral("levels aren't ordered info < success < warning < error"));

    constexpr int kSamples = 5000;
    const QList<ActivityEntry> many = samples(0, kSamples - 1);
    // Terms match inside words and numbers, so "meet 12" must find samples 12, 120 and 3124 alike;
    // the expected count is worked out from the numbers below 5,000. It holds as long as the
    // samples have no other "12" in their text.
    const struct {
        QString searchText;
        int expected;
    } searches[] = {
        {QStringLiteral("CAFE 4999"), 1},
        {QStringLiteral("café 4998"), 1},
        {QStringLiteral("meet 12"), numbersContaining(QStringLiteral("12"), kSamples)},
        {QStringLiteral("nothing"), 0},
    };
    // One index for all four searches, as opposed to the cases above: the later ones can reuse the
    // text that the first one prepared.
    ActivitySearchIndex shared;
    QStringList times;
    for (const auto& search : searches) {
        QElapsedTimer timer;
        timer.start();
        const qsizetype found = ActivityFilter{search.searchText, {}, Level::info}.apply(many, shared).size();
        times.append(QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 1));
        if (found != search.expected)
            fail(QStringLiteral("%1 entries found for %2, expected %3")
                     .arg(found)
                     .arg(QuotedText::straight(search.searchText))
                     .arg(search.expected));
    }
    note(QStringLiteral("searching 5,000 entries: %1 ms (the first search folds their text)").arg(times.join(QStringLiteral(", "))));
}

void ActivityWindowChecks::checkDaysAndText()
{
    const QDate today = QDate::currentDate();
    // The second and third moments are two seconds apart but on either side of midnight, so
    // grouping by elapsed time instead of by calendar day would fail.
    const std::pair<int, QTime> moments[] = {
        {-2, QTime(10, 0)}, {-2, QTime(23, 59, 59)}, {-1, QTime(0, 0, 1)}, {0, QTime(1, 0)}, {0, QTime(2, 0)},
    };
    QList<ActivityEntry> entries;
    for (const auto& [days, time] : moments) {
        const QDateTime local(today.addDays(days), time);
        // A time that the local clock skips (a change to summer time) forms no date.
        if (!local.isValid() || local.time() != time)
            continue;
        ActivityEntry entry = ActivityEntry::make(Level::info, Category::app, QStringLiteral("Entry"));
        // Entries carry UTC while days are local, so grouping has to convert back; away from UTC,
        // some of these moments fall on another UTC date.
        entry.date = local.toUTC();
        entries.append(entry);
    }
    const QList<ActivityDay> days = ActivityDay::group(entries);
    QStringList counts;
    QList<QDate> starts;
    QStringList titles;
    for (const ActivityDay& day : days) {
        counts.append(QString::number(day.entries.size()));
        starts.append(day.start);
        titles.append(day.title());
    }
    if (counts != QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")})
        fail(QStringLiteral("entries per day: [%1]").arg(counts.join(QStringLiteral(", "))));
    if (starts != QList<QDate>{today.addDays(-2), today.addDays(-1), today})
        fail(QStringLiteral("day starts"));
    // The size is tested first because the two titles are then read by index.
    if (titles.size() != 3 || titles[1] != QLatin1String("Yesterday") || titles[2] != QLatin1String("Today"))
        fail(QStringLiteral("day titles ") + quotedList(titles));
    // An older day's title depends on the locale, so only its year is looked for. value(0) gives
    // an empty text when there are no days.
    if (days.isEmpty() || !titles[0].contains(QString::number(days[0].start.year())))
        fail(QStringLiteral("the title of an older day: ") + titles.value(0));
    if (!ActivityDay::group({}).isEmpty())
        fail(QStringLiteral("days of no entries"));
    const QString time = ActivityText::time(QDateTime::currentDateTimeUtc());
    // Two digits each for hours, minutes and seconds plus two colons make 8 characters.
    if (time.size() != 8 || time.split(QLatin1Char(':')).size() != 3)
        fail(QStringLiteral("time %1, expected HH:mm:ss").arg(time));

    const QList<ActivityEntry>& e = viewEntries();
    const auto stamp = [](const ActivityEntry& entry) {
        return entry.date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    // Columns are padded to a fixed width: the level takes 9 characters ("Error" and 4 spaces,
    // "Info" and 5) and the category 15. Details go on lines of their own, indented by 4 spaces,
    // and no line break follows the last entry.
    const QString expected = stamp(e[3])
                             + QStringLiteral("  Error    Transcription  Transcription failed\n"
                                              "    Gemini returned an error (503)\n"
                                              "    Résumé: try again later\n")
                             + stamp(e[0]) + QStringLiteral("  Info     Detection      Zoom call started");
    // The later entry is passed first and must stay first: lines() keeps the order it is given,
    // and sorting is up to the caller.
    const QString copied = ActivityText::lines({e[3], e[0]});
    if (copied != expected)
        fail(QStringLiteral("copied text:\n%1\nexpected:\n%2").arg(copied, expected));
}

void ActivityWindowChecks::checkSymbols()
{
    const QString names[] = {
        "info.circle.fill"_symbol, "checkmark.circle.fill"_symbol, "exclamationmark.triangle.fill"_symbol,
        "xmark.octagon.fill"_symbol, "app"_symbol, "person.2.wave.2"_symbol, "record.circle"_symbol,
        "text.quote"_symbol, "person.wave.2"_symbol, "sparkles"_symbol, "list.bullet.rectangle"_symbol,
        "line.3.horizontal.decrease.circle"_symbol, "chevron.right"_symbol,
    };
    // Goes through the whole list even after a miss, so one run names every drawing that is
    // absent.
    for (const QString& name : names) {
        if (!QFile::exists(SymbolIcons::bundledFile(name)))
            fail(QStringLiteral("no symbol drawing named ") + name);
    }
}

} // namespace pm
