/*
 * Checks how a calendar entry becomes a CalendarEvent. The first two tests pin down the attendee
 * helpers, cleaned for names and emailIn for mailto links. The last runs whole entries through
 * CalendarEvent::from, where tidied names and addresses show up in the attendee list and the url,
 * location and notes come out as one text.
 */
#include "Detection/CalendarEvent.h"
#include "Platform/Calendar/CalendarEntry.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using Attendee = CalendarEvent::Attendee;

TEST(CalendarEvent, CleanedNames)
{
    // The middle dot and the angle brackets go, and runs of blanks shrink to one space; the @ and
    // the full stop stay.
    EXPECT_EQ(Attendee::cleaned(QString::fromUtf8("Ann \xC2\xB7 Lee  <ann@example.com>")), "Ann Lee ann@example.com");
    EXPECT_EQ(Attendee::cleaned("   "), "");
    EXPECT_EQ(Attendee::cleaned("\tBo\n Chen\u2029"), "Bo Chen");
}

TEST(CalendarEvent, EmailAddressesFromMailtoLinks)
{
    // The scheme matches in capitals too, %40 is decoded to @, the query is dropped and the result
    // is in lower case.
    EXPECT_EQ(Attendee::emailIn("MAILTO:Ann.Lee%40Example.COM?subject=Hi"), "ann.lee@example.com");
    EXPECT_EQ(Attendee::emailIn("mailto:%20bo@x.org%20"), "bo@x.org");
    EXPECT_FALSE(Attendee::emailIn("mailto:nobody"));
    // %zz is no valid percent escape, so the link yields nothing rather than a half-decoded
    // address.
    EXPECT_FALSE(Attendee::emailIn("mailto:broken%zz@x.org"));
    EXPECT_FALSE(Attendee::emailIn("http://ann@example.com"));
    EXPECT_FALSE(Attendee::emailIn("ann@example.com"));
}

TEST(CalendarEvent, FromAnEntryJoinsTheLinkTextsAndListsEachPersonOnce)
{
    CalendarEntry entry;
    entry.title = "Planning";
    entry.start = QDateTime(QDate(2027, 3, 1), QTime(10, 0), Qt::UTC);
    entry.end = entry.start.addSecs(1800);
    entry.hasAttendees = true;
    entry.isDeclined = true;
    entry.url = "https://zoom.us/j/1";
    entry.notes = "";
    entry.participants = {
        {"Ann  <Lee>", "mailto:Ann@Example.com"},
        {"", "mailto:nobody"},                 // neither a name nor an address: left out
        {"Bo Chen", "urn:uuid:1"},             // no address, but a name
        {"BO CHEN", ""},                       // the same name in other letters
        {"Ann as organizer", "MAILTO:ann@example.COM"},
        {"Cy", "mailto:cy%40x.org"},
    };
    const CalendarEvent event = CalendarEvent::from(entry);
    EXPECT_EQ(event.title, "Planning");
    EXPECT_EQ(event.start, entry.start);
    EXPECT_EQ(event.end, entry.end);
    EXPECT_TRUE(event.hasAttendees);
    EXPECT_TRUE(event.isDeclined);
    EXPECT_FALSE(event.isAllDay);
    EXPECT_EQ(event.text, "https://zoom.us/j/1\n");
    // Six participants leave three: the organizer repeats Ann's address once case is ignored, and
    // the earlier name stays; BO CHEN repeats a name that has no address.
    const QList<Attendee> expected{{"Ann Lee", "ann@example.com"}, {"Bo Chen", std::nullopt}, {"Cy", "cy@x.org"}};
    EXPECT_EQ(event.attendees, expected);

    struct Texts {
        std::optional<QString> url, location, notes;
        QString text;
    };
    // A missing text adds nothing, not even a separator, but an empty one counts: three empty
    // strings are joined by two newlines.
    const Texts texts[] = {
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {std::nullopt, "Room 4", "Agenda", "Room 4\nAgenda"},
        {"https://a/", "", std::nullopt, "https://a/\n"},
        {"", "", "", "\n\n"},
    };
    for (const Texts& t : texts) {
        CalendarEntry withTexts;
        withTexts.url = t.url;
        withTexts.location = t.location;
        withTexts.notes = t.notes;
        EXPECT_EQ(CalendarEvent::from(withTexts).text, t.text);
    }
}
