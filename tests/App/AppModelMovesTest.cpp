/*
 * Checks that the states the app model publishes stay with their recordings when files are renamed
 * or trashed. filesMoved takes pairs of old and new paths, moves the states to the new recording's
 * key and updates the paths they point to. Most tests fill the states by hand under made-up "/r"
 * paths, since no file is opened; the one about jobs under way uses a real folder and a scripted
 * engine. Trashing resets the recorder's state but leaves the transcription and analysis states
 * alone.
 */
#include "AppModelJobsSupport.h"
#include "RecordingRoadRig.h"

#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace test;
using TranscriptionKind = AppModel::TranscriptionState::Kind;
using Transcription = AppModel::TranscriptionState;
using Analysis = AppModel::AnalysisState;

const QUuid kSummary = AnalysisPrompt::defaults().first().id;
// A second prompt id, so that one recording has two analyses and a move must carry both.
const QUuid kActions = QUuid(QStringLiteral("{0b1e2f3a-4c5d-4e6f-8a9b-0c1d2e3f4a5b}"));

// The other fields keep their defaults. A real job's result is compared with this as well, so a
// finished job must leave nothing else set.
Transcription doneWith(const QString& transcript)
{
    Transcription state;
    state.kind = TranscriptionKind::done;
    state.url = transcript;
    return state;
}

// Without a url it describes an analysis that wrote no file, such as a failed one.
Analysis analysis(Analysis::Kind kind, const QString& url = {})
{
    Analysis state;
    state.kind = kind;
    state.url = url;
    return state;
}

// The states of "/r/A.m4a": a transcript, a summary written and an answer that failed; and
// those of "/r/C.m4a", which doesn't move.
struct Moves {
    Moves()
    {
        states().transcriptions.setTranscription("/r/A.m4a", doneWith("/r/A.txt"));
        states().transcriptions.setTranscription("/r/C.m4a", doneWith("/r/C.txt"));
        states().analyses.setAnalysis({"/r/A.m4a", kSummary}, analysis(Analysis::Kind::done, "/r/A - Summary.md"));
        states().analyses.setAnalysis({"/r/A.m4a", kActions}, analysis(Analysis::Kind::failed));
        // Makes A the recording shown, so the recorder's own state has a path to follow too.
        states().recorder.setState(AppModel::RecorderState::saved("/r/A.m4a"));
    }

    AppModel& model() { return *rig.model; }
    PublishedStates& states() { return rig.states; }

    // The road follows the saved recording shown.
    RecordingRoadRig rig;
};

// A rename in full: the recording, its transcript and the summary. Without the last two pairs the
// states would move to B and still point to A's files.
const QList<RecordingFiles::Move> kRenameAToB = {
    {"/r/A.m4a", "/r/B.m4a"}, {"/r/A.txt", "/r/B.txt"}, {"/r/A - Summary.md", "/r/B - Summary.md"}};

TEST(AppModelMoves, TheStatesFollowTheRenamedFiles)
{
    for (const QString& reported : {QStringLiteral("/r/A.m4a"), QStringLiteral("/r/./A.m4a")}) {
        Moves moves;
        QList<RecordingFiles::Move> renamed = kRenameAToB;
        // Only the recording's old path gets the other spelling. "/r/./A.m4a" has to be cleaned
        // before it is compared, or the states would stay behind.
        renamed[0].from = reported;
        moves.model().filesMoved(renamed);

        // The whole table is compared, so an entry left under A or a change to C would fail as
        // well.
        const QHash<QString, Transcription> transcriptions{{"/r/B.m4a", doneWith("/r/B.txt")},
                                                   {"/r/C.m4a", doneWith("/r/C.txt")}};
        EXPECT_EQ(moves.model().transcriptions(), transcriptions) << reported.toStdString();
        // The failed analysis has no file, so just its key changes from A to B.
        const QHash<AppModel::AnalysisKey, Analysis> analyses{
            {{"/r/B.m4a", kSummary}, analysis(Analysis::Kind::done, "/r/B - Summary.md")},
            {{"/r/B.m4a", kActions}, analysis(Analysis::Kind::failed)}};
        EXPECT_EQ(moves.model().analyses(), analyses) << reported.toStdString();
        EXPECT_EQ(moves.model().state(), AppModel::RecorderState::saved("/r/B.m4a")) << reported.toStdString();
    }
}

TEST(AppModelMoves, UnrelatedMovesPublishNothing)
{
    Moves moves;
    QSignalSpy transcriptions(moves.rig.model.get(), &AppModel::transcriptionChanged);
    QSignalSpy analyses(moves.rig.model.get(), &AppModel::analysisChanged);
    QSignalSpy state(moves.rig.model.get(), &AppModel::stateChanged);
    // Three near misses: a recording without states, A's name with another extension, and A's name
    // in another folder. A move counts only when the full path matches.
    moves.model().filesMoved({{"/r/D.m4a", "/r/E.m4a"}, {"/r/A.wav", "/r/Z.wav"}, {"/elsewhere/A.m4a", "/r/F.m4a"}});
    EXPECT_TRUE(transcriptions.isEmpty());
    EXPECT_TRUE(analyses.isEmpty());
    EXPECT_TRUE(state.isEmpty());
}

TEST(AppModelMoves, ATranscriptMovedAloneIsFollowedByItsState)
{
    Moves moves;
    QSignalSpy transcriptions(moves.rig.model.get(), &AppModel::transcriptionChanged);
    moves.model().filesMoved({{"/r/A.txt", "/r/Z.txt"}});
    // The recording didn't move, so its key stays "/r/A.m4a" and just the transcript's path
    // becomes "/r/Z.txt". The signal names the recording, not the file that moved.
    EXPECT_EQ(transcriptionOf(moves.model(), "/r/A.m4a"), doneWith("/r/Z.txt"));
    ASSERT_EQ(transcriptions.size(), 1);
    EXPECT_EQ(transcriptions.first().first().toString(), "/r/A.m4a");
}

TEST(AppModelMoves, TheFirstMoveOfAFileAndTheFirstStateOfAKeyWin)
{
    Moves moves;
    // Two targets for one source: the state goes to A2, and the second pair finds nothing to move.
    // The transcript isn't in the list, so the state still points to "/r/C.txt".
    moves.model().filesMoved({{"/r/C.m4a", "/r/A2.m4a"}, {"/r/C.m4a", "/r/other.m4a"}});
    EXPECT_EQ(transcriptionOf(moves.model(), "/r/A2.m4a"), doneWith("/r/C.txt"));
    EXPECT_FALSE(transcriptionOf(moves.model(), "/r/other.m4a"));
    EXPECT_FALSE(transcriptionOf(moves.model(), "/r/C.m4a"));
}

TEST(AppModelMoves, ACountdownAndARunningJobFollowAnOutsideRename)
{
    {
        AppModelRig rig;
        RecordingsFolder folder;
        rig.secrets->write(QStringLiteral("or-key"), Credential::openRouter);
        rig.model->settings().setTranscriptionModel(kWhisper);
        EngineSource source(helloEngine());
        rig.speechEngine = source.builder();
        rig.model->scheduleTranscription(folder.audio());
        const QString renamed = folder.file("Renamed.m4a");
        // The file is renamed on disk first and the model told afterwards, as with a rename made
        // outside the app. When the countdown ends, the job has to find the recording under its
        // new name.
        ASSERT_TRUE(QFile::rename(folder.audio(), renamed));
        rig.model->filesMoved({{folder.audio(), renamed}});
        EXPECT_EQ(transcriptionOf(*rig.model, renamed)->kind, TranscriptionKind::countdown);

        // Takes the countdown to its end without real time passing.
        rig.jobCountdowns.advance(60);
        EXPECT_EQ(transcriptionOf(*rig.model, renamed)->kind, TranscriptionKind::running);
        EXPECT_TRUE(rig.model->hasTranscriptionTask(renamed));
        ASSERT_TRUE(spinUntil([&] { return transcriptionEnded(*rig.model, renamed); }));
        // The transcript is named after the recording's new name, although the job was scheduled
        // under the old one.
        EXPECT_EQ(transcriptionOf(*rig.model, renamed), doneWith(folder.file("Renamed.txt")));
        EXPECT_FALSE(transcriptionOf(*rig.model, folder.audio()));
    }
    {
        AppModelRig rig;
        RecordingsFolder folder;
        rig.secrets->write(QStringLiteral("or-key"), Credential::openRouter);
        const std::shared_ptr<ScriptedSpeechEngine> engine = helloEngine();
        // Keeps the job inside the engine, so the move is certain to arrive while it runs.
        engine->hold();
        EngineSource source(engine);
        rig.speechEngine = source.builder();
        rig.model->transcribe(folder.audio(), kWhisper);
        // Waits until the engine has been called; an earlier move would meet a job that hasn't
        // reached it.
        ASSERT_TRUE(spinUntil([&] { return engine->running() == 1; }));

        const QString renamed = folder.file("Renamed.m4a");
        // Just the model hears of this move; the file on disk keeps its name. What is checked is
        // that the running job's task and its later result go to the new key.
        rig.model->filesMoved({{folder.audio(), renamed}});
        EXPECT_FALSE(rig.model->hasTranscriptionTask(folder.audio()));
        EXPECT_TRUE(rig.model->hasTranscriptionTask(renamed));
        engine->releaseAll();
        ASSERT_TRUE(spinUntil([&] { return transcriptionEnded(*rig.model, renamed); }));
        EXPECT_EQ(transcriptionOf(*rig.model, renamed)->kind, TranscriptionKind::done);
        EXPECT_FALSE(transcriptionOf(*rig.model, folder.audio()));
        // The task has to be removed under the new key, where the move put it, not under the one
        // it started with.
        EXPECT_FALSE(rig.model->hasTranscriptionTask(renamed));
    }
}

TEST(AppModelMoves, TrashingTheShownRecordingDismissesItAndKeepsEveryState)
{
    Moves moves;
    // A copy taken before the trashing, so the last checks compare with the earlier tables and not
    // with the model's current ones.
    const auto transcriptions = moves.model().transcriptions();
    const auto analyses = moves.model().analyses();
    moves.states().recorder.setWarnings({AppWarning::make("Check the microphone.")});

    // C isn't the recording shown, so the recorder's state and its warning stay.
    moves.model().recordingTrashed("/r/C.m4a");
    EXPECT_EQ(moves.model().state(), AppModel::RecorderState::saved("/r/A.m4a"));
    EXPECT_FALSE(moves.model().warnings().isEmpty());

    // The path is A's once cleaned. The recorder goes back to idle and the warning goes with it,
    // while A's transcription and analyses remain.
    moves.model().recordingTrashed("/r/x/../A.m4a");
    EXPECT_EQ(moves.model().state(), AppModel::RecorderState::idle());
    EXPECT_TRUE(moves.model().warnings().isEmpty());
    EXPECT_EQ(moves.model().transcriptions(), transcriptions);
    EXPECT_EQ(moves.model().analyses(), analyses);
}

} // namespace
} // namespace pm
