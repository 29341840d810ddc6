#include "AppModelRig.h"
#include "Models/KeychainStorage.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pm {
namespace {

using State = AppModel::RecorderState;
using test::AppModelRig;
using test::meetingIn;

TEST(AppModelState, ANewModelIsIdleWithNothingToShow)
{
    AppModelRig rig;
    const AppModel& model = *rig.model;
    EXPECT_EQ(model.state(), State::idle());
    EXPECT_TRUE(model.warnings().isEmpty());
    EXPECT_EQ(model.levels().microphone(), 0);
    EXPECT_EQ(model.levels().system(), 0);
    EXPECT_EQ(model.promptModelReady(), std::nullopt);
    EXPECT_FALSE(model.meetingActive());
    EXPECT_TRUE(rig.entries.isEmpty());
    EXPECT_TRUE(rig.calls.isEmpty());
}

TEST(AppModelState, PublishedFieldsSignalOnlyChanges)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    QSignalSpy state(&model, &AppModel::stateChanged);
    QSignalSpy panel(&model, &AppModel::isPanelVisibleChanged);
    QSignalSpy transcription(&model, &AppModel::transcriptionChanged);
    rig.states.recorder.setState(State::starting());
    rig.states.recorder.setState(State::starting());
    rig.states.panel.setVisible(true);
    rig.states.panel.setVisible(true);
    AppModel::TranscriptionState running;
    running.kind = AppModel::TranscriptionState::Kind::running;
    rig.states.transcriptions.setTranscription("/r/a.m4a", running);
    rig.states.transcriptions.setTranscription("/r/a.m4a", running);
    rig.states.transcriptions.setTranscription("/r/a.m4a", std::nullopt);
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(panel.count(), 1);
    EXPECT_EQ(transcription.count(), 2);
}

TEST(AppModelState, KeptTracksStayOnlyWhileFailed)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    rig.states.recorder.setState(State::failed("The disk is full."));
    rig.states.recorder.setKeptTracks("/sessions/A");
    rig.states.recorder.setState(State::failed("The disk is full."));
    EXPECT_EQ(model.keptTracks(), "/sessions/A");
    rig.states.recorder.setState(State::failed("Another failure."));
    EXPECT_EQ(model.keptTracks(), "/sessions/A");
    rig.states.recorder.setState(State::idle());
    EXPECT_EQ(model.keptTracks(), std::nullopt);
}

TEST(AppModelState, LevelMetersShowPeaksAtOnceAndFallByAQuarter)
{
    struct Case {
        const char* name;
        QList<float> levels;
        float shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"a lower level after a peak shows the fall", {0.8f, 0.1f}, 0.6f},
        {"a higher level shows at once", {0.8f, 0.1f, 0.9f}, 0.9f},
        {"a level above the fall shows", {0.8f, 0.7f}, 0.7f},
        {"a NaN counts as silence and the meter still falls", {0.8f, nan, nan}, 0.45f},
        {"a NaN never sticks", {nan, 0.5f}, 0.5f},
        {"an infinite level counts as silence", {0.8f, infinity}, 0.6f},
        {"a negative level counts as silence", {0.8f, -3}, 0.6f},
    };
    for (const Case& c : cases) {
        LevelMeters meters;
        for (float level : c.levels)
            meters.update(level, level);
        EXPECT_FLOAT_EQ(meters.microphone(), c.shown) << c.name;
        EXPECT_FLOAT_EQ(meters.system(), c.shown) << c.name;
    }
}

TEST(AppModelState, LevelMetersSignalEachMeterOnItsOwn)
{
    LevelMeters meters;
    QSignalSpy microphone(&meters, &LevelMeters::microphoneChanged);
    QSignalSpy system(&meters, &LevelMeters::systemChanged);
    meters.update(0.5f, 0);
    meters.update(0.5f, 0);
    EXPECT_EQ(microphone.count(), 1);
    EXPECT_EQ(system.count(), 0);
    meters.reset();
    EXPECT_EQ(microphone.count(), 2);
    EXPECT_EQ(meters.microphone(), 0);
}

TEST(AppModelState, TheRecorderTextsReadThePublishedState)
{
    AppModelRig rig;
    AppModel& model = *rig.model;
    AppModel::TranscriptionState transcription;
    transcription.kind = AppModel::TranscriptionState::Kind::done;
    rig.states.transcriptions.setTranscription("/r/a.m4a", transcription);
    EXPECT_EQ(model.statusText(), "Waiting for a call") << "an ended transcription";
    transcription.kind = AppModel::TranscriptionState::Kind::running;
    rig.states.transcriptions.setTranscription("/r/b.m4a", transcription);
    EXPECT_EQ(model.statusText(), "Transcribing…");

    model.settings().setOutputFolder(QStringLiteral("/home/ana/Calls"));
    rig.states.recorder.setState(State::saved("/home/ana/Calls/a.m4a"));
    EXPECT_EQ(model.recorderSubtitle(), "Calls");
    rig.states.recorder.setState(State::failed("The disk is full."));
    rig.states.recorder.setKeptTracks(QStringLiteral("/sessions/A"));
    EXPECT_EQ(model.recorderTitle(), "Recording couldn't be saved");
    rig.states.call.setCurrentMeeting(meetingIn("zoom"));
    rig.states.recorder.setState(State::idle());
    EXPECT_EQ(model.recorderTitle(), "Zoom meeting started");
    EXPECT_EQ(model.menuBarSymbol(), "waveform.circle.fill");
    EXPECT_EQ(model.recorderSymbol(), "person.2.wave.2.fill");
}

TEST(AppModelState, EnginesGetTheSettingsAndTheEnginePacing)
{
    // The rig's model takes its keys from memory: this one has the program's own.
    AppModelRig rig;
    AppModel::Services services;
    services.defaults = test::freshSuite();
    services.hardware = &rig.hardware;
    PublishedStates states;
    AppModel model(std::move(services), states);
    model.settings().setClaudePath(QStringLiteral("/opt/claude"));
    model.settings().setOpenRouterRegion(OpenRouterAPI::Region::europe);
    const AppModel::EngineInputs inputs = model.engineInputs();
    EXPECT_EQ(inputs.pacing, (HTTPPacing{3, 2, 65, 2, 2700}));
    EXPECT_EQ(inputs.claudePath, "/opt/claude");
    EXPECT_EQ(inputs.openRouterRegion, OpenRouterAPI::Region::europe);
    EXPECT_EQ(inputs.gatewayAddress.path(), "/v1");
    EXPECT_NE(inputs.transport, nullptr);
    EXPECT_NE(dynamic_cast<KeychainStorage*>(inputs.credentials.storage.get()), nullptr);
}

} // namespace
} // namespace pm
