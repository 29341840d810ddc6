/*
 * Pins down the permission answers on Linux, where the microphone's status follows the graph's
 * connection and system audio stays unknown. The graphs here are never started: snapshots applied
 * by hand stand for PipeWire, so no daemon is needed. The remaining checks cover the exact raw
 * strings, the log lines for settings panes and the timing of the automation callback.
 */
#include "AudioSystem/Permissions.h"
#include "AudioTestSupport.h"
#include "Platform/PipeWire/AudioGraph.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Permissions::Pane;
using Permissions::Status;

TEST(Permissions, StatusesAndPanesRoundTripTheirExactRawValues)
{
    const std::pair<Status, const char*> statuses[] = {
        {Status::authorized, "Allowed"},         {Status::denied, "Not allowed"},
        {Status::notDetermined, "Not asked yet"}, {Status::notRunning, "Open it to check"},
        {Status::unknown, "Unknown"},
    };
    // Each pair is checked in both directions, so a changed string fails here even if the two
    // conversions still agree with each other.
    for (const auto& [status, raw] : statuses) {
        EXPECT_EQ(Permissions::rawValue(status), QString::fromLatin1(raw));
        EXPECT_EQ(Permissions::statusFromRaw(QString::fromLatin1(raw)), status);
    }
    // Matching is case-sensitive: "Allowed" is a status, "allowed" gives none.
    EXPECT_FALSE(Permissions::statusFromRaw(QStringLiteral("allowed")));

    const std::pair<Pane, const char*> panes[] = {
        {Pane::microphone, "Privacy_Microphone"},
        {Pane::systemAudio, "Privacy_ScreenCapture"},
        {Pane::automation, "Privacy_Automation"},
        {Pane::calendars, "Privacy_Calendars"},
    };
    for (const auto& [pane, raw] : panes) {
        EXPECT_EQ(Permissions::rawValue(pane), QString::fromLatin1(raw));
        EXPECT_EQ(Permissions::paneFromRaw(QString::fromLatin1(raw)), pane);
    }
    EXPECT_FALSE(Permissions::paneFromRaw(QStringLiteral("privacy_automation")));
}

TEST(Permissions, TheMicrophoneIsAllowedOnlyWhilePipeWireAnswers)
{
    AudioGraph graph;
    // A graph that was never started has no connection, so the status is unknown rather than
    // denied, and a request fails.
    EXPECT_EQ(Permissions::microphone(graph), Status::unknown);
    EXPECT_FALSE(Permissions::requestMicrophone(graph));

    GraphSnapshot connected;
    connected.connected = true;
    graph.applySnapshot(connected);
    EXPECT_EQ(Permissions::microphone(graph), Status::authorized);
    EXPECT_TRUE(Permissions::requestMicrophone(graph));
}

TEST(Permissions, SystemAudioIsUnknownAndNeverAsked)
{
    EXPECT_EQ(Permissions::systemAudio(), Status::unknown);
    // Asking changes nothing: the status reads the same before and after.
    Permissions::requestSystemAudioIfNeeded();
    EXPECT_EQ(Permissions::systemAudio(), Status::unknown);
}

TEST(Permissions, OpeningAPaneOnlyLogsThatThereIsNone)
{
    AudioTest::RecordingLog log;
    Permissions::openSettings(Pane::systemAudio, log.function());
    Permissions::openSettings(Pane::calendars, log.function());
    // Each call adds one line, in call order, with the pane's raw value as its details.
    ASSERT_EQ(log.lines->size(), 2);
    EXPECT_EQ(log.lines->at(0).level, ActivityEntry::Level::info);
    EXPECT_EQ(log.lines->at(0).message,
              QStringLiteral("Linux has no privacy setting for recording system audio, so there is nothing to open."));
    EXPECT_EQ(log.lines->at(0).details, QStringLiteral("Privacy_ScreenCapture"));
    EXPECT_EQ(log.lines->at(1).details, QStringLiteral("Privacy_Calendars"));
}

TEST(Permissions, AutomationCallsItsCompletionLaterOnTheMainQueue)
{
    bool completed = false;
    // The callback captures a local by reference, so it has to run before this test returns; the
    // pass over the event queue below sees to that.
    Permissions::requestAutomation(QStringLiteral("com.google.Chrome"), [&] { completed = true; });
    EXPECT_FALSE(completed);  // never synchronously
    QCoreApplication::processEvents();
    EXPECT_TRUE(completed);
}

} // namespace
} // namespace pm
