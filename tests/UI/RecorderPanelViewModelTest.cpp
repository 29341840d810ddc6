/*
 * Checks that the Mini Recorder's view model recomputes only the parts an input affects, and does
 * so once per turn of the event loop. A change is published through the rig's model, nothing may
 * happen until turn() runs, and then a PartSpy tells which parts were applied and in how many
 * updates. The spy has to forget the updates of the setup first, or they would be counted with the
 * change under test. The last test uses the real view, to show that a new device reaches the
 * microphone picker without passing through this view model.
 */
#include "UI/RecorderPanelViewModel.h"

#include "App/RecorderResult.h"
#include "App/RecordingRoad.h"
#include "PanelRig.h"
#include "PartSpy.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Support/QtPrinters.h"
#include "UI/RecorderPanelState.h"
#include "UI/RecorderPanelView.h"

#include <QComboBox>
#include <functional>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace test;
using PanelValues = RecorderPanelViewModel::Values;
using State = AppModel::RecorderState;
using Transcription = AppModel::TranscriptionState;

Transcription running()
{
    Transcription state;
    state.kind = Transcription::Kind::running;
    return state;
}

Transcription cancelled()
{
    return {};
}

// The Mini Recorder's view model over the rig's model, on a saved recording; rename and
// discard follow a road of that model's own, every part watched.
struct Watched {
    // The saved state is set before the view model is built, so its first values already belong to
    // a saved recording. The final forget() drops what was noted while the parts were being
    // registered.
    Watched()
    {
        RecordingRoad::Services services;
        services.hardware = &rig.app.hardware;
        services.countdowns = rig.ticks.start();
        road = std::make_unique<RecordingRoad>(rig.model(), rig.states().recorder, std::move(services));
        RecorderOperations operations = rig.allOperations();
        // This replaces the rig's plain flag with the road's answer, so the rename and discard
        // parts react to jobs published in the model.
        operations.canDiscard = [this] { return road->result().canDiscard(); };
        states().recorder.setState(State::saved(kSavedRecording));
        viewModel = std::make_unique<RecorderPanelViewModel>(model(), panelState, std::move(operations));
        spy = std::make_unique<PartSpy<PanelValues>>(viewModel->values());
        spy->watch("header", &PanelValues::header)
            .watch("shape", &PanelValues::shape)
            .watch("record", &PanelValues::record)
            .watch("microphoneTitle", &PanelValues::microphoneTitle)
            .watch("title", &PanelValues::title)
            .watch("rename", &PanelValues::rename)
            .watch("commitRename", &PanelValues::commitRename)
            .watch("discard", &PanelValues::discard)
            .watch("confirmDiscard", &PanelValues::confirmDiscard)
            .watch("consent", &PanelValues::consent)
            .watch("keptTracks", &PanelValues::keptTracks)
            .watch("failure", &PanelValues::failure)
            .watch("warnings", &PanelValues::warnings);
        spy->forget();
    }

    AppModel& model() { return rig.model(); }
    PublishedStates& states() { return rig.states(); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // spy goes before the view model, and the view model before the road its operations call.
    PanelRig rig;
    std::unique_ptr<RecordingRoad> road;
    RecorderPanelState panelState;
    std::unique_ptr<RecorderPanelViewModel> viewModel;
    std::unique_ptr<PartSpy<PanelValues>> spy;
};

// The parts that depend on whether a job is running for the saved recording. They are in the order
// of the watch calls, as are the lists in the cases below, because the comparison is by order too.
const QStringList kJobParts{"rename", "commitRename", "discard", "confirmDiscard"};

TEST(RecorderPanelViewModel, EachInputChangesExactlyThePartsThatShowItWithinOneTurn)
{
    // An empty list of parts means that the input must cause no update at all, not merely an
    // update without visible effect.
    const struct {
        const char* input;
        std::function<void(Watched&)> change;
        QStringList parts;
    } cases[] = {
        {"the state", [](Watched& w) { w.states().recorder.setState(State::recording(w.rig.clock.now())); },
         {"header", "shape", "title", "discard"}},
        {"a transcription", [](Watched& w) { w.states().transcriptions.setTranscription(kSavedRecording, running()); }, kJobParts},
        {"an answer",
         [](Watched& w) {
             // An answer is stored by recording and a second id. A random id shows that an answer
             // running under any id blocks rename and discard.
             AppModel::AnalysisState answering;
             answering.kind = AppModel::AnalysisState::Kind::running;
             w.states().analyses.setAnalysis({kSavedRecording, QUuid::createUuid()}, answering);
         },
         kJobParts},
        {"another recording's transcription",
         [](Watched& w) { w.states().transcriptions.setTranscription(QStringLiteral("/recordings/other.m4a"), running()); }, {}},
        {"the recordings folder", [](Watched& w) { w.model().settings().setOutputFolder("/elsewhere/Calls"); },
         {"header"}},
        {"the consent setting", [](Watched& w) { w.model().settings().setShowConsentMessage(false); }, {"consent"}},
        {"the recorded microphone", [](Watched& w) { w.states().recorder.setMicrophoneName(QStringLiteral("USB Mic")); },
         {"microphoneTitle"}},
        {"the warnings", [](Watched& w) { w.states().recorder.setWarnings({AppWarning::make(QStringLiteral("Zoom is silent."))}); },
         {"warnings"}},
        {"the discard question", [](Watched& w) { w.panelState.confirmDiscard(); }, {"shape"}},
        {"the call", [](Watched& w) { w.states().call.setCurrentMeeting(meetingIn("zoom")); }, {}},
        {"an input device",
         [](Watched& w) {
             // A device takes two steps: it is added to the builder, then the graph is given a
             // whole new snapshot.
             w.rig.app.builder.node(70, PipeWireKeys::kAudioSourceClass, "alsa_input.usb", "USB Mic");
             w.rig.app.graph.applySnapshot(w.rig.app.builder.snapshot());
         },
         {}},
    };
    for (const auto& test : cases) {
        Watched watched;
        // Starting the model may publish changes of its own. They are let through and forgotten
        // here, so that what follows comes from the change alone.
        watched.model().start();
        turn();
        watched.spy->forget();
        test.change(watched);
        EXPECT_EQ(watched.spy->applied(), QStringList()) << test.input << ": nothing before the event loop turns";
        turn();
        EXPECT_EQ(watched.spy->applied(), test.parts) << test.input;
        EXPECT_EQ(watched.spy->updates(), test.parts.isEmpty() ? 0 : 1) << test.input;
    }
}

TEST(RecorderPanelViewModel, AThousandChangesInOneTurnAreOneUpdate)
{
    Watched watched;
    // Alternating makes each call a real change, not a repeat of the same value. The last index,
    // 999, is odd, so running() wins and discard must end up disabled.
    for (int change = 0; change < 1000; ++change)
        watched.states().transcriptions.setTranscription(kSavedRecording, change % 2 == 0 ? cancelled() : running());
    turn();
    EXPECT_EQ(watched.spy->updates(), 1);
    EXPECT_EQ(watched.spy->applied(), kJobParts);
    EXPECT_FALSE(watched.viewModel->values().values().discard.enabled) << "the last change holds";
}

// A device is the microphone picker's input alone: the picker shows it within the turn and the
// panel's own view model makes no update.
TEST(RecorderPanelViewModel, ADeviceUpdatesThePickerAndNothingElse)
{
    PanelRig rig;
    rig.model().start();
    RecorderPanelState panelState;
    RecorderPanelView view(rig.model(), panelState, rig.allOperations(), rig.services, {});
    view.show();
    // value(0) gives null for an empty list, so a missing picker fails the assertion on the next
    // line and doesn't crash.
    QComboBox* picker = shown<QComboBox>(&view).value(0);
    ASSERT_NE(picker, nullptr);
    // No part is watched, as only the number of updates matters here.
    PartSpy<PanelValues> spy(view.viewModel().values());
    turn();
    spy.forget();
    rig.app.builder.node(70, PipeWireKeys::kAudioSourceClass, "alsa_input.usb", "USB Mic");
    rig.app.graph.applySnapshot(rig.app.builder.snapshot());
    // findData returns -1 when no entry has that data, so the device isn't in the picker yet.
    EXPECT_EQ(picker->findData(QStringLiteral("alsa_input.usb")), -1) << "not before the event loop turns";
    turn();
    EXPECT_NE(picker->findData(QStringLiteral("alsa_input.usb")), -1);
    EXPECT_EQ(spy.updates(), 0);
}

} // namespace
} // namespace pm
