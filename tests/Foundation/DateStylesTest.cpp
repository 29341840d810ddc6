/*
 * Checks the date texts against written-out examples for several locales. The order of the parts,
 * the words between them and the place of the year all come from the locale, and each call is
 * given its locale explicitly, so the results do not hang on the machine's settings.
 */
#include "Foundation/DateStyles.h"

#include <gtest/gtest.h>

namespace pm::date_styles_test {

TEST(DateStyles, WritesWeekdayMonthAndDayInTheLocalesOrderWithTheYearOnlyWhenAsked)
{
    // A Monday with a one-digit day, so the examples also show that the day is not padded with a
    // zero.
    const QDate date(2025, 3, 3);
    const struct {
        QLocale locale;
        const char* withoutYear;
        const char* withYear;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Monday, March 3", "Monday, March 3, 2025"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Monday, 3 March", "Monday, 3 March 2025"},
        {QLocale(QLocale::German, QLocale::Germany), "Montag, 3. März", "Montag, 3. März 2025"},
        {QLocale(QLocale::Spanish, QLocale::Spain), "lunes, 3 de marzo", "lunes, 3 de marzo de 2025"},
        {QLocale(QLocale::Russian, QLocale::Russia), "понедельник, 3 марта", "понедельник, 3 марта 2025 г."},
        {QLocale(QLocale::Japanese, QLocale::Japan), "3月3日月曜日", "2025年3月3日月曜日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateStyles::weekdayMonthDay(date, false, c.locale), QString::fromUtf8(c.withoutYear))
            << c.locale.name().toStdString() << " " << c.locale.dateFormat(QLocale::LongFormat).toStdString();
        // The year can't simply be added at the end: Spanish puts "de" before it, Russian a suffix
        // after it, and Japanese begins with it.
        EXPECT_EQ(DateStyles::weekdayMonthDay(date, true, c.locale), QString::fromUtf8(c.withYear))
            << c.locale.name().toStdString();
    }
}

TEST(DateStyles, AbbreviatesTheMonthOfTheLongDateWithoutWeekdayOrTime)
{
    // Half an hour before midnight in UTC, so a conversion to a zone further east would show as
    // the 16th.
    const QDateTime date(QDate(2027, 1, 15), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(DateStyles::abbreviatedDate(date, QLocale(QLocale::English, QLocale::UnitedStates)), "Jan 15, 2027");
    EXPECT_EQ(DateStyles::abbreviatedDate(date, QLocale(QLocale::English, QLocale::UnitedKingdom)), "15 Jan 2027");
}

TEST(DateStyles, FollowsTheAbbreviatedDateWithTheShortTimeInTheDatesOwnZone)
{
    // The last case is the same instant at an offset of one hour: 23:30 on the 15th becomes 00:30
    // on the 16th. Both date and time must follow the offset the value carries.
    const QDateTime date(QDate(2027, 1, 15), QTime(23, 30), Qt::UTC);
    const struct {
        QLocale locale;
        QDateTime date;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), date, "Jan 15, 2027 11:30 PM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), date, "15 Jan 2027 23:30"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), date.toOffsetFromUtc(3600), "16 Jan 2027 00:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateStyles::abbreviatedDateShortTime(c.date, c.locale), QString::fromUtf8(c.text)) << c.locale.name().toStdString();
    }
}

} // namespace pm::date_styles_test
