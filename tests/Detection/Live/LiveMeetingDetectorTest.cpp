// The call detector against the private PipeWire that scripts/pipewire-harness.sh starts; it
// reports itself skipped when that isn't running.

#include "AudioSystem/AudioHardware.h"
#include "AudioTestSupport.h"
#include "CopiedProgram.h"
#include "Detection/MeetingDetector.h"
#include "Platform/PipeWire/AudioGraph.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace std::chrono_literals;
using Kind = MeetingDetector::Event::Kind;

// Upper limit for the connection and for each awaited event, so that a wait without result fails
// instead of hanging.
constexpr int kDeadlineMs = 60000;

// The detector's events, and a wait for one of a kind that turns the event loop until it
// arrives or the deadline passes.
class Events {
public:
    void append(const MeetingDetector::Event& event)
    {
        m_events.append(event);
        // Set only while await() runs its loop; an event that comes at another time is just
        // stored, and await() finds it in the list.
        if (m_waiting)
            m_waiting->quit();
    }

    bool await(Kind kind)
    {
        const QDeadlineTimer deadline(kDeadlineMs);
        // Any event ends the inner loop, also one of another kind, so the condition is checked
        // again and the wait goes on with the time that is left.
        while (!arrived(kind) && !deadline.hasExpired()) {
            QEventLoop loop;
            m_waiting = &loop;
            QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
            loop.exec();
            // The loop is about to be destroyed, and append() must not call quit() on it after
            // that.
            m_waiting = nullptr;
        }
        return arrived(kind);
    }

    const QList<MeetingDetector::Event>& all() const { return m_events; }

private:
    bool arrived(Kind kind) const
    {
        return std::any_of(m_events.begin(), m_events.end(), [&](const auto& event) { return event.kind == kind; });
    }

    QList<MeetingDetector::Event> m_events;
    QEventLoop* m_waiting = nullptr;
};

TEST(LiveMeetingDetector, ARecordingZoomIsACallUntilItIsKilled)
{
    if (const auto reason = AudioTest::harnessMissing())
        GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
    const QString pwCat = QStandardPaths::findExecutable("pw-cat");
    ASSERT_FALSE(pwCat.isEmpty());
    AudioGraph graph;
    graph.start();
    ASSERT_TRUE(AudioTest::waitUntil(graph, [&] { return graph.state() == AudioGraph::State::connected; },
                                     std::chrono::milliseconds(kDeadlineMs)));
    AudioHardware hardware(graph, {});
    // Declared before the detector, so it is destroyed after it and the callback's reference stays
    // valid.
    Events events;
    MeetingDetector detector(hardware, {}, MeetingDetector::Delays{0.2, 0.5},
                             {[&](const MeetingDetector::Event& event) { events.append(event); }, {}});
    detector.start();

    // The copy's name is what makes pw-cat count as Zoom; it records from the test microphone into
    // a file in the temporary folder.
    test::CopiedProgram zoom(pwCat, "zoom",
                             {"--record", "--target", qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE"),
                              QDir::tempPath() + "/zoom.wav"});
    ASSERT_TRUE(zoom.isRunning());
    ASSERT_TRUE(events.await(Kind::started));
    const DetectedMeeting started = events.all().first().meeting;
    EXPECT_EQ(started.app.id, "zoom");
    EXPECT_EQ(started.label(), "Zoom meeting");

    // Killing the process ends its recording, and the end is reported once the detector's delay
    // has passed without it coming back.
    zoom.stop();
    ASSERT_TRUE(events.await(Kind::ended));
    QList<Kind> kinds;
    for (const MeetingDetector::Event& event : events.all())
        kinds.append(event.kind);
    // The whole list is compared, so a second start or an update in between would fail here.
    EXPECT_EQ(kinds, (QList<Kind>{Kind::started, Kind::ended}));
    EXPECT_EQ(events.all().last().meeting.id, started.id);
    EXPECT_TRUE(detector.activeMeetings().isEmpty());
}

} // namespace
} // namespace pm
