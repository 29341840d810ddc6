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
    QDateTime end;  // invalid: before every date
    for (const ActivityEntry& entry : entries) {
        if (end.isValid() && entry.date < end) {
            days.last().entries.append(entry);
            continue;
        }
        const QDate day = entry.date.toLocalTime().date();
        // In UTC, as the entries' dates are: comparing with a local time converts it each time.
        end = day.addDays(1).startOfDay().toUTC();
        days.append(ActivityDay{day, {entry}});
    }
    return days;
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
