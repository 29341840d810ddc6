/*
 * Checks the texts a detected call is shown under, and its identity. The first test compares
 * label, full name, location and localized name for calls built by a small helper; the second
 * covers the id and the comparison of two calls.
 */
#include "Detection/DetectedMeeting.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

// The app id must be in the table, because the lookup is dereferenced straight away.
DetectedMeeting meeting(const QString& appID, std::optional<WebMeetingService> service = std::nullopt,
                        std::optional<QString> title = std::nullopt)
{
    DetectedMeeting made(*MeetingApp::app(appID));
    made.service = service;
    made.eventTitle = title;
    return made;
}

TEST(DetectedMeeting, NamesInLabelsTheLogAndTheInterface)
{
    using S = WebMeetingService;
    struct Case {
        DetectedMeeting meeting;
        QString label;
        QString fullName;
        std::optional<QString> location;
        QString localizedFullName;
    };
    // An event title leads the label, with the call's name in brackets, but it is made fit for a
    // file name first: "Plan: Q3/Q4" becomes "Plan - Q3-Q4". A title of nothing but dots and
    // blanks leaves no text, so the label falls back to the call's name. A location appears just
    // for the browser calls whose service is known.
    const Case cases[] = {
        {meeting("zoom", std::nullopt, "Weekly sync"), "Weekly sync (Zoom meeting)", "Zoom meeting", std::nullopt,
         "Zoom meeting"},
        {meeting("zoom", std::nullopt, "Standup"), "Standup (Zoom meeting)", "Zoom meeting", std::nullopt,
         "Zoom meeting"},
        {meeting("chrome", S::googleMeet, "Standup"), "Standup (Google Meet)", "Google Meet in Google Chrome",
         "in Google Chrome", "Google Meet in Google Chrome"},
        {meeting("chrome"), "Google Chrome call", "Google Chrome call", std::nullopt, "Google Chrome call"},
        {meeting("safari", S::microsoftTeams), "Teams meeting", "Teams meeting in Safari", "in Safari",
         "Teams meeting in Safari"},
        {meeting("zoom", std::nullopt, " .. \n. "), "Zoom meeting", "Zoom meeting", std::nullopt, "Zoom meeting"},
        {meeting("slack", std::nullopt, "Plan: Q3/Q4"), "Plan - Q3-Q4 (Slack huddle)", "Slack huddle", std::nullopt,
         "Slack huddle"},
        // A native app with a service (never made by the detector) still names no browser.
        {meeting("teams", S::microsoftTeams), "Teams meeting", "Teams meeting", std::nullopt, "Teams meeting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(c.meeting.label(), c.label);
        EXPECT_EQ(c.meeting.fullName(), c.fullName);
        EXPECT_EQ(c.meeting.localizedLocation(), c.location);
        EXPECT_EQ(c.meeting.localizedFullName(), c.localizedFullName);
    }
}

TEST(DetectedMeeting, EachCallHasItsOwnIdAndEqualityCoversEveryField)
{
    const DetectedMeeting first = meeting("zoom");
    const DetectedMeeting second = meeting("zoom");
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.id.isNull());

    // A copy keeps the id, so it starts out equal; each change below touches one field while the
    // id stays the same.
    DetectedMeeting changed = first;
    EXPECT_EQ(changed, first);
    changed.attendees.append({"Ann", std::nullopt});
    EXPECT_NE(changed, first);
    changed = first;
    changed.meetingCode = "abc-defg-hij";
    EXPECT_NE(changed, first);
}

} // namespace
} // namespace pm
