/*
 * Pins the exact wording of the diagnostics text, which is built from plain values without a view
 * or a running audio system. text() writes one line about the call and the apps, then one line
 * from processLine() for each process.
 */
#include "UI/DiagnosticsReport.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// The responsible app starts out equal to the process itself, which keeps the "responsible:" part
// out of the line; a test that wants it overrides those two fields.
AudioProcessInfo process(int32_t pid, bool input, bool output, const QString& bundleID, const QString& path)
{
    AudioProcessInfo info;
    info.pid = pid;
    info.isRunningInput = input;
    info.isRunningOutput = output;
    info.bundleID = bundleID;
    info.responsibleBundleID = bundleID;
    info.executablePath = path;
    info.responsiblePath = path;
    return info;
}

DetectedMeeting meetGoogleMeetInChrome()
{
    DetectedMeeting meeting(*MeetingApp::app(QStringLiteral("chrome")));
    meeting.service = WebMeetingService::googleMeet;
    // The event's title must not turn up in the report: the expected line names just the service
    // and the browser.
    meeting.eventTitle = QStringLiteral("Weekly sync");
    return meeting;
}

} // namespace

TEST(DiagnosticsReport, FirstLineNamesTheCallInEnglishAndTheAppsAsAQuotedList)
{
    MeetingApp odd = *MeetingApp::app(QStringLiteral("zoom"));
    odd.name = QStringLiteral(R"(Say "hi" \ bye)");
    const struct {
        std::optional<DetectedMeeting> meeting;
        QList<MeetingApp> apps;
        QString line;
    } cases[] = {
        {std::nullopt, {}, "Current call: none, apps in a call: []"},
        {DetectedMeeting(*MeetingApp::app("zoom")), {*MeetingApp::app("zoom")},
         R"(Current call: Zoom meeting, apps in a call: ["Zoom"])"},
        {meetGoogleMeetInChrome(), {*MeetingApp::app("chrome"), odd},
         R"(Current call: Google Meet in Google Chrome, apps in a call: ["Google Chrome", "Say \"hi\" \\ bye"])"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiagnosticsReport::text(c.meeting, c.apps, {}), c.line);
}

TEST(DiagnosticsReport, ProcessLinesKeepThePidColumnAndLeaveOutEmptyFields)
{
    // Its own id and path match no known app, so the [Zoom] in its line can come only from the
    // responsible fields set next.
    AudioProcessInfo helper = process(31, false, true, "com.example.helper", "/opt/helper");
    helper.responsibleBundleID = QStringLiteral("us.zoom.xos");
    helper.responsiblePath = QStringLiteral("/opt/zoom/zoom");
    const struct {
        AudioProcessInfo process;
        QString line;
    } cases[] = {
        {process(4242, true, false, "us.zoom.Zoom", "/usr/bin/zoom"),
         "in  ---  pid 4242  us.zoom.Zoom  [Zoom]  /usr/bin/zoom"},
        {process(7, false, false, "", ""), "--  ---  pid 7"},
        {process(8, true, true, "org.mpv", "/usr/bin/mpv"), "in  out  pid 8  org.mpv  /usr/bin/mpv"},
        // Found by its executable's name alone.
        {process(9, false, true, "", "/tmp/programs/zoom"), "--  out  pid 9  [Zoom]  /tmp/programs/zoom"},
        // Found through the app responsible for it.
        {helper, "--  out  pid 31  com.example.helper  [Zoom]  /opt/helper  responsible: /opt/zoom/zoom"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiagnosticsReport::processLine(c.process), c.line);
        // Both marks are padded: "in" or "--", two spaces, "out" or "---" and two more make 2 + 2
        // + 3 + 2 = 9.
        EXPECT_EQ(c.line.indexOf("pid"), 9) << "the pid starts in one column";
    }
}

TEST(DiagnosticsReport, OneLinePerProcessInTheGivenOrderAndNoLineFeedAtTheEnd)
{
    // Pid 2 stands before pid 1, so sorting by pid would fail the test.
    const QList<AudioProcessInfo> processes{process(2, false, true, "", "/b"), process(1, true, false, "", "/a")};
    EXPECT_EQ(DiagnosticsReport::text(std::nullopt, {}, processes),
              "Current call: none, apps in a call: []\n--  out  pid 2  /b\nin  ---  pid 1  /a");
}
