/*
 * Checks how ICalEntryReader::read turns one iCalendar event into a CalendarEntry. The tests hand
 * property lines to the local read() helper, which wraps them into an event, parses it with
 * libical and passes a fixed occurrence on 1 March 2027, so only the lines and the calendar's own
 * address vary. They cover times and texts, which attendees count as participants, and when an
 * event counts as declined.
 */
#include "Platform/Calendar/ICalEntryReader.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <libecal/libecal.h>

namespace pm {
namespace {

using Participant = CalendarEntry::Participant;

const QDateTime kStart(QDate(2027, 3, 1), QTime(10, 0), Qt::UTC);

// Reads an event made of the lines as the occurrence starting 10:00 and ending 11:00 UTC.
CalendarEntry read(const QStringList& lines, const QString& ownAddress = {})
{
    // Content lines in iCalendar end in CRLF; join() puts it between the lines and the tail closes
    // the last one.
    const QString text = "BEGIN:VEVENT\r\nUID:1\r\n" + lines.join("\r\n") + "\r\nEND:VEVENT\r\n";
    ICalComponent* component = i_cal_component_new_from_string(text.toUtf8().constData());
    ICalTime* start = i_cal_time_new_from_string("20270301T100000Z");
    ICalTime* end = i_cal_time_new_from_string("20270301T110000Z");
    const CalendarEntry entry = ICalEntryReader::read(component, start, end, ownAddress);
    // The three objects belong to this helper and go before the entry is compared, so the entry
    // can't lean on the component's memory.
    g_object_unref(end);
    g_object_unref(start);
    g_object_unref(component);
    return entry;
}

TEST(ICalEntryReader, TitleTimesAndTexts)
{
    const CalendarEntry full = read({"SUMMARY:Planning", "DTSTART:20270301T100000Z", "DTEND:20270301T110000Z",
                                     "URL:https://zoom.us/j/1", "LOCATION:Room 4", "DESCRIPTION:Agenda"});
    EXPECT_EQ(full.title, "Planning");
    EXPECT_EQ(full.start, kStart);
    EXPECT_EQ(full.end, kStart.addSecs(3600));
    EXPECT_FALSE(full.isAllDay);
    EXPECT_EQ(full.url, "https://zoom.us/j/1");
    EXPECT_EQ(full.location, "Room 4");
    EXPECT_EQ(full.notes, "Agenda");

    // With neither DTEND nor DURATION the entry ends when it starts, although the helper passes
    // 11:00 as the occurrence's end. A missing title is an empty string, while the other missing
    // texts are nullopt.
    const CalendarEntry bare = read({"DTSTART:20270301T100000Z"});
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.end, kStart);
    EXPECT_EQ(bare.url, std::nullopt);
    EXPECT_EQ(bare.location, std::nullopt);
    EXPECT_EQ(bare.notes, std::nullopt);
    EXPECT_FALSE(bare.hasAttendees);

    // The length comes from the event's own lines: 10:00 plus 25 minutes is 10:25, not the 11:00
    // passed in.
    EXPECT_EQ(read({"DTSTART:20270301T100000Z", "DURATION:PT25M"}).end, kStart.addSecs(25 * 60));
    EXPECT_TRUE(read({"DTSTART;VALUE=DATE:20270301"}).isAllDay);
}

TEST(ICalEntryReader, ParticipantsArePersonsAttendeesFirst)
{
    const CalendarEntry entry = read({
        "DTSTART:20270301T100000Z",
        "ORGANIZER;CN=Org:mailto:org@example.com",
        "ATTENDEE;CN=Ann:mailto:ann@example.com",
        "ATTENDEE;CUTYPE=INDIVIDUAL;CN=Bo:mailto:bo@example.com",
        "ATTENDEE;CUTYPE=UNKNOWN:mailto:cy@example.com",
        "ATTENDEE;CUTYPE=ROOM;CN=Room:mailto:room@example.com",
        "ATTENDEE;CUTYPE=RESOURCE;CN=Beamer:mailto:beamer@example.com",
        "ATTENDEE;CUTYPE=GROUP;CN=Team:mailto:team@example.com",
        "ATTENDEE;CUTYPE=X-ROBOT;CN=Robot:mailto:robot@example.com",
    });
    EXPECT_TRUE(entry.hasAttendees);
    // The list is compared in order: the organizer comes last although its line is first. An
    // attendee without CUTYPE or with UNKNOWN counts as a person; rooms, resources, groups and
    // unknown X- types don't. Without a CN the name stays empty and isn't filled from the address.
    const QList<Participant> expected{{"Ann", "mailto:ann@example.com"},
                                      {"Bo", "mailto:bo@example.com"},
                                      {"", "mailto:cy@example.com"},
                                      {"Org", "mailto:org@example.com"}};
    EXPECT_EQ(entry.participants, expected);

    // A room sets hasAttendees but is no participant, and an organizer alone doesn't set it.
    const CalendarEntry roomOnly = read({"DTSTART:20270301T100000Z", "ATTENDEE;CUTYPE=ROOM:mailto:r@example.com"});
    EXPECT_TRUE(roomOnly.hasAttendees);
    EXPECT_TRUE(roomOnly.participants.isEmpty());
    EXPECT_FALSE(read({"DTSTART:20270301T100000Z", "ORGANIZER:mailto:org@example.com"}).hasAttendees);
}

TEST(ICalEntryReader, DeclinedWhenCancelledOrDeclinedAtTheCalendarsOwnAddress)
{
    const QString declinedMe = "ATTENDEE;PARTSTAT=DECLINED:mailto:Me@Example.com";
    const QString acceptedMe = "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com";
    const QString declinedOther = "ATTENDEE;PARTSTAT=DECLINED:mailto:other@example.com";
    struct Case {
        QStringList lines;
        QString ownAddress;
        bool declined;
    };
    // Letter case and a leading "mailto:" don't matter when addresses are compared, and an empty
    // own address matches nobody. When the own address appears twice, its first line decides:
    // accepted then declined is not declined, declined then accepted is, even behind another
    // person's line.
    const Case cases[] = {
        {{"STATUS:CANCELLED"}, "", true},
        {{"STATUS:CONFIRMED"}, "me@example.com", false},
        {{declinedMe}, "me@example.com", true},
        {{declinedMe}, "mailto:ME@example.com", true},
        {{declinedMe}, "", false},
        {{declinedOther}, "me@example.com", false},
        {{acceptedMe, declinedMe}, "me@example.com", false},
        {{declinedOther, declinedMe, acceptedMe}, "me@example.com", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(QStringList{"DTSTART:20270301T100000Z"} + c.lines, c.ownAddress).isDeclined, c.declined)
            << c.lines.join(" ").toStdString() << " at " << c.ownAddress.toStdString();
    }
}

} // namespace
} // namespace pm
