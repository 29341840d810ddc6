/*
 * Checks, case by case from one table, which sentence stands in for a missing transcript and
 * whether transcribing is offered with it. The expected sentences are built from the catalog's
 * display names, so they follow the names the catalog gives. One rig serves the whole table, which
 * is why each pass sets both switches and forgets earlier refusals before it asks for the values.
 */
#include "MainWindow/Transcript/MissingTranscriptView.h"

#include "MainWindow/RecordingPage/DetailRig.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Kind = AppModel::TranscriptionState::Kind;

namespace pm {

// Found by argument-dependent lookup.
static void PrintTo(const MissingTranscriptViewValues& values, std::ostream* out)
{
    *out << "{" << values.description.toStdString() << " | " << values.offersTranscribing << "}";
}

} // namespace pm

TEST(MissingTranscriptViewValues, SaysWhyThereIsNoTranscriptAndWhetherItCanBeMade)
{
    using Values = MissingTranscriptViewValues;
    const ModelChoice whisperChoice{Route::openRouter, QStringLiteral("openai/whisper-1")};
    DetailRig rig;
    AppSettings& settings = rig.app.model->settings();
    const QString standard = rig.catalog.catalog->displayName(settings.transcriptionModel(), Capability::transcription);
    const QString whisper = rig.catalog.catalog->displayName(whisperChoice, Capability::transcription);
    // If both models had the same display name, the cases couldn't tell whether the chosen model
    // or the one from the settings was named.
    ASSERT_NE(standard, whisper);
    const QString saidBySpeaker = QStringLiteral(" to read what was said, speaker by speaker.");
    const QString said = QStringLiteral(" to read what was said.");
    const struct {
        const char* name;
        // Empty where there has been no transcription; the sentence is then the same as for a
        // cancelled or done one.
        std::optional<Kind> state;
        // Empty means the model of the settings is named, otherwise this one. With whisper, the
        // own voice and no refusal the speakers are promised even with diarization off; once
        // verboseJSON is refused they aren't, even with it on.
        std::optional<ModelChoice> chosen;
        bool diarization;
        bool alone;
        std::optional<SpeechOption> refused;  // by whisper's provider
        Values shown;
    } cases[] = {
        {"by speaker", std::nullopt, std::nullopt, true, false, std::nullopt,
         {"Transcribe this recording with " + standard + saidBySpeaker, true}},
        {"neither speakers nor the own voice", std::nullopt, std::nullopt, false, false, std::nullopt,
         {"Transcribe this recording with " + standard + said, true}},
        {"a model that can't tell speakers apart", std::nullopt, whisperChoice, true, false, SpeechOption::diarize,
         {"Transcribe this recording with " + whisper + said, true}},
        {"the own voice told by timestamps", std::nullopt, whisperChoice, false, true, std::nullopt,
         {"Transcribe this recording with " + whisper + saidBySpeaker, true}},
        {"the own voice without timestamps", std::nullopt, whisperChoice, true, true, SpeechOption::verboseJSON,
         {"Transcribe this recording with " + whisper + said, true}},
        {"cancelled", Kind::cancelled, whisperChoice, false, false, std::nullopt,
         {"Transcribe this recording with " + whisper + said, true}},
        {"done", Kind::done, std::nullopt, false, false, std::nullopt,
         {"Transcribe this recording with " + standard + said, true}},
        {"failed", Kind::failed, whisperChoice, true, true, std::nullopt,
         {"The last transcription failed. You can try again.", true}},
        {"countdown", Kind::countdown, std::nullopt, true, false, std::nullopt,
         {"The transcript appears here once it's ready.", false}},
        {"running", Kind::running, whisperChoice, false, false, std::nullopt,
         {"The transcript appears here once it's ready.", false}},
    };
    for (const auto& c : cases) {
        settings.setDiarization(c.diarization);
        settings.setAloneAtMicrophone(c.alone);
        // Refusals last from case to case: without this, the diarize refused in the third case
        // would still hold in the fourth.
        rig.refusals.forget(whisperChoice.model);
        if (c.refused)
            rig.refusals.remember(*c.refused, whisperChoice.model);
        // Wrapped in an optional here so that both branches of the choice have a common type.
        const std::optional<AppModel::TranscriptionState> state =
            c.state ? std::optional(transcriptionState(*c.state)) : std::nullopt;
        EXPECT_EQ(MissingTranscriptView::values(state, c.chosen, settings, *rig.catalog.catalog, rig.refusals), c.shown)
            << c.name;
    }
}
