// The detector's events and the calendar's answers, turned into the app model's current call
// and its recorder's starts, stops and offers.

#include "App/CallFollowing.h"

#include "Detection/CalendarMatch.h"

#include <QPointer>
#include <QStringList>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;
using Kind = AppModel::RecorderState::Kind;

// An attendee without a name is listed by email.
QString attendeeList(const QList<CalendarEvent::Attendee>& attendees)
{
    QStringList names;
    for (const CalendarEvent::Attendee& attendee : attendees)
        names.append(!attendee.name.isEmpty() ? attendee.name : attendee.email.value_or(QString()));
    return names.join(QStringLiteral(", "));
}

} // namespace

CallFollowing::CallFollowing(AppModel& model, CallStatus& status, std::function<AppModel::CalendarAnswer()> askCalendar,
                             AppModel::CalendarRunner calendarRunner)
    : m_model(model)
    , m_status(status)
    , m_askCalendar(std::move(askCalendar))
    , m_calendarRunner(std::move(calendarRunner))
{
}

// Follows one call at a time. A call that starts while another is current is ignored here, and
// ended() takes it up from the detector's active calls. Updates and ends count only for the
// current call's ID.
void CallFollowing::handle(const MeetingDetector::Event& event)
{
    const std::optional<DetectedMeeting>& current = m_model.currentMeeting();
    switch (event.kind) {
    case MeetingDetector::Event::Kind::started:
        if (!current)
            begin(event.meeting);
        return;
    case MeetingDetector::Event::Kind::updated:
        if (current && current->id == event.meeting.id)
            updated(event.meeting);
        return;
    case MeetingDetector::Event::Kind::ended:
        if (current && current->id == event.meeting.id)
            ended(event.meeting);
        return;
    }
}

void CallFollowing::dropCarries()
{
    m_status.setStopWhenStarted(false);
    m_status.setRecordWhenSaved(false);
}

// Leaves stopWhenStarted alone, unlike dropCarries(): the end of a save settles nothing about a
// recording that is starting.
void CallFollowing::dropAwaitingCall()
{
    m_status.setRecordWhenSaved(false);
}

// Takes a copy, because the detector's meeting lacks the calendar's title and attendees, which are
// filled in before it replaces the current one. Needs a current call, which handle() has checked.
void CallFollowing::updated(DetectedMeeting meeting)
{
    m_model.log(Level::info, Category::detection, tr("Call identified as %1").arg(meeting.fullName()));
    // What the calendar told about the call stays with it.
    meeting.eventTitle = m_model.currentMeeting()->eventTitle;
    meeting.attendees = m_model.currentMeeting()->attendees;
    m_status.setCurrentMeeting(meeting);
    m_model.retitleSession(meeting.label(), meeting.attendees, meeting.id);
    // Asked again because the match is made from the meeting, which has just changed. The new
    // meeting must already be current, as applyCalendar() reads it from the model.
    lookUpEvent(meeting);
}

// Settles the recorder for the ended call first and only then begins the next one, so that begin()
// sees the flags and state this leaves.
void CallFollowing::ended(const DetectedMeeting& meeting)
{
    m_model.log(Level::info, Category::detection, tr("%1 ended").arg(meeting.fullName()));
    m_status.setCurrentMeeting(std::nullopt);
    // The call that was to be recorded after the save is the one that has ended.
    m_status.setRecordWhenSaved(false);
    switch (m_model.state().kind) {
    // A recording that is still starting isn't stopped here; the flag carries the stop until it
    // has started.
    case Kind::starting:
        m_status.setStopWhenStarted(true);
        break;
    case Kind::idle:
        m_model.hidePanel();
        break;
    case Kind::recording:
        m_model.stopRecording();
        break;
    case Kind::saved:
    case Kind::failed:
    case Kind::saving:
        break;
    }
    // Calls A and B overlap: B's start was ignored while A was current, so B begins now. If A
    // ended while its recording was starting, stopWhenStarted is set by this point, and begin()
    // marks B to be recorded after the save.
    if (!m_model.detector().activeMeetings().isEmpty())
        begin(m_model.detector().activeMeetings().first());
}

// Makes the call current before the calendar is asked, then prepares the recorder according to its
// state, and last starts a recording or offers the panel.
void CallFollowing::begin(const DetectedMeeting& meeting)
{
    m_model.log(Level::info, Category::detection, tr("%1 started").arg(meeting.fullName()));
    m_status.setCurrentMeeting(meeting);
    lookUpEvent(meeting);
    switch (m_model.state().kind) {
    case Kind::saved:
    case Kind::failed:
        m_model.clearResult(meeting);
        break;
    // A start that is to be stopped belongs to an earlier call, so this one waits for its save.
    // Without that flag the starting recording simply goes on and nothing is carried.
    case Kind::starting:
        if (m_model.stopWhenStarted())
            m_status.setRecordWhenSaved(true);
        break;
    case Kind::saving:
        m_status.setRecordWhenSaved(true);
        break;
    case Kind::recording:
    case Kind::idle:
        break;
    }
    // Reached from every state. Recording automatically takes precedence: with both settings on,
    // the panel isn't requested here.
    if (m_model.settings().autoRecord())
        m_model.startRecording(meeting);
    else if (m_model.settings().showPanelOnMeeting())
        m_model.showPanel();
}

void CallFollowing::lookUpEvent(const DetectedMeeting& meeting)
{
    if (!m_model.settings().nameRecordingsAfterEvents() || !m_askCalendar)
        return;
    // The answer can arrive after this object is gone; the guarded pointer then turns it into
    // nothing. The meeting's ID travels along by value, so the answer can be matched to its call.
    QPointer<CallFollowing> self(this);
    auto apply = [self, id = meeting.id](const AppModel::CalendarAnswer& answer) {
        if (self)
            self->applyCalendar(id, answer);
    };
    // A runner that was passed in replaces the background thread altogether.
    if (m_calendarRunner)
        return m_calendarRunner(m_askCalendar, std::move(apply));
    // The work holds its own copy of the calendar function and so doesn't touch this object from
    // the other thread. It ignores the stop token: a lookup under way runs to its end.
    m_calendarWork.start<AppModel::CalendarAnswer>(
        [ask = m_askCalendar](const std::stop_token&) { return ask(); },
        std::function<void(AppModel::CalendarAnswer)>(std::move(apply)));
}

void CallFollowing::applyCalendar(const QUuid& meetingID, const AppModel::CalendarAnswer& answer)
{
    if (!answer.granted) {
        // Logged once in this object's lifetime, since each call and each update of it asks again.
        if (!m_reportedNoCalendarAccess) {
            m_reportedNoCalendarAccess = true;
            m_model.log(Level::warning, Category::detection,
                        tr("Recordings can't be named after calendar events: Parleyminder has no access to your calendars"));
        }
        return;
    }
    // A late answer counts only while the call it was asked for is still the current one.
    const std::optional<DetectedMeeting>& current = m_model.currentMeeting();
    if (!current || current->id != meetingID)
        return;
    const std::optional<CalendarEvent> event = CalendarMatch::event(*current, answer.events, answer.now);
    if (!event) {
        // A browser call whose service is still unknown may yet be identified, and updated() then
        // repeats the lookup, so a missing match isn't reported yet. A title found earlier also
        // stays when a later lookup finds none.
        const bool beingIdentified = current->app.kind == MeetingApp::Kind::browser && !current->service
                                     && m_model.settings().identifyBrowserMeetings();
        if (current->eventTitle || beingIdentified)
            return;
        m_model.log(Level::info, Category::detection,
                    tr("No event in your calendar matches the %1").arg(current->fullName()));
        return;
    }
    // Repeated lookups for one call usually find the same event; stopping here avoids retitling
    // and logging it again.
    if (current->eventTitle == event->title)
        return;
    // Works on a copy, because `current` refers to the model's published value, which the status
    // replaces below.
    DetectedMeeting named = *current;
    named.eventTitle = event->title;
    named.attendees = event->attendees;
    m_status.setCurrentMeeting(named);
    m_model.retitleSession(named.label(), named.attendees, named.id);
    const std::optional<QString> details =
        event->attendees.isEmpty() ? std::nullopt
                                   : std::optional(tr("Attendees: %1").arg(attendeeList(event->attendees)));
    //: Activity log. %1 is the call's name, %2 the calendar event's title.
    m_model.log(Level::info, Category::detection,
                tr("%1 is “%2” in your calendar").arg(named.fullName(), event->title), details);
}

} // namespace pm
