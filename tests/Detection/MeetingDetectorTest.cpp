/*
 * Drives a MeetingDetector through scripted audio graphs and checks which calls it reports and
 * when. Rig ties it together: a change to the builder is applied to the graph as a snapshot, the
 * detector sees it through the hardware, and its events are noted with the time of hand-moved
 * countdowns. Native apps run on made-up pids; the browser tests use a real process named chrome
 * and a session file on disk, from which the tabs are read. That reading finishes in the real
 * event loop, while the countdowns move only when a test advances them.
 */
#include "AudioSystem/AudioHardware.h"
#include "AudioTestSupport.h"
#include "CopiedProgram.h"
#include "Detection/MeetingDetector.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Support/ManualCountdowns.h"
#include "Support/QtPrinters.h"
#include "Support/SNSSWriter.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace pm {
namespace {

using AudioTest::GraphBuilder;
using Kind = MeetingDetector::Event::Kind;
using State = GraphNode::State;

// Pids no process has: above the kernel's largest.
constexpr int kZoomPid = 0x7FFFFFF0;
constexpr int kSlackPid = kZoomPid - 1;
constexpr int kSlackHelperPid = kZoomPid - 2;
constexpr int kOtherPid = kZoomPid - 3;

enum NodeID : uint32_t { kZoomInput = 40, kSlackInput = 41, kSlackOutput = 42, kOtherOutput = 43 };

struct Seen {
    double at;
    Kind kind;
    QString app;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    // Indexed by the value of Kind, so the order has to follow the enum's.
    static const char* kinds[] = {"started", "updated", "ended"};
    *out << kinds[int(seen.kind)] << " " << seen.app.toStdString() << " at " << seen.at;
}

// A detector over a graph the check scripts, with countdowns it moves by hand.
class Rig {
public:
    Rig()
    {
        // Slack is two processes with one application id, the input in client 31 and the output in
        // 32, so its call can be seen only by taking both together. The streams start idle, and
        // the first snapshot is applied before the detector starts.
        builder
            .client(30, kZoomPid, "Zoom")
            .clientProperty(30, PipeWireKeys::kApplicationId, "us.zoom.Zoom")
            .client(31, kSlackPid, "Slack")
            .clientProperty(31, PipeWireKeys::kApplicationId, "com.slack.Slack")
            .client(32, kSlackHelperPid, "Slack Helper")
            .clientProperty(32, PipeWireKeys::kApplicationId, "com.slack.Slack")
            .client(33, kOtherPid, "Music")
            .node(kZoomInput, PipeWireKeys::kStreamInputClass, "zoom-in", "In", State::idle, 30)
            .node(kSlackInput, PipeWireKeys::kStreamInputClass, "slack-in", "In", State::idle, 31)
            .node(kSlackOutput, PipeWireKeys::kStreamOutputClass, "slack-out", "Out", State::idle, 32)
            .node(kOtherOutput, PipeWireKeys::kStreamOutputClass, "music-out", "Out", State::idle, 33);
        show();
        detector.start();
    }

    void set(NodeID node, bool running)
    {
        builder.setState(node, running ? State::running : State::idle);
        show();
    }
    void show() { graph.applySnapshot(builder.snapshot()); }

    GraphBuilder builder;
    AudioGraph graph;
    AudioHardware hardware{graph, {}};
    test::ManualCountdowns countdowns;
    QList<Seen> seen;
    QList<DetectedMeeting> meetings;
    bool processesChanged = false;
    // Called after each event is noted.
    std::function<void(const MeetingDetector::Event&)> afterEvent;
    // Last of the members: it is built from the hardware and the countdowns, and its callbacks
    // write to the lists above, so those have to exist before it and outlive it.
    MeetingDetector detector{hardware, countdowns.start(), {},
                             MeetingDetector::Reports{[this](const MeetingDetector::Event& event) {
                                                          seen.append({countdowns.now(), event.kind,
                                                                       event.meeting.app.id});
                                                          meetings.append(event.meeting);
                                                          if (afterEvent)
                                                              afterEvent(event);
                                                      },
                                                      [this] { processesChanged = true; }}};
};

enum class Do { zoomIn, zoomOff, slackIn, slackOut, slackOutOff, otherPlays, disableZoom, enableAll };

struct Step {
    double at;
    Do action;
};

void perform(Rig& rig, Do action)
{
    // Also collects every id for enableAll. It stands before the switch, since a jump to a later
    // case label may not cross its initialisation.
    QSet<QString> withoutZoom;
    switch (action) {
    case Do::zoomIn:
        return rig.set(kZoomInput, true);
    case Do::zoomOff:
        return rig.set(kZoomInput, false);
    case Do::slackIn:
        return rig.set(kSlackInput, true);
    case Do::slackOut:
        return rig.set(kSlackOutput, true);
    case Do::slackOutOff:
        return rig.set(kSlackOutput, false);
    case Do::otherPlays:
        return rig.set(kOtherOutput, true);
    case Do::disableZoom:
        withoutZoom = rig.detector.enabledAppIDs();
        withoutZoom.remove("zoom");
        return rig.detector.setEnabledAppIDs(withoutZoom);
    case Do::enableAll:
        for (const MeetingApp& app : MeetingApp::all())
            withoutZoom.insert(app.id);
        return rig.detector.setEnabledAppIDs(withoutZoom);
    }
}

TEST(MeetingDetector, CallsStartAfter2SecondsAndEndAfter8)
{
    struct Scenario {
        const char* name;
        QList<Step> steps;
        QList<Seen> expected;
    };
    // A start is reported 2 s after the condition first holds, an end 8 s after it first fails.
    // Zoom back on at 1.5 starts at 3.5; Zoom off at 5 ends at 13, and the evaluation at 9 doesn't
    // move that. Slack needs input and output, so with output from 1.5 its call starts at 3.5,
    // while Zoom, off at 6, ends at 14 on its own timer.
    const Scenario scenarios[] = {
        {"Zoom input starts a call 2 s after it is seen", {{0.5, Do::zoomIn}}, {{2.5, Kind::started, "zoom"}}},
        {"input gone within 2 s is no call", {{0, Do::zoomIn}, {1.9, Do::zoomOff}}, {}},
        {"input back within 2 s starts the wait again",
         {{0, Do::zoomIn}, {1, Do::zoomOff}, {1.5, Do::zoomIn}},
         {{3.5, Kind::started, "zoom"}}},
        {"evaluations seeing no change leave the wait alone",
         {{0, Do::zoomIn}, {1, Do::otherPlays}, {1.5, Do::slackIn}},
         {{2, Kind::started, "zoom"}}},
        {"off for 5 s and back is the same call",
         {{0, Do::zoomIn}, {3, Do::zoomOff}, {8, Do::zoomIn}},
         {{2, Kind::started, "zoom"}}},
        {"off for good ends the call 8 s after the first evaluation seeing it",
         {{0, Do::zoomIn}, {5, Do::zoomOff}, {9, Do::otherPlays}},
         {{2, Kind::started, "zoom"}, {13, Kind::ended, "zoom"}}},
        {"Slack input without output is no call", {{0, Do::slackIn}}, {}},
        {"Slack input and output in two processes is a call",
         {{0, Do::slackIn}, {1, Do::slackOut}},
         {{3, Kind::started, "slack"}}},
        {"Slack's output going ends its call",
         {{0, Do::slackIn}, {0, Do::slackOut}, {5, Do::slackOutOff}},
         {{2, Kind::started, "slack"}, {13, Kind::ended, "slack"}}},
        {"disabling Zoom in a call ends it after 8 s",
         {{0, Do::zoomIn}, {4, Do::disableZoom}},
         {{2, Kind::started, "zoom"}, {12, Kind::ended, "zoom"}}},
        {"disabling Zoom during its pending start cancels it", {{0, Do::zoomIn}, {1, Do::disableZoom}}, {}},
        {"enabling it again while it ends keeps the call",
         {{0, Do::zoomIn}, {4, Do::disableZoom}, {6, Do::enableAll}},
         {{2, Kind::started, "zoom"}}},
        {"two apps have two calls with their own timers",
         {{0, Do::zoomIn}, {1, Do::slackIn}, {1.5, Do::slackOut}, {6, Do::zoomOff}},
         {{2, Kind::started, "zoom"}, {3.5, Kind::started, "slack"}, {14, Kind::ended, "zoom"}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        Rig rig;
        for (const Step& step : scenario.steps) {
            // Steps carry absolute times and advance takes a difference, so they have to be listed
            // in ascending order. Countdowns that fall due on the way fire before the step is
            // performed.
            rig.countdowns.advance(step.at - rig.countdowns.now());
            perform(rig, step.action);
        }
        // Well past both the 2 s and the 8 s delay, so a report that shouldn't come would have
        // shown up by now.
        rig.countdowns.advance(60);
        EXPECT_EQ(rig.seen, scenario.expected);

        // An ended call is the one that started; a call still on keeps its id.
        QHash<QString, QUuid> started;
        for (const DetectedMeeting& meeting : rig.meetings) {
            if (!started.contains(meeting.app.id))
                started.insert(meeting.app.id, meeting.id);
            EXPECT_EQ(meeting.id, started.value(meeting.app.id));
            EXPECT_FALSE(meeting.service);
        }
        for (const DetectedMeeting& active : rig.detector.activeMeetings())
            EXPECT_EQ(active.id, started.value(active.app.id));
    }
}

TEST(MeetingDetector, AppsInCallProcessesAndTheChangeCallback)
{
    Rig rig;
    bool& changed = rig.processesChanged;
    changed = false;
    rig.set(kSlackInput, true);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(rig.detector.appsInCall().isEmpty());

    changed = false;
    rig.set(kSlackOutput, true);
    EXPECT_TRUE(changed);
    EXPECT_EQ(rig.detector.appsInCall(), QSet<QString>{"slack"});
    EXPECT_TRUE(rig.detector.activeMeetings().isEmpty());  // not yet confirmed

    changed = false;
    // Disabling an app takes it out of appsInCall at once, without the 8 s that the end of a call
    // waits, and counts as a change.
    rig.detector.setEnabledAppIDs({"zoom"});
    EXPECT_TRUE(changed);
    EXPECT_TRUE(rig.detector.appsInCall().isEmpty());

    // processes() doesn't depend on the enabled apps: Slack was disabled above and still lists
    // both of its processes.
    QList<int> slackPids;
    for (const AudioProcessInfo& process : rig.detector.processes(*MeetingApp::app("slack")))
        slackPids.append(process.pid);
    EXPECT_EQ(slackPids, (QList<int>{kSlackPid, kSlackHelperPid}));
    EXPECT_TRUE(rig.detector.processes(*MeetingApp::app("teams")).isEmpty());
}

TEST(MeetingDetector, TellsNoProcessChangeBeforeItStarts)
{
    AudioGraph graph;
    AudioHardware hardware{graph, {}};
    test::ManualCountdowns countdowns;
    int changes = 0;
    MeetingDetector detector{hardware, countdowns.start(), {}, MeetingDetector::Reports{{}, [&changes] { ++changes; }}};
    detector.setEnabledAppIDs({"zoom"});
    EXPECT_EQ(changes, 0);
    detector.start();
    EXPECT_GT(changes, 0);
}

// Sets up what the detector needs to read a browser's tabs: a running process called chrome, and a
// session file with two tabs in one window, the second on a Meet room.
class ChromeCall : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_chrome.isRunning());
        test::SNSSWriter session;
        session.setTabWindow(1, 1)
            .updateTabNavigation(1, 0, "https://example.com/")
            .setTabWindow(1, 2)
            .updateTabNavigation(2, 0, "https://meet.google.com/abc-defg-hij?authuser=0");
        // XDG_CONFIG_HOME has to name a folder the tests may write to; the session goes where
        // Chrome keeps those of its default profile.
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/google-chrome/Default/Sessions";
        QDir().mkpath(folder);
        ASSERT_TRUE(session.writeTo(folder + "/Session_1"));
    }

    // Chrome records and plays; its call is confirmed.
    void startCall(Rig& rig)
    {
        // The client is given no application id, so the app has to be recognised through the real
        // pid and its executable. That is why SetUp insists on a running process.
        rig.builder
            .client(50, int(m_chrome.pid()), "Google Chrome")
            .node(51, PipeWireKeys::kStreamInputClass, "chrome-in", "In", State::running, 50)
            .node(52, PipeWireKeys::kStreamOutputClass, "chrome-out", "Out", State::running, 50);
        rig.show();
        // Covers the 2 s start delay, so the start is reported within this call.
        rig.countdowns.advance(2);
    }

    test::CopiedProgram m_chrome{"/bin/sleep", "chrome", {"60"}};
};

TEST_F(ChromeCall, AMeetRoomInTheTabsUpdatesTheCall)
{
    Rig rig;
    QEventLoop loop;
    rig.afterEvent = [&](const MeetingDetector::Event& event) {
        if (event.kind == Kind::updated)
            loop.quit();
    };
    startCall(rig);
    // The start goes out without a service or code: it doesn't wait for the tabs to be read.
    ASSERT_EQ(rig.seen, (QList<Seen>{{2, Kind::started, "chrome"}}));
    EXPECT_FALSE(rig.meetings.first().service);
    EXPECT_FALSE(rig.meetings.first().meetingCode);

    // Real time, unlike the countdowns: it ends the loop if no update comes, and the check of seen
    // then fails instead of hanging.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // Both events carry time 2 because the manual clock stands still while the event loop runs.
    ASSERT_EQ(rig.seen, (QList<Seen>{{2, Kind::started, "chrome"}, {2, Kind::updated, "chrome"}}));
    const DetectedMeeting& updated = rig.meetings.last();
    EXPECT_EQ(updated.id, rig.meetings.first().id);
    EXPECT_EQ(updated.service, WebMeetingService::googleMeet);
    EXPECT_EQ(updated.meetingCode, "abc-defg-hij");
    EXPECT_EQ(rig.detector.activeMeetings(), QList<DetectedMeeting>{updated});
}

TEST_F(ChromeCall, WithoutIdentificationTheTabsAreNotRead)
{
    Rig rig;
    // Has to be switched off before the call starts, as the start is what sets off the reading.
    rig.detector.setIdentifiesBrowserMeetings(false);
    startCall(rig);
    EXPECT_EQ(rig.seen, (QList<Seen>{{2, Kind::started, "chrome"}}));
    // A reading would have its timeout pending.
    EXPECT_TRUE(rig.countdowns.pendingDelays().isEmpty());

    // The counterpart: with identification left on, the same call has exactly the tab timeout
    // pending, which gives the empty list above its meaning.
    Rig identifying;
    startCall(identifying);
    EXPECT_EQ(identifying.countdowns.pendingDelays(), QList<double>{MeetingDetector::kTabTimeout});
}

} // namespace
} // namespace pm
