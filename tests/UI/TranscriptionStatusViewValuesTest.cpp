/*
 * Checks the plain values that the status view derives from the model, a recording's path, a
 * chosen model and the catalog. The function under test is static, so no widget is built. Small
 * builders make the model's states on one side and the expected shapes on the other, and both draw
 * on the same constants. The first test goes through the states, the second through the choice of
 * the model that the retry's help names.
 */
#include "UI/TranscriptionStatusView.h"

#include "ModelChoices.h"
#include "PanelRig.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
namespace pm {

// Found by argument-dependent lookup.
static void PrintTo(const TranscriptionStatusViewValues& values, std::ostream* out)
{
    // Absent values print as marks of their own: -1 for no settings tab, "-" for no link and no
    // suggestion. The fields are separated by bars, so an empty text shows as a gap between two of
    // them.
    const TranscriptionStatusViewValues::Shape& shape = values.shape;
    *out << "{" << int(shape.content) << " | " << shape.until.toString(Qt::ISODate).toStdString() << " | "
         << shape.progress.label().toStdString() << " | " << shape.transcript.toStdString() << " | "
         << shape.message.toStdString() << " | " << (shape.settingsTab ? int(*shape.settingsTab) : -1) << " | "
         << (shape.accountLink ? shape.accountLink->title.toStdString() : "-") << " | "
         << (shape.suggestion ? shape.suggestion->model.toStdString() : "-") << " | "
         << shape.suggestionTitle.toStdString() << " | " << values.retryHelp.toStdString() << "}";
}

} // namespace pm

namespace {

using TState = AppModel::TranscriptionState;

// Used in the failed state and in the shape expected of it, so the link must come through
// unchanged.
const AccountLink kStatusCredits{QStringLiteral("Add Credits"), QUrl(QStringLiteral("https://openrouter.ai/credits"))};
// A fixed moment in UTC: nothing here depends on the current time, and a failure prints the same
// text in every time zone.
const QDateTime kStatusUntil = QDateTime::fromSecsSinceEpoch(1790000012, Qt::UTC);

// Sets the kind alone; the other fields keep their defaults, which is all that the cancelled case
// needs.
TState statusState(TState::Kind kind)
{
    TState state;
    state.kind = kind;
    return state;
}

TState statusCountdown()
{
    TState state = statusState(TState::Kind::countdown);
    state.until = kStatusUntil;
    return state;
}

// Part 1 of 4, the same progress that the expected running shape is given.
TState statusRunning()
{
    TState state = statusState(TState::Kind::running);
    state.progress = TranscriptionProgress::transcribingParts(1, 4);
    return state;
}

TState statusDone()
{
    TState state = statusState(TState::Kind::done);
    state.url = QStringLiteral("/recordings/2026-12-16 Standup.md");
    return state;
}

// A tab, a link and a model are set in each failure, so the two failed cases differ in the state
// only by the suggestion.
TState statusFailed(std::optional<ModelChoice> suggestion)
{
    TState state = statusState(TState::Kind::failed);
    state.message = QStringLiteral("The key was refused.");
    state.model = kGemini;
    state.settingsTab = SettingsNavigation::Tab::models;
    state.accountLink = kStatusCredits;
    state.suggestion = suggestion;
    return state;
}

// The start of an expected shape: fields that a case doesn't set must be at their defaults in the
// result too.
TranscriptionStatusViewValues::Shape shapeOf(TranscriptionStatusViewValues::Content content)
{
    TranscriptionStatusViewValues::Shape shape;
    shape.content = content;
    return shape;
}

} // namespace

TEST(TranscriptionStatusViewValues, EachStateHasItsRowsAndTheRetryItsHelp)
{
    using Values = TranscriptionStatusViewValues;
    using Content = Values::Content;
    PanelRig rig;
    const ModelCatalog* catalog = rig.services.catalog;
    const QString standard = catalog->displayName(rig.model().settings().transcriptionModel(), Capability::transcription);
    const QString voxtral = catalog->displayName(kVoxtral, Capability::transcription);
    // If both models had the same name, the cases with a chosen model could not be told from those
    // without.
    ASSERT_NE(standard, voxtral);
    const QString withStandard = "Transcribe this recording with " + standard;
    const QString withVoxtral = "Transcribe this recording with " + voxtral;
    // The help after a failure names no model, whether one is chosen or not; the two failed cases
    // cover both.
    const QString again = QStringLiteral("Try the transcription again");
    using Shape = Values::Shape;
    Shape countdown = shapeOf(Content::countdown);
    countdown.until = kStatusUntil;
    Shape running = shapeOf(Content::running);
    running.progress = TranscriptionProgress::transcribingParts(1, 4);
    Shape done = shapeOf(Content::done);
    done.transcript = "/recordings/2026-12-16 Standup.md";
    Shape failed = shapeOf(Content::failed);
    failed.message = "The key was refused.";
    failed.settingsTab = SettingsNavigation::Tab::models;
    failed.accountLink = kStatusCredits;
    // A suggestion is added to the failure's values and replaces none: the tab and the link stay
    // in the shape, and the view decides what to show.
    Shape suggesting = failed;
    suggesting.suggestion = kVoxtral;
    suggesting.suggestionTitle = "Transcribe With " + voxtral;
    // The recording is the path that the state is stored under. In the third case that is another
    // file, so its finished transcript must not show and the result is "not transcribed". The
    // chosen model affects just the help text: "done" with kVoxtral chosen still has the shape of
    // a done state.
    const struct {
        const char* name;
        std::optional<TState> state;
        QString recording;
        std::optional<ModelChoice> chosen;
        Values shown;
    } cases[] = {
        {"no state", std::nullopt, kSavedRecording, std::nullopt,
         {shapeOf(Content::notTranscribed), withStandard}},
        {"no state, a model chosen", std::nullopt, kSavedRecording, kVoxtral,
         {shapeOf(Content::notTranscribed), withVoxtral}},
        {"another recording's state", statusDone(), "/recordings/Other.m4a", std::nullopt,
         {shapeOf(Content::notTranscribed), withStandard}},
        {"countdown", statusCountdown(), kSavedRecording, std::nullopt,
         {countdown, withStandard}},
        {"running", statusRunning(), kSavedRecording, std::nullopt,
         {running, withStandard}},
        {"done", statusDone(), kSavedRecording, kVoxtral,
         {done, withVoxtral}},
        {"failed", statusFailed(std::nullopt), kSavedRecording, kVoxtral,
         {failed, again}},
        {"failed with a suggestion", statusFailed(kVoxtral), kSavedRecording, std::nullopt,
         {suggesting, again}},
        {"cancelled", statusState(TState::Kind::cancelled), kSavedRecording, kVoxtral,
         {shapeOf(Content::cancelled), withVoxtral}},
    };
    for (const auto& c : cases) {
        rig.states().transcriptions.setTranscription(c.recording, c.state);
        // Asks for kSavedRecording in each case, whatever path the state was stored under.
        EXPECT_EQ(TranscriptionStatusView::values(rig.model(), kSavedRecording, c.chosen, catalog), c.shown) << c.name;
        // One rig serves all the cases, so each takes its state back and none depends on those
        // before it.
        rig.states().transcriptions.setTranscription(c.recording, std::nullopt);
    }
}

TEST(TranscriptionStatusViewValues, TheRetryNamesTheSettingsModelUntilOneIsChosen)
{
    PanelRig rig;
    const ModelCatalog* catalog = rig.services.catalog;
    // Sets the model explicitly, so that the first expectation follows the setting and not the
    // rig's default.
    rig.model().settings().setTranscriptionModel(kGemini);
    const QString gemini = catalog->displayName(kGemini, Capability::transcription);
    EXPECT_EQ(TranscriptionStatusView::values(rig.model(), kSavedRecording, std::nullopt, catalog).retryHelp,
              "Transcribe this recording with " + gemini);
    // The setting is still kGemini here, yet the chosen model is the one named.
    EXPECT_EQ(TranscriptionStatusView::values(rig.model(), kSavedRecording, kVoxtral, catalog).retryHelp,
              "Transcribe this recording with " + catalog->displayName(kVoxtral, Capability::transcription));
}
