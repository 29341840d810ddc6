/*
 * Checks the details text of a recording's row for starts just before and after a time zone
 * changes its offset. A table pairs each zone with UTC starts and the texts expected for them.
 * Each zone is put in force for its own pass of the loop, and each start is written twice, whole
 * by details and in parts by detailLines, which must agree.
 */
#include "MainWindow/Sidebar/RecordingRow.h"

#include "Support/TimeZoneScope.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace pm {
namespace {

struct Start {
    QDateTime date;   // in UTC
    const char* details;
};

struct Zone {
    const char* name;
    QList<Start> starts;
};

TEST(RecordingRow, StartsAroundChangesOfOffsetReadAsTheLocalClockShowedThem)
{
    const auto utc = [](int year, int month, int day, int hour, int minute) {
        // The starts are built in UTC because a local time can be skipped or come twice: 0:30 and
        // 1:30 UTC on October 26 both read 2:30 AM in Berlin.
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
    };
    const Zone zones[] = {
        {"Europe/Berlin",
         {{utc(2025, 3, 30, 0, 59), "Started at 1:59 AM · Duration of 0:07"},
          {utc(2025, 3, 30, 1, 0), "Started at 3:00 AM · Duration of 0:07"},
          {utc(2025, 10, 26, 0, 30), "Started at 2:30 AM · Duration of 0:07"},
          {utc(2025, 10, 26, 1, 30), "Started at 2:30 AM · Duration of 0:07"},
          {utc(2025, 7, 1, 12, 0), "Started at 2:00 PM · Duration of 0:07"}}},
        {"America/Havana",   // midnight skipped
         {{utc(2025, 3, 9, 4, 59), "Started at 11:59 PM · Duration of 0:07"},
          {utc(2025, 3, 9, 5, 0), "Started at 1:00 AM · Duration of 0:07"}}},
        {"Australia/Lord_Howe",   // half an hour back
         {{utc(2025, 4, 5, 14, 59), "Started at 1:59 AM · Duration of 0:07"},
          {utc(2025, 4, 5, 15, 0), "Started at 1:30 AM · Duration of 0:07"}}},
        {"America/New_York",   // before the epoch, in summer time
         {{utc(1969, 7, 1, 0, 0), "Started at 8:00 PM · Duration of 0:07"}}},
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Zone& zone : zones) {
        // Declared before the calendar, so the zone is in force when the calendar is made and
        // still is when it is destroyed.
        const test::TimeZoneScope scope(zone.name);
        // Rows measured one after another share a calendar.
        const LocalDays calendar;
        for (const Start& start : zone.starts) {
            SCOPED_TRACE(std::string(zone.name) + " at " + start.date.toString(Qt::ISODate).toStdString());
            RecordingLibrary::Item item;
            item.date = start.date;
            item.duration = 7;
            EXPECT_EQ(RecordingRow::details(item, english), QString::fromUtf8(start.details));
            // The callback's constant false puts each part on its own line, hence two lines;
            // joined, they must give the whole text again.
            const QStringList lines = RecordingRow::detailLines(item, english, calendar, [](const QString&) { return false; });
            EXPECT_EQ(lines.join(QStringLiteral(" · ")), QString::fromUtf8(start.details)) << "a line each";
            EXPECT_EQ(lines.size(), 2);
        }
    }
}

} // namespace
} // namespace pm
