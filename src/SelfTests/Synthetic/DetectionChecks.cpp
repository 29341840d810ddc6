/*
 * Runs call recognition on made-up tabs, calendar events, titles and addresses and compares the
 * answers with expected ones. The cases are tables, and each helper loops over its own or checks a
 * few values directly. Tab recognition counts in a run of its own and prints failures as they
 * occur; the calendar side passes one shared counter through five groups and finishes it after the
 * last. Event times are offsets from a fixed instant that is also handed to the matcher as the
 * present, so the clock plays no part.
 */
#include "SelfTests/Synthetic/DetectionChecks.h"

#include "Detection/CalendarMatch.h"
#include "Detection/DetectedMeeting.h"
#include "Detection/MeetingApp.h"
#include "Detection/WebHosts.h"
#include "Detection/WebMeetingService.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/SuiteRun.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <QDateTime>
#include <QStringList>

namespace pm::DetectionChecks {

namespace {

// No slash is added between host and path, so the second argument must begin with one.
QString https(const char* host, const QString& pathAndQuery)
{
    return QStringLiteral("https://") + QLatin1String(host) + pathAndQuery;
}

// Ordinary pages that must be passed over: beside a meeting tab they don't change the answer, and
// alone they give none.
const QString kGmail = QStringLiteral("https://mail.google.com/");
const QString kVideoSite = QStringLiteral("https://www.youtube.com/");

QString meetRoom() { return https(WebHosts::kMeet, QStringLiteral("/abc-defg-hij")); }
// The query must not end up in the room's code: checkRoomCodes expects just "abc-defg-hij" from
// this address.
QString meetRoomWithAccount() { return meetRoom() + QStringLiteral("?authuser=0"); }
// Enough to recognise Meet from the tabs, yet it holds no room code, so the two checks expect
// different things of it.
QString meetLanding() { return https(WebHosts::kMeet, QStringLiteral("/landing")); }
QString teamsWebApp() { return https(WebHosts::kTeams[0], QStringLiteral("/v2/")); }
QString teamsMeeting()
{
    return https(WebHosts::kTeams[0], QStringLiteral("/l/meetup-join/19%3ameeting_x%40thread.v2/0"));
}

QString serviceName(const std::optional<WebMeetingService>& service)
{
    return service ? rawValue(*service) : QStringLiteral("nothing");
}

// An empty expected value means that no service may be recognised in these tabs.
struct TabCase {
    QStringList tabs;
    std::optional<WebMeetingService> expected;
};

// Every service's hosts inside longer ones: a word glued in front, with and without another
// domain behind.
QStringList lookAlikes()
{
    // Only Meet's and Teams' hosts are used. Zoom needs no look-alikes here, since tabCases
    // expects no service even for its true host.
    QStringList hosts{QLatin1String(WebHosts::kMeet)};
    for (const char* teams : WebHosts::kTeams)
        hosts.append(QLatin1String(teams));
    QStringList tabs;
    for (const QString& host : std::as_const(hosts)) {
        // This form catches a search for the host anywhere in the address. The next one catches a
        // comparison of the ending that doesn't ask for a dot in front.
        tabs.append(QStringLiteral("https://not") + host + QStringLiteral(".example.com/abc-defg-hij"));
        tabs.append(QStringLiteral("https://not") + host + QStringLiteral("/abc-defg-hij"));
    }
    return tabs;
}

QList<TabCase> tabCases()
{
    // The cases cover a Meet room beside the Teams app, Teams beside an ordinary page, the other
    // Teams hosts, and Meet's landing page. The last two expect nothing, and the final one also
    // includes an empty tab and one that is no address.
    return {
        {{meetRoomWithAccount(), teamsWebApp()}, WebMeetingService::googleMeet},
        {{kGmail, teamsWebApp()}, WebMeetingService::microsoftTeams},
        {{https(WebHosts::kTeams[2], QStringLiteral("/"))}, WebMeetingService::microsoftTeams},
        {{https(WebHosts::kTeams[1], QStringLiteral("/meet/9876543210"))}, WebMeetingService::microsoftTeams},
        {{meetLanding(), kVideoSite}, WebMeetingService::googleMeet},
        {QStringList{kVideoSite} + lookAlikes(), std::nullopt},
        {{https(WebHosts::kZoom[0], QStringLiteral("/wc/123/join")), QStringLiteral("missing value"), QString()},
         std::nullopt},
    };
}

// The calendar cases' instant: every event time is an offset from it.
const QDateTime& now()
{
    static const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'790'000'000, Qt::UTC);
    return instant;
}

// The app ID must be one that MeetingApp knows, because the lookup's result is dereferenced
// directly. Service and code stay empty for calls known by their app alone.
DetectedMeeting call(const QString& appID, std::optional<WebMeetingService> service = {},
                     std::optional<QString> code = {})
{
    DetectedMeeting meeting(*MeetingApp::app(appID));
    meeting.service = service;
    meeting.meetingCode = std::move(code);
    return meeting;
}

// The defaults describe a normal invitation: timed, not declined, with attendees. A case then
// names only the flag it is about.
struct EventFlags {
    bool isAllDay = false;
    bool isDeclined = false;
    bool hasAttendees = true;
};

// Times are seconds from now(), negative for the past: -300 and 600 make an event that began five
// minutes ago and ends in ten. The values fill CalendarEvent by position, so a change to the order
// of its members must be followed here.
CalendarEvent event(const QString& title, qint64 from, qint64 to, const QString& text = {}, EventFlags flags = {})
{
    return {title, now().addSecs(from), now().addSecs(to), flags.isAllDay, flags.isDeclined, flags.hasAttendees,
            text, {}};
}

// The expected value is the title of the event to be picked; an empty one means that none may be.
// Titles therefore have to differ within a case.
struct CalendarCase {
    QString description;
    DetectedMeeting call;
    QList<CalendarEvent> events;
    std::optional<QString> expected;
};

QList<CalendarCase> calendarCases()
{
    const QString zoomLink = https(WebHosts::kZoom[0], QStringLiteral("/j/123"));
    const QString companyZoomLink =
        QStringLiteral("https://acme.") + QLatin1String(WebHosts::kZoom[0]) + QStringLiteral("/j/123?pwd=x");
    const QString otherRoom = https(WebHosts::kMeet, QStringLiteral("/xyz-abcd-efg"));
    // Neither call carries a service or a room code, so the choice rests on the app and the
    // events.
    const auto teams = [] { return call(QStringLiteral("teams")); };
    const auto slack = [] { return call(QStringLiteral("slack")); };
    // Each rejected event is built so that one property decides. The all-day one spans from 10
    // hours before now to over 13 hours after it and has attendees, so only its flag rules it out;
    // the declined one is in progress and has a Teams link. The cases also bound how early an
    // event may match: starts 120 and 300 seconds ahead are accepted, 1200 is not.
    return {
        {QStringLiteral("the Meet room's code picks the event among two Meet calls"),
         call(QStringLiteral("chrome"), WebMeetingService::googleMeet, QStringLiteral("abc-defg-hij")),
         {event(QStringLiteral("Standup"), -300, 600, otherRoom),
          event(QStringLiteral("Design review"), -120, 3600, QStringLiteral("Join: ") + meetRoom())},
         QStringLiteral("Design review")},
        {QStringLiteral("Teams: the event with a Teams link, not the one without"), teams(),
         {event(QStringLiteral("Lunch"), -600, 3000, {}, {.hasAttendees = false}),
          event(QStringLiteral("Weekly sync"), 0, 1800, teamsMeeting())},
         QStringLiteral("Weekly sync")},
        {QStringLiteral("a declined event doesn't count; the only other one with attendees does"), teams(),
         {event(QStringLiteral("Declined sync"), 0, 1800, teamsMeeting(), {.isDeclined = true}),
          event(QStringLiteral("1:1"), -300, 1500)},
         QStringLiteral("1:1")},
        {QStringLiteral("an all-day event isn't a call"), teams(),
         {event(QStringLiteral("Offsite"), -36000, 48000, {}, {.isAllDay = true})},
         std::nullopt},
        {QStringLiteral("a huddle: the only event in progress"), slack(),
         {event(QStringLiteral("Pairing"), -1200, 2400)},
         QStringLiteral("Pairing")},
        {QStringLiteral("a huddle during two events: no guess"), slack(),
         {event(QStringLiteral("Pairing"), -1200, 2400), event(QStringLiteral("Office hours"), -1800, 1800)},
         std::nullopt},
        {QStringLiteral("Teams: an event with a Zoom link is another call"), teams(),
         {event(QStringLiteral("Customer call"), 0, 1800, zoomLink)},
         std::nullopt},
        {QStringLiteral("Zoom: a company's own subdomain of zoom.us is a Zoom link"), call(QStringLiteral("zoom")),
         {event(QStringLiteral("Customer call"), 120, 1800, companyZoomLink)},
         QStringLiteral("Customer call")},
        // The ended event starts nearer to now than the next one: counted, it would win.
        {QStringLiteral("an event that just ended doesn't count, one about to start does"), teams(),
         {event(QStringLiteral("Earlier"), -240, -60, teamsMeeting()),
          event(QStringLiteral("Next"), 300, 2100, teamsMeeting())},
         QStringLiteral("Next")},
        {QStringLiteral("an event in 20 minutes is too far"), teams(),
         {event(QStringLiteral("Later"), 1200, 3000, teamsMeeting())},
         std::nullopt},
        {QStringLiteral("a browser call not identified: any call's link"), call(QStringLiteral("safari")),
         {event(QStringLiteral("Lunch"), -600, 3000), event(QStringLiteral("Review"), -60, 1740, meetRoom())},
         QStringLiteral("Review")},
    };
}

void checkEvents(const SelfTest::Checks& checks)
{
    for (const CalendarCase& each : calendarCases()) {
        const std::optional<CalendarEvent> found = CalendarMatch::event(each.call, each.events, now());
        // Only titles are compared, which also lets "no event found" and "none expected" match as
        // two empty values.
        const std::optional<QString> title = found ? std::optional(found->title) : std::nullopt;
        // The lambda borrows the loop's variables, so it is valid only while this turn of the loop
        // lasts.
        checks.check(title == each.expected, each.description, [&] {
            return QStringLiteral("expected ") + each.expected.value_or(QStringLiteral("nothing"))
                   + QStringLiteral(", got ") + title.value_or(QStringLiteral("nothing"));
        });
    }
}

void checkFileNames(const SelfTest::Checks& checks)
{
    // Six times 19 characters make 114, well over the length kept. The expected name is the first
    // 79, four whole repeats plus "Qua", and an ellipsis, 80 in all.
    const QString repeated = QStringLiteral("Quarterly planning ").repeated(6);
    // A colon becomes a spaced hyphen, a slash a plain one and a line break a space. Outer spaces
    // and dots are dropped, and a title of blanks alone gives no name.
    const struct {
        QString input;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("Q3 plan: review/next steps"), QStringLiteral("Q3 plan - review-next steps")},
        {QStringLiteral("  .hidden.  "), QStringLiteral("hidden")},
        {QStringLiteral("Line one\nLine two"), QStringLiteral("Line one Line two")},
        {QStringLiteral("   "), std::nullopt},
        {repeated, repeated.left(79).trimmed() + QChar(0x2026)},
    };
    for (const auto& each : cases) {
        const std::optional<QString> result = DetectedMeeting::fileSafe(each.input);
        checks.check(result == each.expected, QStringLiteral("file name for ") + CheckTexts::quoted(each.input), [&] {
            return QStringLiteral("expected ") + CheckTexts::optional(each.expected) + QStringLiteral(", got ")
                   + CheckTexts::optional(result);
        });
    }
}

void checkLabels(const SelfTest::Checks& checks)
{
    // The app is a browser, but the label has to name the service: with an event title it reads
    // "title (service)".
    DetectedMeeting meet = call(QStringLiteral("chrome"), WebMeetingService::googleMeet);
    meet.eventTitle = QStringLiteral("Weekly sync");
    checks.check(meet.label() == QLatin1String("Weekly sync (Google Meet)"), QStringLiteral("label"),
                 [&meet] { return meet.label(); });
    // With neither event nor service, the label falls back on the app's own name.
    checks.check(call(QStringLiteral("teams")).label() == QLatin1String("Teams meeting"),
                 QStringLiteral("label without an event"));
}

void checkRoomCodes(const SelfTest::Checks& checks)
{
    // The mail tab comes first, so the search has to go on past a tab without a code.
    const std::optional<QString> code = WebMeetingServices::meetRoomCode({kGmail, meetRoomWithAccount()});
    const std::optional<QString> none = WebMeetingServices::meetRoomCode({meetLanding()});
    checks.check(code == QStringLiteral("abc-defg-hij") && !none, QStringLiteral("Meet room codes from tabs"));
}

void checkAddresses(const SelfTest::Checks& checks)
{
    // Upper case is lowered, an encoded at sign is decoded and the query after the address is cut
    // off. An empty mailto, one without an at sign and a web link each give no address.
    const struct {
        QString address;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("mailto:Ada.Lovelace@Example.COM"), QStringLiteral("ada.lovelace@example.com")},
        {QStringLiteral("mailto:Grace%40Example.org?subject=hi"), QStringLiteral("grace@example.org")},
        {QStringLiteral("mailto:"), std::nullopt},
        {QStringLiteral("mailto:nobody"), std::nullopt},
        {QStringLiteral("https://www.example.org/about"), std::nullopt},
    };
    for (const auto& each : cases) {
        const std::optional<QString> result = CalendarEvent::Attendee::emailIn(each.address);
        checks.check(result == each.expected, QStringLiteral("address in ") + each.address, [&] {
            return QStringLiteral("expected ") + CheckTexts::optional(each.expected) + QStringLiteral(", got ")
                   + CheckTexts::optional(result);
        });
    }
}

} // namespace

int checkTabRecognition()
{
    SelfTest::SuiteRun run;
    for (const TabCase& each : tabCases()) {
        const std::optional<WebMeetingService> result = WebMeetingServices::identify(each.tabs);
        // Counted whether it passed or not, since the total in the summary comes from this run.
        run.count(result == each.expected);
        if (result != each.expected)
            SelfTest::print(QStringLiteral("FAIL tabs ") + CheckTexts::list(each.tabs) + QStringLiteral(": expected ")
                            + serviceName(each.expected) + QStringLiteral(", got ") + serviceName(result));
    }
    // The words in braces are filled in by finish() from the run's counts.
    return run.finish({QStringLiteral("Tab recognition: {passed}/{total} passed")});
}

int checkCalendarMatching()
{
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("calendar")));
    checkEvents(checks);
    checkFileNames(checks);
    checkLabels(checks);
    checkRoomCodes(checks);
    checkAddresses(checks);
    // Finishing has to come after all five groups, as they count into this one run.
    return checks.suiteRun().finish(SelfTest::Summary::counted(QStringLiteral("Calendar matching")));
}

} // namespace pm::DetectionChecks
