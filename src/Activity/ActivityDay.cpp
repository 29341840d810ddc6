#include "Activity/ActivityDay.h"

#include "Foundation/TranslationContext.h"

#include <QDateTime>
#include <QLocale>

namespace pm {

namespace {

constexpr TranslationContext dayTexts{"ActivityDay"};

} // namespace

QList<ActivityDay> ActivityDay::group(const QList<ActivityEntry>& entries)
{
    QList<ActivityDay> days;
    append(days, entries);
    return days;
}

void ActivityDay::append(QList<ActivityDay>& days, const QList<ActivityEntry>& entries)
{
    // In UTC, as the entries' dates are: comparing with a local time converts it each time.
    QDateTime end;  // invalid: before every date
    if (!days.isEmpty())
        end = days.last().start.addDays(1).startOfDay().toUTC();
    for (const ActivityEntry& entry : entries) {
        if (end.isValid() && entry.date < end) {
            days.last().entries.append(entry);
            continue;
        }
        const QDate day = entry.date.toLocalTime().date();
        end = day.addDays(1).startOfDay().toUTC();
        days.append(ActivityDay{day, {entry}});
    }
}

void ActivityDay::dropFirst(QList<ActivityDay>& days, qsizetype count)
{
    qsizetype whole = 0;
    while (whole < days.size() && days[whole].entries.size() <= count)
        count -= days[whole++].entries.size();
    days.remove(0, whole);
    if (count == 0 || days.isEmpty())
        return;
    // The first section now begins at another entry, which may name an earlier day; the
    // sections after it begin past its end either way.
    days.first().entries.remove(0, count);
    const QList<ActivityDay> head = group(days.first().entries);
    days.removeFirst();
    days = head + days;
}

QString ActivityDay::title() const
{
    return title(QDate::currentDate());
}

QString ActivityDay::title(const QDate& today) const
{
    if (start == today)
        return dayTexts(QT_TRANSLATE_NOOP("ActivityDay", "Today"));
    if (start == today.addDays(-1))
        return dayTexts(QT_TRANSLATE_NOOP("ActivityDay", "Yesterday"));
    return QLocale().toString(start, QLocale::LongFormat);
}

} // namespace pm
