/*
 * Drives the road of a recording through start, stop, save and microphone changes, and checks what
 * comes out of it in the model's state and warnings, the activity entries and the panel. Tests
 * build a fresh rig for a case, set up settings and state, and then read back the starts, exports
 * and microphone switches it noted. Starting and stopping finish later, so those tests spin until
 * the state moves on, while rig.start() returns with the start already settled. The save tests
 * skip the recording and hand a ready result to finishSaving, whose effects can be read at once.
 * Time moves through the rig's clock and countdowns, and failures come from its startFailure and
 * switchFailure hooks.
 */
#include "RecordingRoadRig.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "AudioSystem/AudioSystemError.h"
#include "Recording/SessionError.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm {
namespace {

using State = AppModel::RecorderState;
using Kind = State::Kind;
using Level = ActivityEntry::Level;
using test::meetingIn;
using test::RecordingRoadRig;

// These two texts are compared whole with the model's warnings and the log, so a change of wording
// in the program has to be made here too.
constexpr char kSilentSystem[] =
    "The system audio track is completely silent. If others were speaking, check that the call plays through this "
    "computer.";
constexpr char kSilentMicrophone[] =
    "Your microphone track is completely silent. Check the microphone permission and the selected microphone.";

// A built-in microphone that is the default input, and a USB microphone.
void addMicrophone(RecordingRoadRig& rig)
{
    rig.builder.node(60, PipeWireKeys::kAudioSourceClass, "alsa_input.builtin", "Built-in Microphone")
        .nodeProperty(60, PipeWireKeys::kDeviceApi, "alsa")
        .node(62, PipeWireKeys::kAudioSourceClass, "alsa_input.usb", "USB Microphone")
        .nodeProperty(62, PipeWireKeys::kDeviceApi, "alsa")
        .defaultSource("alsa_input.builtin");
    // The builder only collects the nodes; the graph knows them once this snapshot is applied.
    // Tests therefore call this function before the start or the microphone choice that has to
    // find them.
    rig.graph.applySnapshot(rig.builder.snapshot());
}

// Describes a finished track without any file behind it. A peak of 0 stands for silence, and the
// length follows from the fixed rate: 48000 frames are one second, 480 frames are 10 ms.
RecordedTrack track(RecordedTrack::Kind kind, qint64 frames, float peak)
{
    RecordedTrack recorded;
    recorded.kind = kind;
    recorded.summary.url = kind == RecordedTrack::Kind::microphone ? "/w/microphone.caf" : "/w/system.caf";
    recorded.summary.frameCount = frames;
    recorded.summary.sampleRate = 48000;
    recorded.summary.peak = peak;
    return recorded;
}

// Keeps the order of the log, so the result can be compared with the order of the model's
// warnings. The list is empty when nothing was logged at that level, which is why callers check
// its size before they index it.
QList<ActivityEntry> entriesAt(const RecordingRoadRig& rig, Level level)
{
    QList<ActivityEntry> found;
    for (const ActivityEntry& entry : rig.entries) {
        if (entry.level == level)
            found.append(entry);
    }
    return found;
}

TEST(RecordingRoadStart, ACallIsRecordedWithTheChosenMicrophoneAndEveryOtherProgram)
{
    RecordingRoadRig rig;
    addMicrophone(rig);
    // This setting names no device: it has to be resolved to the graph's default source, which is
    // why the start below is expected to carry the uid of the built-in microphone.
    rig.model->settings().setMicrophone(AppModel::kDefaultMicrophone);
    // Plants what an earlier recording could have left: a warning and both flags for a waiting
    // call. The start has to clear all three, or the new recording would show the old warning or
    // be stopped as soon as it runs.
    rig.states.recorder.setWarnings({AppWarning::make("old")});
    rig.states.call.setStopWhenStarted(true);
    rig.states.call.setRecordWhenSaved(true);
    rig.road->startRecording(meetingIn("zoom"));
    // Nothing has spun yet, so these checks see what startRecording does before it returns, not
    // what the finished start adds.
    EXPECT_EQ(rig.model->state(), State::starting());
    EXPECT_TRUE(rig.model->warnings().isEmpty());
    EXPECT_FALSE(rig.model->stopWhenStarted());
    EXPECT_FALSE(rig.model->recordWhenSaved());
    EXPECT_TRUE(rig.model->isPanelVisible());

    // The state is still starting, so this second call has to be dropped. Besides the single
    // start, the title checked below shows it: it stays with the Zoom meeting.
    rig.road->startRecording(meetingIn("slack"));
    // Waits for any state but starting, so a failed start ends the wait at once and shows in the
    // checks below instead of using up the patience.
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->state().kind != Kind::starting; }));
    ASSERT_EQ(rig.starts.size(), 1) << "a start while starting is ignored";
    ASSERT_TRUE(rig.starts[0].microphone);
    EXPECT_EQ(rig.starts[0].microphone->uid, "alsa_input.builtin");
    EXPECT_EQ(rig.starts[0].systemAudio, SystemAudioTap::Target::allExceptSelf());
    // The recording state carries its start time. The comparison holds because the test hasn't
    // advanced the rig's clock since the start.
    EXPECT_EQ(rig.model->state(), State::recording(rig.clock.now()));
    EXPECT_EQ(rig.model->recordingTitle(), "Zoom meeting");
    ASSERT_TRUE(rig.road->session());
    EXPECT_TRUE(QFileInfo(rig.road->session()->directory()).isDir());
    // The slash keeps a sibling folder whose name merely begins like the sessions folder from
    // passing.
    EXPECT_TRUE(rig.road->session()->directory().startsWith(rig.sessionsDirectory + "/"));
    EXPECT_TRUE(QFileInfo(rig.model->settings().outputFolder()).isDir()) << "the recordings folder is made";
    ASSERT_FALSE(rig.entries.isEmpty());
    EXPECT_EQ(rig.entries[0].message, "Recording Zoom meeting started");
    EXPECT_EQ(rig.entries[0].details, "System audio: Everything the computer plays");
    EXPECT_EQ(rig.entries[0].category, ActivityEntry::Category::recording);
}

// Two things are missing here, an app in a call and the access to the microphone. Neither may stop
// the start: the system audio falls back to everything, the microphone is left out, and each
// leaves one warning.
TEST(RecordingRoadStart, WarningsOfTheStartAreShownAndLoggedInOrder)
{
    RecordingRoadRig rig;
    addMicrophone(rig);
    rig.microphoneGranted = false;
    rig.model->settings().setSystemAudioSource(SystemAudioSource::meetingAppOnly);
    rig.start(meetingIn("zoom"));
    ASSERT_EQ(rig.model->state().kind, Kind::recording);
    ASSERT_EQ(rig.starts.size(), 1);
    EXPECT_FALSE(rig.starts[0].microphone) << "no microphone without access";
    // The lists are compared in order: the system audio's warning comes before the microphone's,
    // in the model as well as in the log.
    const QStringList expected{"No app is in a call, so everything the computer plays is recorded instead.",
                               "Microphone access is off, so your voice isn't recorded."};
    EXPECT_EQ(test::warningTexts(rig.model->warnings()), expected);
    // Guards the indexing below, as the comparison above reports a difference but lets the test go
    // on.
    ASSERT_EQ(rig.model->warnings().size(), 2);
    EXPECT_FALSE(rig.model->warnings()[0].action);
    EXPECT_TRUE(rig.model->warnings()[1].action == AppWarning::Action::privacySettings(Permissions::Pane::microphone));
    QStringList logged;
    for (const ActivityEntry& entry : entriesAt(rig, Level::warning))
        logged.append(entry.message);
    EXPECT_EQ(logged, expected);
}

TEST(RecordingRoadStart, AStartThatFailsKeepsItsWarningsAndStartsAWaitingCall)
{
    struct Case {
        const char* what;
        bool folderBlocked;
        QStringList warnings;
    };
    // Both cases ask for the meeting app only and have the same startFailure set. In the second
    // the folder fails first, so neither the fallback warning nor the tap's message may appear.
    const Case cases[] = {
        {"nothing could be recorded", false,
         {"No app is in a call, so everything the computer plays is recorded instead."}},
        {"the working folder can't be made", true, {}},
    };
    for (const Case& c : cases) {
        RecordingRoadRig rig;
        rig.model->settings().setSystemAudioSource(SystemAudioSource::meetingAppOnly);
        rig.startFailure = [] { throw SessionError::nothingToRecord("The tap is gone"); };
        if (c.folderBlocked) {
            // A file where the sessions folder should be: no folder can be made below it.
            QFile blocker(rig.folder.filePath("Blocker"));
            // Opening for writing creates the file, and it stays on disk after the QFile is gone.
            // The sessions path set next runs through it, and the error is expected to begin with
            // that path's last part in quotes.
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            rig.sessionsDirectory = blocker.fileName() + "/Sessions";
        }
        rig.start();
        ASSERT_EQ(rig.model->state().kind, Kind::failed) << c.what;
        EXPECT_EQ(test::warningTexts(rig.model->warnings()), c.warnings) << c.what;
        ASSERT_EQ(entriesAt(rig, Level::error).size(), 1) << c.what;
        const ActivityEntry failure = entriesAt(rig, Level::error).first();
        EXPECT_EQ(failure.message, "Recording couldn't start") << c.what;
        // The log and the failed state have to give the same reason; the checks below then tell
        // which of the two failures it was.
        EXPECT_EQ(failure.details, rig.model->state().message) << c.what;
        if (c.folderBlocked)
            EXPECT_TRUE(rig.model->state().message.startsWith("“Sessions”")) << c.what;
        else
            EXPECT_TRUE(rig.model->state().message.contains("The tap is gone")) << c.what;
        EXPECT_FALSE(rig.road->session()) << c.what;
    }

    // The waiting call's start follows the failure at once: the states show it, not a moment
    // between the two starts.
    std::vector<Kind> states;
    // Declared after states and so destroyed before it: the connected lambda holds a reference to
    // that vector for as long as the model lives.
    RecordingRoadRig rig;
    // Reads the state at each signal instead of polling it, so states that pass within one turn of
    // the event loop are caught as well.
    QObject::connect(rig.model.get(), &AppModel::stateChanged, rig.model.get(),
                     [&] { states.push_back(rig.model->state().kind); });
    // The rig has already added the start to its list when this hook runs. The count is 1 on the
    // first start, which throws, and 2 on the second, which goes through.
    rig.startFailure = [&rig] {
        if (rig.starts.size() == 1)
            throw SessionError::nothingToRecord("The tap is gone");
    };
    rig.model->settings().setAutoRecord(true);
    rig.states.call.setCurrentMeeting(meetingIn("zoom"));
    rig.road->startRecording(std::nullopt);
    // Has to come after startRecording, which clears this flag, and before the spin, in which the
    // failure arrives and looks for a waiting call.
    rig.states.call.setRecordWhenSaved(true);
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->state().kind == Kind::recording; }));
    // The first two states belong to the start that throws, the last two to the waiting call's.
    // Idle between them is the failure being cleared, and no second starting may come before it.
    EXPECT_EQ(states, (std::vector<Kind>{Kind::starting, Kind::failed, Kind::idle, Kind::starting, Kind::recording}))
        << "the failure is cleared for the waiting call, which starts";
    EXPECT_EQ(rig.starts.size(), 2);
    EXPECT_EQ(entriesAt(rig, Level::error).size(), 1);
    EXPECT_EQ(rig.model->recordingTitle(), "Zoom meeting");
}

TEST(RecordingRoadStart, TheWorkingFolderIsMadeOnTheStartsWorkerNeverOnTheMainThread)
{
    RecordingRoadRig rig;
    rig.start();

    ASSERT_EQ(rig.model->state().kind, Kind::recording) << rig.model->state().message.toStdString();
    ASSERT_TRUE(rig.road->session());
    const QString folder = rig.road->session()->directory();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The parent has to be the sessions folder itself, so the working folder lies directly in it
    // and not deeper.
    EXPECT_EQ(QFileInfo(folder).path(), rig.sessionsDirectory);
    // The total is checked along with the count for the main thread, as a zero there would also
    // hold if no folder had been counted at all.
    EXPECT_EQ(rig.foldersMade, 1);
    EXPECT_EQ(rig.foldersMadeOnMainThread, 0);
}

TEST(RecordingRoadStart, ACallThatGotItsTitleDuringTheStartIsLabelledWithIt)
{
    RecordingRoadRig rig;
    DetectedMeeting call = meetingIn("zoom");
    rig.states.call.setCurrentMeeting(call);
    // The start gets a copy of the call that has no event title or attendees yet. What is set
    // below reaches the road only through the current meeting.
    rig.road->startRecording(call);
    call.eventTitle = "Weekly sync";
    call.attendees = {{"Ana", "a@x.org"}};
    // No events are handled between the start and this update, so the state is still starting. The
    // finished start has to take the newer details of the same call from here instead of those it
    // was given.
    rig.states.call.setCurrentMeeting(call);
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->state().kind == Kind::recording; }));
    EXPECT_EQ(rig.model->recordingTitle(), "Weekly sync (Zoom meeting)");
    EXPECT_EQ(rig.road->session()->attendees(), call.attendees);
    EXPECT_EQ(rig.road->session()->meetingID(), call.id);
}

TEST(RecordingRoadStop, StopExportsTheTracksUnderTheRecordingsBaseName)
{
    RecordingRoadRig rig;
    DetectedMeeting call = meetingIn("zoom");
    call.attendees = {{"Ana", "a@x.org"}};
    rig.model->settings().setKeepSeparateTracks(true);
    rig.start(call);
    ASSERT_EQ(rig.model->state().kind, Kind::recording);
    // Directory and id are read now, because stopRecording takes the session off the road before
    // the export has run.
    const QString workingDirectory = rig.road->session()->directory();
    const QUuid sessionID = rig.road->session()->id();
    // Levels above zero, so that the zeros expected after the stop show a reset and not just the
    // initial values.
    rig.model->levels().update(0.5, 0.5);
    // These three seconds are the 0:00:03 in the message about the stop. The log is then emptied,
    // so that message has to be the only entry the stop writes at once.
    rig.clock.advance(3);
    rig.entries.clear();

    rig.road->stopRecording();
    EXPECT_EQ(rig.model->state(), State::saving());
    EXPECT_FALSE(rig.road->session());
    EXPECT_FALSE(rig.model->recordingTitle());
    EXPECT_EQ(rig.model->levels().microphone(), 0);
    EXPECT_EQ(rig.model->levels().system(), 0);
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "Recording Zoom meeting stopped after 0:00:03, saving");
    // The state is saving and the session is gone, so this call must neither fail nor lead to a
    // second export.
    rig.road->stopRecording();
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->state().kind != Kind::saving; }));

    ASSERT_EQ(rig.exports.size(), 1) << "a second stop has no session to stop";
    const RecordingRoadRig::ExportCall& call0 = rig.exports[0];
    EXPECT_EQ(call0.workingDirectory, workingDirectory);
    EXPECT_EQ(call0.folder, rig.model->settings().outputFolder());
    // The base name joins the date, the time to the minute and the recording's title. The mix
    // expected below is this name with .m4a in the output folder.
    EXPECT_EQ(call0.baseName, "2025-03-04 10.30 Zoom meeting");
    EXPECT_TRUE(call0.keepSeparateTracks);
    // The export carries the id of the session read before the stop, so the file can be traced
    // back to its recording.
    EXPECT_EQ(call0.identity, (RecordingIdentity{sessionID, RecordingIdentity::Role::recording()}));
    EXPECT_EQ(call0.attendees, call.attendees);
    const QString mix = rig.model->settings().outputFolder() + "/2025-03-04 10.30 Zoom meeting.m4a";
    EXPECT_EQ(rig.model->state(), State::saved(mix));
}

TEST(RecordingRoadStop, ACallThatEndedWhileStartingIsStoppedOnceStarted)
{
    RecordingRoadRig rig;
    const DetectedMeeting call = meetingIn("zoom");
    rig.model->handle({MeetingDetector::Event::Kind::started, call});
    rig.road->startRecording(call);
    // There is no session to stop yet, so the end of the call is only remembered in
    // stopWhenStarted. The test never calls stopRecording: the finished start has to stop itself
    // and go on to the export.
    rig.model->handle({MeetingDetector::Event::Kind::ended, call});
    ASSERT_TRUE(rig.model->stopWhenStarted());
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->state().kind == Kind::saved; }));
    EXPECT_EQ(rig.starts.size(), 1);
    EXPECT_EQ(rig.exports.size(), 1);
}

// Warnings after a save come from two sources: tracks with a peak of 0, in the order of the
// tracks, and then those the exporter reported.
TEST(RecordingRoadSave, SilentTracksAndLostTracksBecomeWarnings)
{
    struct Case {
        const char* what;
        QList<RecordedTrack> tracks;
        QStringList exportWarnings;
        QStringList expected;
    };
    using TrackKind = RecordedTrack::Kind;
    // The second case has a peak of 0 as well, but no frames: an empty track isn't called silent.
    // In the third, 480 frames are enough for the silence warning, and the exporter's text comes
    // last.
    const Case cases[] = {
        {"the system audio is silent", {track(TrackKind::systemAudio, 48000, 0), track(TrackKind::microphone, 48000, 0.3f)},
         {}, {kSilentSystem}},
        {"a track with no frames", {track(TrackKind::systemAudio, 0, 0), track(TrackKind::microphone, 48000, 0.3f)},
         {}, {}},
        {"both silent, then a lost track", {track(TrackKind::systemAudio, 480, 0), track(TrackKind::microphone, 480, 0)},
         {"The microphone track couldn't be kept."}, {kSilentSystem, kSilentMicrophone, "The microphone track couldn't be kept."}},
    };
    for (const Case& c : cases) {
        RecordingRoadRig rig;
        // None of the expected lists holds this warning: a successful save replaces the warnings
        // of the recording with its own.
        rig.states.recorder.setWarnings({AppWarning::make("from the recording")});
        RecordingRoad::SaveResult result;
        result.output = RecordingExporter::Output{"/r/2025-03-04 10.30 Call.m4a", {}, std::nullopt, c.exportWarnings};
        rig.road->save().finishSaving(result, c.tracks, "/w");
        EXPECT_EQ(rig.model->state(), State::saved("/r/2025-03-04 10.30 Call.m4a")) << c.what;
        EXPECT_EQ(test::warningTexts(rig.model->warnings()), c.expected) << c.what;
        QStringList logged;
        for (const ActivityEntry& entry : entriesAt(rig, Level::warning))
            logged.append(entry.message);
        EXPECT_EQ(logged, c.expected) << c.what;
        ASSERT_EQ(entriesAt(rig, Level::success).size(), 1) << c.what;
        // The message shows the file name alone, and the details hold the full path.
        EXPECT_EQ(entriesAt(rig, Level::success)[0].message, "Recording saved: 2025-03-04 10.30 Call.m4a") << c.what;
        EXPECT_EQ(entriesAt(rig, Level::success)[0].details, "/r/2025-03-04 10.30 Call.m4a") << c.what;
        EXPECT_TRUE(rig.model->isPanelVisible()) << c.what;
    }
}

TEST(RecordingRoadSave, TheLogTellsHowLongTheUserSpoke)
{
    // 48000 * 180 frames at 48000 per second are 180 seconds, the 3 min in the expected text.
    const QList<RecordedTrack> tracks{track(RecordedTrack::Kind::microphone, 48000 * 180, 0.2f)};
    struct Case {
        std::optional<MicrophoneActivity> activity;
        QString details;
    };
    // The two spans of the first case last 30 seconds each, which gives 1 min. An activity without
    // spans says that nobody was heard, while no activity at all says nothing is known, so the
    // details end with the path.
    const Case cases[] = {
        {MicrophoneActivity({{0, 30}, {60, 90}}), "/r/a.m4a\nYou spoke 1 min of 3 min"},
        {MicrophoneActivity(), "/r/a.m4a\nYour microphone was never heard speaking"},
        {std::nullopt, "/r/a.m4a"},
    };
    for (const Case& c : cases) {
        RecordingRoadRig rig;
        RecordingRoad::SaveResult result;
        result.output = RecordingExporter::Output{"/r/a.m4a", {}, c.activity, {}};
        rig.road->save().finishSaving(result, tracks, "/w");
        ASSERT_EQ(entriesAt(rig, Level::success).size(), 1);
        EXPECT_EQ(entriesAt(rig, Level::success)[0].details, c.details);
    }
}

TEST(RecordingRoadSave, ASavedRecordingIsListedAndHiddenLaterUnlessItNeedsTheUser)
{
    for (const bool silent : {false, true}) {
        RecordingRoadRig rig;
        // Hidden beforehand, so that the check after the save proves that saving brings the panel
        // up.
        rig.states.panel.setVisible(false);
        RecordingRoad::SaveResult result;
        result.output = RecordingExporter::Output{"/r/a.m4a", {}, std::nullopt, {}};
        // The peak alone makes the difference: 0 leads to the silence warning, which keeps the
        // panel up, and 0.5 to none, so the panel may hide.
        rig.road->save().finishSaving(result, {track(RecordedTrack::Kind::systemAudio, 480, silent ? 0 : 0.5f)}, "/w");
        EXPECT_EQ(rig.recordingsChanges(), 1);
        EXPECT_TRUE(rig.model->isPanelVisible());
        // 14.9 and 0.1 seconds test both sides of the 15 second delay: the panel has to be there
        // just before it ends and, without a warning, gone when it does.
        rig.countdowns.advance(14.9);
        EXPECT_TRUE(rig.model->isPanelVisible());
        rig.countdowns.advance(0.1);
        EXPECT_EQ(rig.model->isPanelVisible(), silent) << "a warning keeps the Mini Recorder up";
    }
}

TEST(RecordingRoadSave, WithAutomaticTranscriptionTheSavedRecordingGoesToTheTranscriptionNotTheAutoHide)
{
    RecordingRoadRig rig;
    rig.model->settings().setAutoTranscribe(true);
    RecordingRoad::SaveResult result;
    result.output = RecordingExporter::Output{"/r/a.m4a", {}, std::nullopt, {}};
    rig.road->save().finishSaving(result, {}, "/w");
    // No countdown to hide the panel may be left waiting, even though the transcription can't
    // begin here and only leaves a warning.
    EXPECT_TRUE(rig.countdowns.pendingDelays().isEmpty());
    // No key is kept here: the transcription says what it lacks.
    ASSERT_EQ(rig.model->warnings().size(), 1);
    EXPECT_TRUE(rig.model->warnings()[0].message.startsWith("Add ")) << rig.model->warnings()[0].message.toStdString();
}

TEST(RecordingRoadSave, ASaveWhileACallWaitsRecordsTheCallInsteadOfHidingOrTranscribing)
{
    RecordingRoadRig rig;
    rig.model->settings().setAutoRecord(true);
    rig.model->settings().setAutoTranscribe(true);
    // Has to be set before the call is reported: it is the running save that makes the call wait,
    // with recordWhenSaved, instead of being recorded at once.
    rig.states.recorder.setState(State::saving());
    rig.model->handle({MeetingDetector::Event::Kind::started, meetingIn("zoom")});
    ASSERT_TRUE(rig.model->recordWhenSaved());
    rig.entries.clear();
    RecordingRoad::SaveResult result;
    result.output = RecordingExporter::Output{"/r/2025-03-04 10.30 Call.m4a", {}, std::nullopt, {}};
    rig.road->save().finishSaving(result, {}, "/w");
    EXPECT_TRUE(rig.countdowns.pendingDelays().isEmpty()) << "no automatic hiding";
    EXPECT_TRUE(rig.model->transcriptions().isEmpty());
    // finishSaving itself starts the waiting call, so the model is already starting when it
    // returns, and the saved recording is found only through the log entry below.
    EXPECT_EQ(rig.model->state(), State::starting());
    EXPECT_FALSE(rig.model->recordWhenSaved());
    EXPECT_TRUE(rig.messages().contains(
        "“2025-03-04 10.30 Call” left the Mini Recorder as the Zoom meeting started, and isn't transcribed: "
        "Transcribe does it, in the History"));
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->state().kind == Kind::recording; }));
    EXPECT_EQ(rig.model->recordingTitle(), "Zoom meeting");
}

TEST(RecordingRoadSave, AFailedExportKeepsTheRawTracksAndStillAnswersAWaitingQuit)
{
    RecordingRoadRig rig;
    rig.model->settings().setAutoRecord(true);
    rig.states.recorder.setWarnings({AppWarning::make("from the recording")});
    rig.states.recorder.setState(State::saving());
    rig.model->handle({MeetingDetector::Event::Kind::started, meetingIn("zoom")});
    // Asking for the reply during a save is what makes the quit wait, so it has to happen before
    // finishSaving. The spy is attached in between to catch the answer.
    ASSERT_EQ(rig.model->terminationReply(), AppModel::TerminationReply::later);
    QSignalSpy answered(rig.model.get(), &AppModel::terminationAnswered);
    rig.entries.clear();
    RecordingRoad::SaveResult result;
    result.error = "The disk is full.";
    // With an error and no output, the working directory passed here is where the raw tracks
    // remain. The model and the log entry both have to name it so that the user can find them.
    rig.road->save().finishSaving(result, {}, "/w/20250304-103000");
    EXPECT_EQ(rig.model->state(), State::failed("The disk is full."));
    EXPECT_EQ(rig.model->keptTracks(), "/w/20250304-103000");
    // Unlike a successful save, a failed one leaves the warnings of the recording in place.
    EXPECT_EQ(test::warningTexts(rig.model->warnings()), QStringList{"from the recording"});
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "Recording couldn't be saved");
    EXPECT_EQ(rig.entries[0].details, "The disk is full.\nRaw tracks: /w/20250304-103000");
    EXPECT_EQ(rig.entries[0].level, Level::error);
    EXPECT_TRUE(rig.model->isPanelVisible());
    EXPECT_FALSE(answered.isEmpty());
    EXPECT_FALSE(rig.model->recordWhenSaved());
    EXPECT_EQ(rig.model->state().kind, Kind::failed) << "no waiting call starts while a quit waits";
}

// Same set-up as for the failed export, but with an output. The state has to stay saved: without a
// waiting quit, the call would have been started here.
TEST(RecordingRoadSave, ASuccessfulSaveAlsoAnswersAWaitingQuitAndStartsNoWaitingCall)
{
    RecordingRoadRig rig;
    rig.model->settings().setAutoRecord(true);
    rig.states.recorder.setState(State::saving());
    rig.model->handle({MeetingDetector::Event::Kind::started, meetingIn("zoom")});
    ASSERT_EQ(rig.model->terminationReply(), AppModel::TerminationReply::later);
    QSignalSpy answered(rig.model.get(), &AppModel::terminationAnswered);
    RecordingRoad::SaveResult result;
    result.output = RecordingExporter::Output{"/r/a.m4a", {}, std::nullopt, {}};
    rig.road->save().finishSaving(result, {}, "/w");
    EXPECT_FALSE(answered.isEmpty());
    EXPECT_EQ(rig.model->state(), State::saved("/r/a.m4a"));
    EXPECT_FALSE(rig.model->recordWhenSaved());
}

TEST(RecordingRoadMicrophone, AMicrophoneThatCouldntBeRecordedIsTriedAgainOnlyWhenTheUserChooses)
{
    RecordingRoadRig rig;
    addMicrophone(rig);
    rig.model->settings().setMicrophone(AppModel::kDefaultMicrophone);
    // The scripted start records nothing, so the chosen microphone counts as unrecordable.
    rig.start();
    ASSERT_EQ(rig.model->state().kind, Kind::recording);
    rig.entries.clear();
    // The argument tells whether the user made a choice (true) or only the list of devices was
    // refreshed (false). The log was emptied above, so any attempt that is reported would show.
    rig.road->followMicrophoneChoice(false);
    EXPECT_TRUE(rig.entries.isEmpty()) << "a device refresh doesn't retry it";

    rig.microphoneGranted = false;
    rig.road->followMicrophoneChoice(true);
    EXPECT_TRUE(rig.entries.isEmpty()) << "nothing without microphone access";

    rig.microphoneGranted = true;
    rig.road->followMicrophoneChoice(true);
    // The setting never changed, yet this counts as a change, since nothing was recorded from a
    // microphone before. The access has to be back first: the same call without it left no entry.
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "Microphone changed to Built-in Microphone");
    EXPECT_EQ(rig.entries[0].details,
              "No microphone was recorded until now; the track starts with silence up to here.");
}

// The scripted start records nothing, so the chosen microphone counts as unrecordable: a
// refresh leaves it while it stays listed, and tries it once it has left the list and come
// back, as PipeWire can bring a node back under the same id.
TEST(RecordingRoadMicrophone, AMicrophoneThatCouldntBeRecordedIsTriedAgainOnceItLeftTheListAndCameBack)
{
    RecordingRoadRig rig;
    // Run twice, it brings back the same node with the same id and name, so only the time without
    // it tells the second plugging in from a mere refresh.
    const auto plugIn = [&] {
        rig.builder.node(62, PipeWireKeys::kAudioSourceClass, "alsa_input.usb", "USB Microphone")
            .nodeProperty(62, PipeWireKeys::kDeviceApi, "alsa")
            .defaultSource("alsa_input.usb");
        rig.graph.applySnapshot(rig.builder.snapshot());
    };
    plugIn();
    rig.model->settings().setMicrophone("alsa_input.usb");
    rig.start();
    ASSERT_EQ(rig.model->state().kind, Kind::recording);
    rig.road->followMicrophoneChoice(false);
    EXPECT_TRUE(rig.switches.isEmpty()) << "not while it is still listed";

    rig.graph.applySnapshot(rig.builder.remove(62).snapshot());
    // This refresh runs while the microphone is missing from the list. There is nothing to switch
    // to, so no attempt may be noted.
    rig.road->followMicrophoneChoice(false);
    EXPECT_TRUE(rig.switches.isEmpty());
    plugIn();
    rig.road->followMicrophoneChoice(false);
    EXPECT_EQ(rig.switches, QStringList{"alsa_input.usb"});
    ASSERT_FALSE(rig.entries.isEmpty());
    EXPECT_EQ(rig.entries.last().message, "Microphone changed to USB Microphone");
}

TEST(RecordingRoadMicrophone, AFailedSwitchLeavesOneWarningAndIsRetriedOnlyForANewChoice)
{
    RecordingRoadRig rig;
    addMicrophone(rig);
    rig.model->settings().setMicrophone(AppModel::kDefaultMicrophone);
    rig.start();
    ASSERT_EQ(rig.model->state().kind, Kind::recording);
    rig.states.recorder.setWarnings({AppWarning::make("shown before")});
    // Kept in a variable because the thrown error and the expected warning have to carry the same
    // description. The hook refers to it and throws a copy at each attempt.
    const AudioSystemError failure(AudioSystemError::Status::badDevice, "Starting audio device 62");
    rig.switchFailure = [&] { throw failure; };
    rig.model->settings().setMicrophone("alsa_input.usb");
    rig.entries.clear();

    rig.road->followMicrophoneChoice(true);
    const QString warning = "The microphone couldn't be changed to USB Microphone: " + failure.localizedDescription();
    EXPECT_EQ(test::warningTexts(rig.model->warnings()), (QStringList{"shown before", warning}));
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, warning);
    EXPECT_EQ(rig.entries[0].level, Level::warning);
    // The start recorded no microphone and the switch failed, so there is no earlier microphone to
    // fall back on, and the model has no name to show.
    EXPECT_EQ(rig.entries[0].details, "No microphone is being recorded.");
    EXPECT_FALSE(rig.model->microphoneName());

    rig.road->followMicrophoneChoice(false);
    // The rig notes an attempt even when the switch throws, so the length of this list counts the
    // tries and not the successes.
    EXPECT_EQ(rig.switches, QStringList{"alsa_input.usb"}) << "a device refresh doesn't retry it";
    rig.road->followMicrophoneChoice(true);
    EXPECT_EQ(rig.switches, (QStringList{"alsa_input.usb", "alsa_input.usb"})) << "a new choice does";
    EXPECT_EQ(test::warningTexts(rig.model->warnings()), (QStringList{"shown before", warning}))
        << "two failures leave one warning";

    // An empty hook lets the next switch succeed. That has to remove the warning about the switch
    // and nothing else: the one shown before stays.
    rig.switchFailure = {};
    rig.road->followMicrophoneChoice(true);
    EXPECT_EQ(test::warningTexts(rig.model->warnings()), QStringList{"shown before"});
    EXPECT_EQ(rig.entries.last().message, "Microphone changed to USB Microphone");
}

} // namespace
} // namespace pm
