/*
 * Checks which transcription actions are usable, and what the status area says, for a given
 * recording, job state and transcript model. The transcripts are loaded first, because two of the
 * three models have to hold a finished read before the table is run. Each table row then passes
 * through the static TranscriptionControls::values, and its result is compared field by field. No
 * controls are built here, so the table covers the decisions and not how they are drawn.
 */
#include "MainWindow/RecordingPage/TranscriptionControls.h"

#include "MainWindow/RecordingPage/DetailRig.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// Which of the strip's actions can be used, in the order they stand.
QList<bool> usable(const TranscriptionControlsValues& values)
{
    return {values.canTranscribeAgain, values.canNameSpeakers, values.canEdit, values.canExportSubtitles,
            values.canAsk, values.canCopy};
}

} // namespace

TEST(TranscriptionControlsValues, TheActionsWaitForTheTranscriptAndTheJobAndTheStatusShowsTheJob)
{
    using StateKind = AppModel::TranscriptionState::Kind;
    using Content = TranscriptionControlsValues::Status::Content;
    // The rig supplies the recordings, their folder and the catalog. It is declared first so that
    // it outlives the items, models and references taken from it below.
    DetailRig rig;
    const RecordingLibrary::Item standup = rig.item(rig.standup);
    const RecordingLibrary::Item call = rig.item(rig.call);
    // This model is never told to load, so it stands for a transcript that has not been read yet.
    RecordingDetailModel loading;
    RecordingDetailModel speakers;
    speakers.load(standup.transcriptURL());
    RecordingDetailModel anonymous;
    // The text written here has no speaker before either line, which leaves the loaded model with
    // an empty speaker list.
    const QString untold = rig.folder + QStringLiteral("/2026-03-02 10.00 Untold.txt");
    FocusedRecordingRig::write(untold, "Standup\n\nMorning.\nHi.");
    anonymous.load(untold);
    // Loading finishes later, so the test waits for both counts to leave zero. The model that
    // stays unloaded must not be part of this wait, or it would time out.
    ASSERT_TRUE(spinUntil([&] { return speakers.loadCount() && anonymous.loadCount(); }));
    // These two checks guard the table: if the models did not differ in speakers, the rows about
    // naming would prove nothing.
    ASSERT_FALSE(speakers.speakers().isEmpty());
    ASSERT_TRUE(anonymous.speakers().isEmpty());

    const ModelChoice whisper{Route::openRouter, QStringLiteral("openai/whisper-1")};
    const ModelChoice voxtral{Route::openRouter, QStringLiteral("mistralai/voxtral-mini-transcribe")};
    const ModelCatalog& catalog = *rig.catalog.catalog;
    // Builds the optional state for a row. The message is filled for a failure alone, so a row of
    // another kind expects an empty status message.
    const auto state = [](StateKind kind, std::optional<ModelChoice> model = std::nullopt,
                          std::optional<ModelChoice> suggestion = std::nullopt) {
        AppModel::TranscriptionState state = transcriptionState(kind);
        state.message = kind == StateKind::failed ? QStringLiteral("The key was refused.") : QString();
        state.model = model;
        state.suggestion = suggestion;
        return std::optional(state);
    };
    const QString told = QStringLiteral("Listen to each speaker and give them their name");
    const QString notTold = QStringLiteral("This transcript doesn't tell speakers apart.");
    // The table holds references to the recordings and models, which therefore have to stay alive
    // until the loop is done.
    const struct {
        const char* name;
        const RecordingLibrary::Item& recording;
        std::optional<AppModel::TranscriptionState> state;
        const RecordingDetailModel& model;
        // Passed in separately from the model, and subtitles follow it: the countdown row has
        // times and may export them although editing is blocked, while the cancelled row has none
        // and may not.
        bool timed;
        QList<bool> usable;  // again, names, edit, subtitles, ask, copy
        QString namesHelp;
        Content status;
        // Expected where a failure has a model, no suggestion and a loaded transcript. Leaving out
        // any one of these, as the last three rows do in turn, gives false.
        bool retries;
        QString suggestionTitle;
    } cases[] = {
        {"being read", standup, std::nullopt, loading, false, {true, false, false, false, true, false}, notTold,
         Content::none, false, ""},
        {"read, with speakers and times", standup, std::nullopt, speakers, true, {true, true, true, true, true, true},
         told, Content::none, false, ""},
        {"read, without speakers", standup, state(StateKind::done), anonymous, false,
         {true, false, true, false, true, true}, notTold, Content::none, false, ""},
        {"a countdown", standup, state(StateKind::countdown), speakers, true, {false, false, false, true, false, true},
         told, Content::countdown, false, ""},
        {"running", standup, state(StateKind::running), speakers, false, {false, false, false, false, false, true},
         told, Content::running, false, ""},
        {"cancelled", standup, state(StateKind::cancelled), speakers, false, {true, true, true, false, true, true},
         told, Content::none, false, ""},
        {"failed with its model", standup, state(StateKind::failed, whisper), speakers, false,
         {true, true, true, false, true, true}, told, Content::failed, true, ""},
        {"failed without its model", standup, state(StateKind::failed), speakers, false,
         {true, true, true, false, true, true}, told, Content::failed, false, ""},
        {"failed with a suggestion", standup, state(StateKind::failed, whisper, voxtral), speakers, false,
         {true, true, true, false, true, true}, told, Content::failed, false,
         "Transcribe With " + catalog.displayName(voxtral, Capability::transcription)},
        {"failed without a transcript", call, state(StateKind::failed, whisper), loading, false,
         {true, false, false, false, true, false}, notTold, Content::failed, false, ""},
    };
    for (const auto& c : cases) {
        const TranscriptionControlsValues values =
            TranscriptionControls::values(c.recording, c.state, c.model, c.timed, catalog);
        EXPECT_EQ(usable(values), c.usable) << c.name;
        EXPECT_EQ(values.nameSpeakersHelp, c.namesHelp) << c.name;
        EXPECT_EQ(values.status.content, c.status) << c.name;
        EXPECT_EQ(values.status.retries, c.retries) << c.name;
        EXPECT_EQ(values.status.suggestionTitle, c.suggestionTitle) << c.name;
        // The state carries the bare reason, and the prefix is added by the values. Other kinds
        // must leave the message empty.
        EXPECT_EQ(values.status.message, c.status == Content::failed ? "Transcription failed: The key was refused." : "")
            << c.name;
    }
}
