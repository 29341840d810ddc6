/*
 * Compares the text that TrashInfo::text makes from a path and a UTC time with written-out
 * results, first the Path line alone for many names, then the whole text in a fixed time zone.
 */
#include "Platform/TrashInfo.h"

#include "Support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace pm::trash_info_test {
namespace {

const QDateTime kSummer(QDate(2026, 9, 24), QTime(8, 0, 5), Qt::UTC);

TEST(TrashInfo, NamesThePlaceAsAnEncodedURLPath)
{
    // A name that already looks encoded is encoded again, so %41 becomes %2541 and decodes to the
    // same name.
    const struct {
        QByteArray path;
        QByteArray encoded;
    } rows[] = {
        {"/home/ann/Budget 100% done #2.m4a", "/home/ann/Budget%20100%25%20done%20%232.m4a"},
        {"Code %41 review.m4a", "Code%20%2541%20review.m4a"},
        {"Recordings/What? Now.txt", "Recordings/What%3F%20Now.txt"},
        {"/r/Line\nbreak\tand\rreturn.m4a", "/r/Line%0Abreak%09and%0Dreturn.m4a"},
        {QStringLiteral("/r/Überblick 会议.m4a").toUtf8(), "/r/%C3%9Cberblick%20%E4%BC%9A%E8%AE%AE.m4a"},
        {"/r/a-b_c.d~e+f&g=h;i,j'k(l)[m]@n!o$p*q:r", "/r/a-b_c.d~e%2Bf%26g%3Dh%3Bi%2Cj%27k%28l%29%5Bm%5D%40n%21o%24p%2Aq%3Ar"},
        {"/Z/09/", "/Z/09/"},
    };
    for (const auto& row : rows) {
        const QByteArray text = TrashInfo::text(row.path, kSummer);
        // The DeletionDate line is left out, as it depends on the machine's time zone and none is
        // set here.
        EXPECT_EQ(text.split('\n').value(1).toStdString(), ("Path=" + row.encoded).toStdString());
    }
}

TEST(TrashInfo, GivesTheDeletionDateInLocalTimeWithoutAZone)
{
    const test::TimeZoneScope berlin("Europe/Berlin");
    EXPECT_EQ(TrashInfo::text("/r/Call.m4a", kSummer).toStdString(),
              "[Trash Info]\nPath=/r/Call.m4a\nDeletionDate=2026-09-24T10:00:05\n");
    // Berlin is one hour ahead of UTC in winter and two in summer, so 23:30 on the 5th becomes
    // 00:30 on the 6th.
    const QDateTime winter(QDate(2026, 1, 5), QTime(23, 30, 0), Qt::UTC);
    EXPECT_EQ(TrashInfo::text("Call.m4a", winter).toStdString(),
              "[Trash Info]\nPath=Call.m4a\nDeletionDate=2026-01-06T00:30:00\n");
}

} // namespace
} // namespace pm::trash_info_test
