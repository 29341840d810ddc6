#include "AppModelRig.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

using EventKind = MeetingDetector::Event::Kind;
using State = AppModel::RecorderState;
using test::AppModelRig;
using test::event;
using test::meetingIn;

TEST(AppModelStart, StartingTwiceConnectsAndLogsOnce)
{
    AppModelRig rig;
    rig.model->start();
    rig.model->start();
    EXPECT_EQ(rig.messages(), QStringList(QString("Parleyminder ") + AppInfo::kVersion + " started, waiting for calls"));
    EXPECT_EQ(rig.callsNamed("use"), QStringList{"use global disk"});
}

TEST(AppModelStart, SettingsReachTheDetectorAndTheCatalog)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    model.settings().setOpenRouterRegion(OpenRouterAPI::Region::europe);
    model.start();
    EXPECT_EQ(rig.callsNamed("use"), QStringList{"use europe disk"});
    EXPECT_TRUE(model.detector().enabledAppIDs().contains("zoom"));
    model.settings().setDisabledMeetingApps({"zoom"});
    EXPECT_FALSE(model.detector().enabledAppIDs().contains("zoom"));
    model.settings().setIdentifyBrowserMeetings(false);
    EXPECT_FALSE(model.detector().identifiesBrowserMeetings());

    rig.entries.clear();
    model.settings().setOpenRouterRegion(OpenRouterAPI::Region::unitedStates);
    EXPECT_EQ(rig.callsNamed("use").last(), "use us download");
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "OpenRouter requests now go through its United States region (" +
                                          host(OpenRouterAPI::Region::unitedStates) + ")");
    EXPECT_EQ(rig.entries[0].details, "Settings → Models → Region. Only the models served there are offered.");

    rig.calls.clear();
    model.settings().setMicrophone(QStringLiteral("usb-mic"));
    EXPECT_TRUE(rig.callsNamed("followMicrophoneChoice retrying").isEmpty()) << "delivered later, on the main queue";
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.callsNamed("followMicrophoneChoice retrying").size(), 1);
}

TEST(AppModelStart, PanelOperations)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    // A start before the notice was acknowledged shows the Mini Recorder awaiting it.
    model.startRecording();
    EXPECT_TRUE(model.awaitingRecordingNotice());
    EXPECT_TRUE(model.isPanelVisible());
    model.togglePanel();
    EXPECT_FALSE(model.isPanelVisible());
    EXPECT_FALSE(model.awaitingRecordingNotice());
    EXPECT_EQ(rig.autoHideCancels, 1);
    model.togglePanel();
    EXPECT_TRUE(model.isPanelVisible());
    model.togglePanel();
    EXPECT_FALSE(model.isPanelVisible());

    const QString folder = qEnvironmentVariable("TMPDIR") + "/Recordings/Deep";
    model.settings().setOutputFolder(folder);
    model.openOutputFolder();
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(rig.callsNamed("open"), QStringList{"open " + folder});
}

} // namespace
} // namespace pm
