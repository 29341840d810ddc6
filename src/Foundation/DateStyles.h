#pragma once
// Dates written the way the platform's date styles write them, built on the locale's own
// formats: the long style names the day without its weekday ("4 March 2025"), the short
// time style gives hours and minutes. Stateless; any thread.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace pm::DateStyles {

// The locale's long date format with its weekday field and the separator that joins it
// to the rest taken out ("dddd, d MMMM yyyy" becomes "d MMMM yyyy").
QString longDateFormat(const QLocale& locale);

// The long date and the short time, joined by a space, in the date's own time zone.
QString longDateShortTime(const QDateTime& date, const QLocale& locale);

// The long date with the month's name abbreviated ("Mar 4, 2025"), no time, in the date's own
// time zone.
QString abbreviatedDate(const QDateTime& date, const QLocale& locale);
// The abbreviated date and the short time, joined by a space ("Mar 4, 2025 2:30 PM"), in the
// date's own time zone.
QString abbreviatedDateShortTime(const QDateTime& date, const QLocale& locale);

// The locale's long date format without its year and what ties the year to the rest.
QString longFormatWithoutYear(const QLocale& locale);
// Wide weekday, wide month and day ("Monday, March 3"), with the year ("Monday, March 3, 2025")
// when asked, in the locale's order and words.
QString weekdayMonthDay(const QDate& date, bool withYear, const QLocale& locale);

} // namespace pm::DateStyles
