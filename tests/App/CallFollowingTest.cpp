/*
 * Checks how AppModel follows a call from its start to its end: which call is current, what is
 * logged, and when the panel and the recorder are used. The first test goes the whole way, from
 * changes in the audio graph through the detector's countdowns to the model; the others hand
 * detector events straight to handle(). Calendar answers arrive when a test calls runLookups(), so
 * it decides what happens before them. Results are read from the model and from the rig's lists of
 * log entries and calls, which are often cleared so that only the step under test is left in them.
 */
#include "AppModelRig.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm {
namespace {

using EventKind = MeetingDetector::Event::Kind;
using State = AppModel::RecorderState;
using GraphState = GraphNode::State;
using test::AppModelRig;
using test::event;
using test::meetingIn;

// Pids no process has: above the kernel's largest.
constexpr int kZoomPid = 0x7FFFFFF0;
// One below Zoom's, so the two differ and both stay above the largest pid.
constexpr int kSlackPid = kZoomPid - 1;
enum NodeID : uint32_t { kZoomInput = 40, kSlackInput = 41, kSlackOutput = 42 };

// Zoom and Slack as the audio graph shows them, both silent at first.
void addCallApps(AppModelRig& rig)
{
    // The last argument of each node is the client that owns it, 30 for Zoom and 31 for Slack,
    // which is how a stream is traced to an app. Slack also gets an output stream; Zoom has only
    // an input.
    rig.builder.client(30, kZoomPid, "Zoom")
        .clientProperty(30, PipeWireKeys::kApplicationId, "us.zoom.Zoom")
        .client(31, kSlackPid, "slack")
        .clientProperty(31, PipeWireKeys::kApplicationId, "com.slack.Slack")
        .node(kZoomInput, PipeWireKeys::kStreamInputClass, "zoom-in", "In", GraphState::idle, 30)
        .node(kSlackInput, PipeWireKeys::kStreamInputClass, "slack-in", "In", GraphState::idle, 31)
        .node(kSlackOutput, PipeWireKeys::kStreamOutputClass, "slack-out", "Out", GraphState::idle, 31);
    rig.graph.applySnapshot(rig.builder.snapshot());
}

// Changes all the given nodes first and applies one snapshot, so Slack's input and output start
// together and the detector never sees one without the other. Nodes not named keep their state.
void setRunning(AppModelRig& rig, std::initializer_list<NodeID> nodes, bool running)
{
    for (NodeID node : nodes)
        rig.builder.setState(node, running ? GraphState::running : GraphState::idle);
    rig.graph.applySnapshot(rig.builder.snapshot());
}

// Began a minute before now and ends half an hour after it, so a call starting now falls within
// it. The second attendee has no name, which makes the address stand in for it in the log.
CalendarEvent weeklySyncEvent(const QDateTime& now)
{
    CalendarEvent event;
    event.title = QStringLiteral("Weekly sync");
    event.start = now.addSecs(-60);
    event.end = now.addSecs(1800);
    event.hasAttendees = true;
    event.attendees = {{QStringLiteral("Ana"), QStringLiteral("ana@x.org")}, {QString(), QStringLiteral("b@y.org")}};
    return event;
}

// Calendar access with the given events. An empty list means that there is access but nothing
// matches, which is reported differently from having no access.
void grantCalendar(AppModelRig& rig, QList<CalendarEvent> events)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    rig.calendar = {true, now, std::move(events)};
}

TEST(CallFollowing, FollowsTheFirstCallAndThenTheOneStillInProgress)
{
    AppModelRig rig;
    addCallApps(rig);
    rig.calendar = {true, QDateTime::currentDateTimeUtc(), {}};
    AppModel& model = *rig.model;
    model.start();
    // Drops what starting the model logged, so the messages below begin with the first call.
    rig.entries.clear();

    setRunning(rig, {kZoomInput}, true);
    // A running stream is not yet a call: the countdowns have to be moved on. An advance of 2 is
    // enough for a start, and the end further down gets 8.
    rig.countdowns.advance(2);
    ASSERT_TRUE(model.currentMeeting());
    // Kept to show later that the very same call is still followed, which the app's name alone
    // would not prove.
    const QUuid zoomCall = model.currentMeeting()->id;
    EXPECT_EQ(model.currentMeeting()->app.id, "zoom");
    EXPECT_EQ(rig.messages(), QStringList{"Zoom meeting started"});
    EXPECT_TRUE(model.isPanelVisible());
    EXPECT_EQ(rig.callsNamed("showPanel").size(), 1);
    EXPECT_EQ(model.appsInCall().size(), 1);

    setRunning(rig, {kSlackInput, kSlackOutput}, true);
    rig.countdowns.advance(2);
    EXPECT_EQ(model.currentMeeting()->id, zoomCall) << "a second call is not followed";
    EXPECT_EQ(rig.messages().size(), 1);
    // The second call is counted among the apps in a call although the model does not follow it.
    // That is how it can take over when the first one ends.
    EXPECT_EQ(model.appsInCall().size(), 2);
    QStringList processes;
    for (const AudioProcessInfo& process : model.audioProcesses())
        processes.append(process.name);
    // By character code Z (90) would come before s (115) and Zoom would be first.
    EXPECT_EQ(processes, (QStringList{"slack", "Zoom"})) << "sorted without regard to case";

    setRunning(rig, {kZoomInput}, false);
    rig.countdowns.advance(8);
    ASSERT_TRUE(model.currentMeeting());
    EXPECT_EQ(model.currentMeeting()->app.id, "slack");
    // Slack's call began while Zoom's was running, but its start is logged only when the model
    // turns to it, after Zoom's end.
    EXPECT_EQ(rig.messages(), (QStringList{"Zoom meeting started", "Zoom meeting ended", "Slack huddle started"}));
}

TEST(CallFollowing, AnIdentifiedCallKeepsWhatTheCalendarSaid)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    grantCalendar(rig, {weeklySyncEvent(QDateTime::currentDateTimeUtc())});
    model.start();
    const DetectedMeeting call = meetingIn("chrome");
    model.handle(event(EventKind::started, call));
    rig.runLookups();
    ASSERT_EQ(model.currentMeeting()->eventTitle, "Weekly sync");

    // Copied from the event as first sent, so it has no title or attendees. The model has to carry
    // those over from its current meeting when an update replaces it.
    DetectedMeeting identified = call;
    identified.service = WebMeetingService::googleMeet;
    rig.entries.clear();
    model.handle(event(EventKind::updated, identified));
    EXPECT_EQ(model.currentMeeting()->service, WebMeetingService::googleMeet);
    EXPECT_EQ(model.currentMeeting()->eventTitle, "Weekly sync");
    EXPECT_EQ(model.currentMeeting()->attendees.size(), 2);
    EXPECT_EQ(rig.messages(), QStringList{"Call identified as Google Meet in Google Chrome"});
    // The first lookup has already retitled the session, so the last call is the one that counts;
    // it names the service now known.
    EXPECT_EQ(rig.callsNamed("retitleSession").last(), "retitleSession Weekly sync (Google Meet)");
    rig.runLookups();
    EXPECT_EQ(rig.messages().size(), 1) << "the same title found again says nothing";

    // Another call with an id of its own. Updates and ends must be matched by id, or this end
    // would close the Chrome call.
    DetectedMeeting other = meetingIn("teams");
    model.handle(event(EventKind::updated, other));
    model.handle(event(EventKind::ended, other));
    EXPECT_EQ(model.currentMeeting()->id, call.id) << "events of another call change nothing";
}

// A recorder that is starting cannot stop yet, and one that is saving cannot start yet, so the
// model notes the wish in stopWhenStarted or recordWhenSaved and acts on it later. Each case sets
// one state, sends one event and checks both notes, the panel and the exact calls made.
TEST(CallFollowing, ACallsEndAndBeginAreCarriedAcrossTheBusyStates)
{
    struct Case {
        const char* name;
        State state;
        bool stopWhenStarted;
        EventKind kind;
        bool expectStopWhenStarted;
        bool expectRecordWhenSaved;
        bool expectPanel;
        QStringList expectCalls;
    };
    const DetectedMeeting call = meetingIn("zoom");
    // The two rows that begin a call while starting differ only in stopWhenStarted. If the running
    // start is going to stop at once, the new call must be recorded after the save, so
    // recordWhenSaved becomes true. If it is to go on, it serves the new call and nothing is
    // noted.
    const Case cases[] = {
        {"ended while starting stops once started", State::starting(), false, EventKind::ended, true, false, true, {}},
        {"ended while idle hides the panel", State::idle(), false, EventKind::ended, false, false, false,
         {"orderOutPanel"}},
        {"ended while recording stops", State::recording(QDateTime::currentDateTime()), false, EventKind::ended, false,
         false, true, {"stopRecording"}},
        {"ended while saving waits", State::saving(), false, EventKind::ended, false, false, true, {}},
        {"begun while saving is recorded after the save", State::saving(), false, EventKind::started, false, true, true,
         {"showPanel"}},
        {"begun while a start that stops at once runs", State::starting(), true, EventKind::started, true, true, true,
         {"showPanel"}},
        {"begun while starting for good", State::starting(), false, EventKind::started, false, false, true,
         {"showPanel"}},
        {"begun over a saved result clears it", State::saved("/r/a.m4a"), false, EventKind::started, false, false, true,
         {"clearResult zoom", "showPanel"}},
    };
    for (const Case& c : cases) {
        AppModelRig rig;
        rig.stopSaves = false;
        AppModel& model = *rig.model;
        model.settings().setNameRecordingsAfterEvents(false);
        // A call has to be current before it can end. recordWhenSaved is set to true first because
        // each of the ended rows expects false: the end of a call must also withdraw the wish to
        // record it.
        if (c.kind == EventKind::ended) {
            model.handle(event(EventKind::started, call));
            rig.states.call.setRecordWhenSaved(true);
        }
        // The state is set after the start above, whose handling would have changed it. The panel
        // is made visible so that hiding it shows, and the calls are cleared last so that only
        // those of the tested event remain.
        rig.states.recorder.setState(c.state);
        rig.states.call.setStopWhenStarted(c.stopWhenStarted);
        rig.states.panel.setVisible(true);
        rig.calls.clear();
        model.handle(event(c.kind, call));
        EXPECT_EQ(model.stopWhenStarted(), c.expectStopWhenStarted) << c.name;
        EXPECT_EQ(model.recordWhenSaved(), c.expectRecordWhenSaved) << c.name;
        EXPECT_EQ(model.isPanelVisible(), c.expectPanel) << c.name;
        EXPECT_EQ(rig.calls, c.expectCalls) << c.name;
        // Whether a call is active follows from the event alone, whatever the recorder is doing.
        EXPECT_EQ(model.meetingActive(), c.kind == EventKind::started) << c.name;
    }
}

TEST(CallFollowing, AutoRecordStartsTheCallInsteadOfOfferingIt)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    model.settings().setAutoRecord(true);
    model.handle(event(EventKind::started, meetingIn("zoom")));
    // The whole list is compared, so a showPanel call next to the recording would fail as well.
    EXPECT_EQ(rig.calls, QStringList{"startRecording zoom"});
    EXPECT_FALSE(model.isPanelVisible());
}

TEST(CallFollowing, ACalendarEventNamesTheCall)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    grantCalendar(rig, {weeklySyncEvent(QDateTime::currentDateTimeUtc())});
    model.handle(event(EventKind::started, meetingIn("zoom")));
    // Removes the entry about the start, so the only one left is what the lookup adds.
    rig.entries.clear();
    rig.runLookups();
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "Zoom meeting is “Weekly sync” in your calendar");
    EXPECT_EQ(rig.entries[0].details, "Attendees: Ana, b@y.org");
    EXPECT_EQ(rig.entries[0].category, ActivityEntry::Category::detection);
    EXPECT_EQ(model.currentMeeting()->eventTitle, "Weekly sync");
    // With no web service known, the part in brackets is the app's own name for a call.
    EXPECT_EQ(rig.callsNamed("retitleSession"), QStringList{"retitleSession Weekly sync (Zoom meeting)"});
}

TEST(CallFollowing, ALateCalendarAnswerForAnEndedCallIsDropped)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    grantCalendar(rig, {weeklySyncEvent(QDateTime::currentDateTimeUtc())});
    // Kept in a variable so that the end carries the same id as the start.
    const DetectedMeeting first = meetingIn("zoom");
    model.handle(event(EventKind::started, first));
    model.handle(event(EventKind::ended, first));
    // Two lookups are now waiting, one for the ended Zoom call and one for this call. Both would
    // match the same event, so only the check against the current call keeps Zoom out of the log.
    model.handle(event(EventKind::started, meetingIn("teams")));
    // Switched off after the lookups were asked for; the answer for the current call is still
    // logged.
    model.settings().setNameRecordingsAfterEvents(false);
    rig.entries.clear();
    rig.runLookups();
    ASSERT_EQ(rig.entries.size(), 1) << "only the current call's answer counts";
    EXPECT_EQ(rig.entries[0].message, "Teams meeting is “Weekly sync” in your calendar");
}

TEST(CallFollowing, NoCalendarAccessIsReportedOncePerRun)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    rig.calendar = {false, {}, {}};
    // Each call is looked up and then ended, so the next one becomes current and is looked up too.
    // Three refusals must still give a single warning.
    for (const char* app : {"zoom", "teams", "slack"}) {
        const DetectedMeeting call = meetingIn(app);
        model.handle(event(EventKind::started, call));
        rig.runLookups();
        model.handle(event(EventKind::ended, call));
    }
    // The log also holds the start and end of each call, so only messages about the calendar are
    // compared.
    const QStringList warnings = rig.messages().filter("calendar");
    EXPECT_EQ(warnings,
              QStringList{"Recordings can't be named after calendar events: Parleyminder has no access to your calendars"});
}

TEST(CallFollowing, ABrowserCallIsReportedUnmatchedOnlyOnceIdentified)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    grantCalendar(rig, {});
    const DetectedMeeting call = meetingIn("chrome");
    model.handle(event(EventKind::started, call));
    rig.runLookups();
    // Until the service is known, a browser using the microphone may not be in a meeting at all,
    // so finding no event is not worth a message.
    EXPECT_TRUE(rig.messages().filter("No event").isEmpty());
    DetectedMeeting identified = call;
    identified.service = WebMeetingService::googleMeet;
    // The update asks the calendar again, now with a known service, and this time the missing
    // match is logged, once.
    model.handle(event(EventKind::updated, identified));
    rig.runLookups();
    EXPECT_EQ(rig.messages().filter("No event"),
              QStringList{"No event in your calendar matches the Google Meet in Google Chrome"});
}

} // namespace
} // namespace pm
