/*
 * Checks what the status row would show without building the widget: the static function values()
 * turns the model, a recording and the catalog into one comparable value. A table pairs each
 * combination of prompts, readiness, choice and stored state with the value expected from it. The
 * loop builds a new rig for each case, applies the case's settings in a fixed order and compares.
 * PrintTo makes a failed comparison readable, with "-" or -1 for what is absent.
 */
#include "UI/AnalysisStatusRow.h"

#include "PanelRig.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace pm {

// Found by argument-dependent lookup.
static void PrintTo(const AnalysisStatusRowValues& values, std::ostream* out)
{
    *out << "{" << int(values.content) << " | " << (values.prompt ? values.prompt->name.toStdString() : "-") << " | "
         << values.text.toStdString() << " | " << values.modelName.toStdString() << " | "
         << values.sendingNote.toStdString() << " | " << values.runHelp.toStdString() << " | "
         << (values.retryModel ? values.retryModel->model.toStdString() : "-") << " | "
         << (values.settingsTab ? int(*values.settingsTab) : -1) << " | "
         << (values.accountLink ? values.accountLink->title.toStdString() : "-") << "}";
}

} // namespace pm

namespace {

using AnswerState = AppModel::AnalysisState;

// A state without a model stands for an analysis that names none; the row then falls back on the
// prompt's model for its text.
AnswerState answerState(AnswerState::Kind kind, std::optional<ModelChoice> model = std::nullopt)
{
    AnswerState state;
    state.kind = kind;
    state.model = model;
    return state;
}

// A line of its content, text and help of Run.
AnalysisStatusRowValues line(AnalysisStatusRowValues::Content content, const QString& text, const QString& runHelp = {})
{
    // Sets neither the prompt nor the fields of offers and failures; the loop adds the prompt, the
    // failed case its other fields.
    AnalysisStatusRowValues values;
    values.content = content;
    values.text = text;
    values.runHelp = runHelp;
    return values;
}

} // namespace

TEST(AnalysisStatusRowValues, EachStateOfTheAutomaticPromptHasItsLine)
{
    using Values = AnalysisStatusRowValues;
    using Content = Values::Content;
    using Kind = AnswerState::Kind;
    // Two models, to tell whose name is shown: haiku is the prompt's, sonnet the state's. A
    // running state with sonnet reads "Sonnet is writing the summary…", one without a model "Haiku
    // is writing the summary…".
    const ModelChoice haiku{Route::claudeCode, QStringLiteral("haiku")};
    const ModelChoice sonnet{Route::claudeCode, QStringLiteral("sonnet")};
    const AccountLink keys{QStringLiteral("Keys"), QUrl(QStringLiteral("https://example.com/keys"))};
    AnswerState failed = answerState(Kind::failed, sonnet);
    failed.message = QStringLiteral("No key.");
    failed.settingsTab = SettingsNavigation::Tab::models;
    failed.accountLink = keys;
    const QString runHelp = QStringLiteral("Run Summary on the transcript with Haiku");
    Values offer;
    offer.content = Content::offer;
    offer.modelName = "Haiku";
    offer.sendingNote = "Claude Code sends each transcript to Claude, using your plan.";
    // The text is the state's own message, and the retry keeps sonnet, the model that failed,
    // though the prompt's model is haiku.
    Values failure = line(Content::failed, "No key.");
    failure.retryModel = sonnet;
    failure.settingsTab = SettingsNavigation::Tab::models;
    failure.accountLink = keys;
    const struct {
        const char* name;
        bool prompts;
        // No value means that readiness is never set on the rig, which is a case of its own beside
        // true and false.
        std::optional<bool> ready;
        bool chosen;
        std::optional<AnswerState> state;
        // The recording the state is stored for. The row is always asked about kSavedRecording, so
        // an answer stored for another one must leave it at "Not analyzed".
        QString recording;
        Values shown;  // the prompt is the automatic one unless nothing shows
    } cases[] = {
        {"readiness unchecked", true, std::nullopt, false, std::nullopt, kSavedRecording, {}},
        {"not ready", true, false, true, std::nullopt, kSavedRecording, {}},
        {"no automatic prompt", false, true, true, answerState(Kind::done), kSavedRecording, {}},
        {"undecided", true, true, false, std::nullopt, kSavedRecording,
         offer},
        {"decided", true, true, true, std::nullopt, kSavedRecording,
         line(Content::notAnalyzed, "Not analyzed", runHelp)},
        {"another recording's answer", true, true, true, answerState(Kind::done), "/recordings/Other.m4a",
         line(Content::notAnalyzed, "Not analyzed", runHelp)},
        {"running, not ready", true, false, false, answerState(Kind::running, sonnet), kSavedRecording,
         line(Content::running, "Sonnet is writing the summary…")},
        {"running with the prompt's model", true, true, true, answerState(Kind::running), kSavedRecording,
         line(Content::running, "Haiku is writing the summary…")},
        {"done", true, true, false, answerState(Kind::done), kSavedRecording,
         line(Content::done, "Summary ready")},
        {"failed", true, true, true, failed, kSavedRecording,
         failure},
        {"cancelled", true, std::nullopt, true, answerState(Kind::cancelled), kSavedRecording,
         line(Content::cancelled, "Summary cancelled", runHelp)},
    };
    for (const auto& c : cases) {
        PanelRig rig;
        AppSettings& settings = rig.model().settings();
        settings.setPromptModel(haiku);
        settings.setHasChosenAutoAnalyze(c.chosen);
        if (c.ready)
            rig.states().analyses.setPromptModelReady(*c.ready);
        // Read before the prompts may be emptied below: value() throws on an empty optional, and
        // the state's key needs the prompt's id.
        const AnalysisPrompt prompt = settings.autoAnalysisPrompt().value();
        ASSERT_EQ(prompt.name, "Summary");
        if (c.state)
            rig.states().analyses.setAnalysis(AppModel::AnalysisKey{c.recording, prompt.id}, c.state);
        // Comes after the state is stored, so the case without prompts has a finished answer that
        // must stay unseen.
        if (!c.prompts)
            settings.setAnalysisPrompts({});
        Values expected = c.shown;
        // A row that shows nothing carries no prompt either, even where the settings have one.
        if (expected.content != Content::none)
            expected.prompt = prompt;
        EXPECT_EQ(AnalysisStatusRow::values(rig.model(), kSavedRecording, rig.services.catalog), expected) << c.name;
    }
}
