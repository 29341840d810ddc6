/*
 * Checks which calendar event CalendarMatch::event picks for a detected call, if any. Each case
 * holds a call and a list of short event descriptions, which the loop turns into CalendarEvents
 * around a fixed present before it compares the chosen title. The cases show an order of
 * preference: a Meet code found in an event's text, then a link that fits the call, then a single
 * linkless event with attendees.
 */
#include "Detection/CalendarMatch.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

const QDateTime kNow = QDateTime(QDate(2027, 3, 1), QTime(10, 0), Qt::UTC);

// A short description of an event for the table. The defaults make an event that is under way, has
// attendees and carries no link, so {"One"} alone is a candidate and a case names only what
// differs.
struct Event {
    QString title = {};
    qint64 startMinutes = -5;  // relative to now
    qint64 endMinutes = 30;
    QString text = {};
    bool attendees = true;
    bool allDay = false;
    bool declined = false;

    CalendarEvent made() const
    {
        CalendarEvent event;
        event.title = title;
        event.start = kNow.addSecs(startMinutes * 60);
        event.end = kNow.addSecs(endMinutes * 60);
        event.text = text;
        event.hasAttendees = attendees;
        event.isAllDay = allDay;
        event.isDeclined = declined;
        if (attendees)
            event.attendees.append(CalendarEvent::Attendee{"Ann", "ann@example.com"});
        return event;
    }
};

// The id must be one from the app table, since the lookup's result is dereferenced at once.
DetectedMeeting call(const QString& appID, std::optional<WebMeetingService> service = std::nullopt,
                     std::optional<QString> code = std::nullopt)
{
    DetectedMeeting meeting(*MeetingApp::app(appID));
    meeting.service = service;
    meeting.meetingCode = code;
    return meeting;
}

TEST(CalendarMatch, PicksTheEventOfTheCallOrNone)
{
    using S = WebMeetingService;
    const QString meetA = "https://meet.google.com/abc-defg-hij";
    const QString meetB = "https://meet.google.com/xyz-wxyz-xyz";
    struct Case {
        const char* name;
        DetectedMeeting meeting;
        QList<Event> events;
        std::optional<QString> chosen;  // by title
    };
    // Distance runs from the start to now in either direction: Near at 2 minutes beats Far at 50,
    // and -3 ties with 3, so the first listed stays. An end exactly at now, as in Over, is already
    // too late. The Meet code is compared without regard to case: ABC-defg-hij finds Coded, though
    // Closer starts 20 minutes nearer.
    const Case cases[] = {
        {"the Meet code wins over a closer Meet event", call("chrome", S::googleMeet, "ABC-defg-hij"),
         {{"Closer", 0, 30, meetB}, {"Coded", -20, 30, meetA}}, "Coded"},
        {"Teams goes to the Teams-linked event", call("teams"),
         {{"Plain", 0, 30, ""}, {"Linked", -30, 30, "Join: https://teams.microsoft.com/l/meetup-join/1"}}, "Linked"},
        {"a Zoom-linked event is another call's", call("teams"), {{"Zoom", 0, 30, "https://zoom.us/j/1"}},
         std::nullopt},
        {"two linkless events with attendees are a guess", call("slack"), {{"One"}, {"Two"}}, std::nullopt},
        {"one linkless event with attendees", call("slack"), {{"One"}, {"Lonely", 0, 30, "", false}}, "One"},
        {"a Zoom link on a company subdomain", call("zoom"),
         {{"Other"}, {"Company", -40, 30, "https://acme.zoom.us/j/1"}}, "Company"},
        {"a host at the end of the text is no link", call("teams"), {{"Bare", 0, 30, "see https://zoom.us"}},
         "Bare"},
        {"a blank title never wins", call("zoom"), {{" \t\n", 0, 30, "https://zoom.us/j/1"}}, std::nullopt},
        {"an unidentified browser call takes any call link", call("chrome"),
         {{"Plain"}, {"FaceTime", 0, 30, "https://facetime.apple.com/join#1"}}, "FaceTime"},
        {"an event starting in 5 minutes counts", call("slack"), {{"Soon", 5, 35}}, "Soon"},
        {"one starting in 20 minutes doesn't", call("slack"), {{"Later", 20, 50}}, std::nullopt},
        {"one that just ended doesn't", call("slack"), {{"Over", -30, 0}}, std::nullopt},
        {"all-day events never count", call("zoom"), {{"Holiday", -600, 600, "https://zoom.us/j/1", true, true}},
         std::nullopt},
        {"a declined event leaves the other one", call("slack"),
         {{"Declined", 0, 30, "", true, false, true}, {"Kept"}}, "Kept"},
        {"of two linked events the closer start wins", call("zoom"),
         {{"Far", -50, 30, "https://zoom.us/j/1"}, {"Near", 2, 30, "https://zoom.us/j/2"}}, "Near"},
        {"a tie keeps the first", call("zoom"),
         {{"First", -3, 30, "https://zoom.us/j/1"}, {"Second", 3, 30, "https://zoom.us/j/2"}}, "First"},
        {"a Meet call without code takes the Meet-linked event", call("chrome", S::googleMeet),
         {{"Teams", 0, 30, "https://teams.microsoft.com/l/1"}, {"Meet", -10, 30, meetA}}, "Meet"},
        {"an unknown code falls back to links", call("chrome", S::googleMeet, "qqq-qqqq-qqq"),
         {{"Meet", -10, 30, meetA}}, "Meet"},
    };
    for (const Case& c : cases) {
        QList<CalendarEvent> events;
        for (const Event& event : c.events)
            events.append(event.made());
        const std::optional<CalendarEvent> chosen = CalendarMatch::event(c.meeting, events, kNow);
        // Only titles are compared, so those within a case have to differ for the result to tell
        // which event was chosen.
        EXPECT_EQ(chosen ? std::optional(chosen->title) : std::nullopt, c.chosen) << c.name;
    }
}

} // namespace
} // namespace pm
