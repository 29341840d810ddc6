#include "AppModelRig.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using State = AppModel::RecorderState;
using test::AppModelRig;
using test::meetingIn;

TEST(AppModelRecordingNotice, TheFirstStartWaitsForTheNoticeAndThenRecordsTheCallInProgressThen)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    rig.states.call.setCurrentMeeting(meetingIn("zoom"));
    model.startRecording();
    EXPECT_TRUE(model.awaitingRecordingNotice());
    EXPECT_TRUE(model.isPanelVisible());
    EXPECT_EQ(rig.calls, QStringList{"showPanel"});

    rig.states.call.setCurrentMeeting(meetingIn("slack"));
    model.acknowledgeRecordingNotice();
    EXPECT_TRUE(model.settings().recordingNoticeAcknowledged());
    EXPECT_FALSE(model.awaitingRecordingNotice());
    EXPECT_EQ(rig.calls, (QStringList{"showPanel", "startRecording slack"}));

    rig.calls.clear();
    rig.states.call.setCurrentMeeting(std::nullopt);
    model.startRecording();
    EXPECT_EQ(rig.calls, QStringList{"startRecording none"});
}

TEST(AppModelRecordingNotice, AnAcknowledgementWithoutAWaitingStartOnlyStoresIt)
{
    AppModelRig rig;
    rig.model->acknowledgeRecordingNotice();
    EXPECT_TRUE(rig.model->settings().recordingNoticeAcknowledged());
    EXPECT_TRUE(rig.calls.isEmpty());
}

TEST(AppModelRecordingNotice, AStartWhileStartingRecordingOrSavingChangesNothing)
{
    for (const bool acknowledged : {false, true}) {
        for (const State& state : {State::starting(), State::recording(QDateTime::currentDateTime()), State::saving()}) {
            AppModelRig rig;
            rig.model->settings().setRecordingNoticeAcknowledged(acknowledged);
            rig.states.recorder.setState(state);
            rig.model->startRecording();
            EXPECT_TRUE(rig.calls.isEmpty()) << int(state.kind) << acknowledged;
            EXPECT_FALSE(rig.model->awaitingRecordingNotice()) << int(state.kind) << acknowledged;
        }
    }
}

TEST(AppModelRecordingNotice, AStartOverAShownResultGoesAhead)
{
    for (const State& state : {State::idle(), State::saved("/r/a.m4a"), State::failed("Broken")}) {
        AppModelRig rig;
        rig.model->settings().setRecordingNoticeAcknowledged(true);
        rig.states.recorder.setState(state);
        rig.model->startRecording();
        EXPECT_EQ(rig.calls, QStringList{"startRecording none"}) << int(state.kind);
    }
}

} // namespace
} // namespace pm
