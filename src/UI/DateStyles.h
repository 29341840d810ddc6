#pragma once
// Dates written as the platform's named date styles write them, built from the locale's own
// long date format. Stateless; any thread.

#include <QDate>
#include <QLocale>
#include <QString>

namespace pm::DateStyles {

// The locale's long date format without its year and what ties the year to the rest.
QString longFormatWithoutYear(const QLocale& locale);
// Wide weekday, wide month and day ("Monday, March 3"), with the year ("Monday, March 3, 2025")
// when asked, in the locale's order and words.
QString weekdayMonthDay(const QDate& date, bool withYear, const QLocale& locale);

} // namespace pm::DateStyles
