/*
 * Narrows the events to those that could be going on now, then tries three kinds of evidence from
 * strongest to weakest: the meeting code, a link to the call's own service, and being the only
 * unlinked event with attendees. The first two settle several hits by the nearest start; a step
 * without hits passes on to the next. Links are recognised by plain text search for host names.
 */
#include "Detection/CalendarMatch.h"

#include "Detection/WebHosts.h"
#include "Foundation/Trimming.h"

#include <algorithm>
#include <cstdlib>

namespace pm::CalendarMatch {

namespace {

constexpr qint64 kLookAhead = 600;  // seconds: an event starting this soon counts

using Hosts = QList<QLatin1String>;

const Hosts& meetHosts()
{
    static const Hosts hosts{QLatin1String(WebHosts::kMeet)};
    return hosts;
}

template <size_t N>
Hosts hostList(const std::array<const char*, N>& names)
{
    Hosts hosts;
    for (const char* name : names)
        hosts.append(QLatin1String(name));
    return hosts;
}

const Hosts& teamsHosts()
{
    static const Hosts hosts = hostList(WebHosts::kTeams);
    return hosts;
}

const Hosts& zoomHosts()
{
    static const Hosts hosts = hostList(WebHosts::kZoom);
    return hosts;
}

const Hosts& faceTimeHosts()
{
    static const Hosts hosts{QLatin1String(WebHosts::kFaceTime)};
    return hosts;
}

const Hosts& allHosts()
{
    static const Hosts hosts = meetHosts() + teamsHosts() + zoomHosts() + faceTimeHosts();
    return hosts;
}

Hosts hostsOf(const DetectedMeeting& meeting)
{
    // The service recognised from the tabs goes before the app, since it narrows a browser call
    // from all hosts to one service's.
    if (meeting.service == WebMeetingService::microsoftTeams)
        return teamsHosts();
    if (meeting.service == WebMeetingService::googleMeet)
        return meetHosts();
    if (meeting.app.id == QLatin1String("teams"))
        return teamsHosts();
    if (meeting.app.id == QLatin1String("zoom"))
        return zoomHosts();
    if (meeting.app.id == QLatin1String("facetime"))
        return faceTimeHosts();
    if (meeting.app.kind == MeetingApp::Kind::browser)
        return allHosts();
    // With no hosts of its own, a call skips the link step, and a link to any known service then
    // rules an event out in the last step.
    return {};
}

// An address on the host itself ("//host/") or on a subdomain of it (".host/").
bool linksToAny(const QString& text, const Hosts& hosts)
{
    // Only the text is lower-cased, so the hosts must be lower-case already. For the host
    // "example.org", "//example.org/a" and "//eu.example.org/a" match, while "//notexample.org/a"
    // and "//example.org.net/a" don't; the closing slash is required.
    const QString lower = text.toLower();
    return std::any_of(hosts.begin(), hosts.end(), [&](QLatin1String host) {
        return lower.contains(QStringLiteral("//") + host + QLatin1Char('/'))
            || lower.contains(QLatin1Char('.') + host + QLatin1Char('/'));
    });
}

// The event starting nearest to now; the first of a tie.
std::optional<CalendarEvent> closest(const QList<CalendarEvent>& events, const QDateTime& now)
{
    // The distance counts both ways: an event begun 5 minutes ago beats one starting in 8.
    const auto distance = [&](const CalendarEvent& event) { return std::llabs(now.msecsTo(event.start)); };
    const auto found = std::min_element(events.begin(), events.end(), [&](const auto& a, const auto& b) {
        return distance(a) < distance(b);
    });
    if (found == events.end())
        return std::nullopt;
    return *found;
}

template <typename Predicate>
QList<CalendarEvent> filtered(const QList<CalendarEvent>& events, Predicate predicate)
{
    QList<CalendarEvent> kept;
    std::copy_if(events.begin(), events.end(), std::back_inserter(kept), predicate);
    return kept;
}

bool isCandidate(const CalendarEvent& event, const QDateTime& now)
{
    // At 10:00 an event starting at 10:10 still counts and one at 10:11 doesn't; one that ends at
    // exactly 10:00 is over.
    return !event.isAllDay && !event.isDeclined && !Trimming::isBlank(event.title)
        && event.start <= now.addSecs(kLookAhead) && event.end > now;
}

} // namespace

std::optional<CalendarEvent> event(const DetectedMeeting& meeting, const QList<CalendarEvent>& events,
                                   const QDateTime& now)
{
    const QList<CalendarEvent> candidates
        = filtered(events, [&](const CalendarEvent& event) { return isCandidate(event, now); });

    if (meeting.meetingCode) {
        const QString code = meeting.meetingCode->toLower();
        const auto holding = filtered(candidates, [&](const CalendarEvent& e) { return e.text.toLower().contains(code); });
        if (!holding.isEmpty())
            return closest(holding, now);
    }

    const Hosts own = hostsOf(meeting);
    if (!own.isEmpty()) {
        const auto linked = filtered(candidates, [&](const CalendarEvent& e) { return linksToAny(e.text, own); });
        if (!linked.isEmpty())
            return closest(linked, now);
    }

    // For a browser call of unknown service, own holds all hosts, so this list stays empty and
    // attendees alone decide.
    Hosts others;
    for (const QLatin1String host : allHosts()) {
        if (!own.contains(host))
            others.append(host);
    }
    const auto unlinked = filtered(candidates, [&](const CalendarEvent& e) {
        return e.hasAttendees && !linksToAny(e.text, others);
    });
    // Two or more would be a guess.
    if (unlinked.size() == 1)
        return unlinked.first();
    return std::nullopt;
}

} // namespace pm::CalendarMatch
