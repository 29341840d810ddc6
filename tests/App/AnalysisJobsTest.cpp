/*
 * Runs the app model's analysis jobs against a scripted text engine and compares the published
 * state, the log entries and the request each job sent. A test builds an Analyses, adjusts
 * settings or secrets, starts a job and then waits until its state has left running. The engine
 * factory is called on a job's worker, so what it notes is guarded by a mutex and read after the
 * job has got past it. The state is looked up by recording path and prompt id, the same pair that
 * decides whether a job is already there.
 */
#include "AppModelJobsSupport.h"

#include "Analysis/ScriptedTextEngine.h"
#include "Core/Notifications.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace test;
using AnalysisKind = AppModel::AnalysisState::Kind;
using Level = ActivityEntry::Level;

const ModelChoice kSonnet{Route::anthropic, QStringLiteral("claude-sonnet-4-5")};
const ModelChoice kOpus{Route::anthropic, QStringLiteral("claude-opus-4-1")};
const ModelChoice kHaiku{Route::anthropic, QStringLiteral("claude-haiku-4-5")};
const ModelChoice kUnlistedClaudeCode{Route::claudeCode, QStringLiteral("claude-unlisted-9")};

// A recording with its transcript, the Anthropic key saved and a scripted engine for every model.
struct Analyses {
    // One scripted answer is the default, enough for a test that lets a single job through.
    explicit Analyses(QList<ScriptedTextEngine::Step> steps = {ScriptedTextEngine::answer(said(QStringLiteral("Hello.")))})
        : engine(std::move(steps))
    {
        rig.secrets->write(QStringLiteral("an-key"), Credential::anthropic);
        folder.writeTranscript();
        // The lambda holds this object's address, so an Analyses has to stay where it was built;
        // its mutex member already rules out copying and moving.
        rig.textEngine = [this](const ModelChoice& choice) {
            std::lock_guard lock(mutex);
            asked.append(choice);
            // The job owns the engine it gets, hence a copy. The tests still find the job's
            // request, and wait for its hold, through the member engine, so copies have to share
            // their record.
            return std::make_unique<ScriptedTextEngine>(engine);
        };
    }

    AppModel& model() { return *rig.model; }
    PublishedStates& states() { return rig.states; }
    std::optional<AppModel::AnalysisState> state(const AnalysisPrompt& prompt)
    {
        return model().analysisState(folder.audio(), prompt.id);
    }
    // False while no state exists as well as while the job runs, so a wait can't finish before the
    // job has begun. A failed or cancelled job has ended too, which is why the tests check the
    // kind afterwards.
    bool ended(const AnalysisPrompt& prompt)
    {
        const auto now = state(prompt);
        return now && now->kind != AnalysisKind::running;
    }

    AppModelRig rig;
    RecordingsFolder folder;
    ScriptedTextEngine engine;
    std::mutex mutex;
    // In the order the engines were built. The factory appends under the mutex; the tests read
    // without it, so a read belongs after the job has ended or is held.
    QList<ModelChoice> asked;
};

// Changes just the model and the effort of the first default prompt. Its id and title stay, so the
// answer's file still ends in " - Summary.md". An empty model leaves the choice to the setting.
AnalysisPrompt promptAnswering(std::optional<ModelChoice> model, std::optional<Effort> effort = std::nullopt)
{
    AnalysisPrompt prompt = AnalysisPrompt::defaults().first();
    prompt.model = std::move(model);
    prompt.effort = effort;
    return prompt;
}

TEST(AnalysisJobs, TheExplicitModelAnswersBeforeThePromptsBeforeTheSetting)
{
    struct Case {
        std::optional<ModelChoice> explicitModel;
        std::optional<ModelChoice> promptModel;
        ModelChoice answers;
    };
    // The setting is kSonnet in all three cases. In the second, kHaiku from the prompt beats it;
    // in the third nothing else is given, so kSonnet answers.
    for (const Case& c : {Case{kOpus, kHaiku, kOpus}, Case{std::nullopt, kHaiku, kHaiku},
                          Case{std::nullopt, std::nullopt, kSonnet}}) {
        Analyses analyses;
        analyses.model().settings().setPromptModel(kSonnet);
        const AnalysisPrompt prompt = promptAnswering(c.promptModel);
        // The path is spelled with "/./" while the state is looked up under the plain one, so this
        // also checks that both spellings lead to one key.
        analyses.model().analyze(analyses.folder.path() + "/./" + kCallName + ".m4a", prompt, c.explicitModel);

        ASSERT_TRUE(analyses.state(prompt));
        // No wait comes before this check: analyze has to publish the running state, with the
        // chosen model, before it returns.
        EXPECT_EQ(analyses.state(prompt)->kind, AnalysisKind::running);
        EXPECT_EQ(analyses.state(prompt)->model, c.answers);
        ASSERT_TRUE(spinUntil([&] { return analyses.ended(prompt); }));
        EXPECT_EQ(analyses.state(prompt)->kind, AnalysisKind::done) << analyses.state(prompt)->message.toStdString();
        EXPECT_EQ(analyses.state(prompt)->url, analyses.folder.file(kCallName + " - Summary.md"));
        EXPECT_EQ(analyses.asked, QList<ModelChoice>{c.answers});
        EXPECT_EQ(analyses.rig.notifications.postCount(QLatin1String(Notifications::recordingsDidChange)), 1);
    }
}

TEST(AnalysisJobs, AnUnlistedClaudeCodeModelTakesTheEffortsFromLowToMax)
{
    struct Case {
        Effort asked;
        std::optional<Effort> sent;
    };
    // Effort::minimal lies below low, so the request goes out without an effort instead of with
    // the nearest one; Effort::high passes unchanged.
    for (const Case& c : {Case{Effort::minimal, std::nullopt}, Case{Effort::high, Effort::high}}) {
        Analyses analyses;
        const AnalysisPrompt prompt = promptAnswering(kUnlistedClaudeCode, c.asked);
        analyses.model().analyze(analyses.folder.audio(), prompt);
        ASSERT_TRUE(spinUntil([&] { return analyses.ended(prompt); }));
        ASSERT_EQ(analyses.engine.requests().size(), 1);
        EXPECT_EQ(analyses.engine.requests().first().effort, c.sent) << int(c.asked);
    }
}

TEST(AnalysisJobs, TheLongestAnswerGoesToEveryRouteButClaudeCode)
{
    struct Case {
        ModelChoice model;
        std::optional<qint64> sent;
    };
    // The setting is 24000 both times. The Claude Code request must carry no value at all, which
    // differs from carrying 0.
    for (const Case& c : {Case{kOpus, 24000}, Case{kUnlistedClaudeCode, std::nullopt}}) {
        Analyses analyses;
        analyses.model().settings().setLongestAnswer(24000);
        const AnalysisPrompt prompt = promptAnswering(c.model);
        analyses.model().analyze(analyses.folder.audio(), prompt);
        ASSERT_TRUE(spinUntil([&] { return analyses.ended(prompt); }));
        ASSERT_EQ(analyses.engine.requests().size(), 1);
        EXPECT_EQ(analyses.engine.requests().first().maxOutputTokens, c.sent) << rawValue(c.model.route).toStdString();
    }
}

TEST(AnalysisJobs, AMissingKeyFailsTheJobWithTheTabThatFixesIt)
{
    Analyses analyses;
    analyses.rig.secrets->write(std::nullopt, Credential::anthropic);
    // Without the scripted factory no canned answer can end the job, so the missing key decides
    // how it ends.
    analyses.rig.textEngine = nullptr;
    const AnalysisPrompt prompt = promptAnswering(kSonnet);
    analyses.model().analyze(analyses.folder.audio(), prompt);
    EXPECT_EQ(analyses.state(prompt)->kind, AnalysisKind::running);
    // The wait includes the log entry because last() must not be called on an empty list, and the
    // checks below use it.
    ASSERT_TRUE(spinUntil([&] { return analyses.ended(prompt) && !analyses.rig.entries.isEmpty(); }));

    const QString message = QStringLiteral("No Anthropic API key: add one in Settings → Models, or set ANTHROPIC_API_KEY.");
    EXPECT_EQ(analyses.state(prompt)->kind, AnalysisKind::failed);
    EXPECT_EQ(analyses.state(prompt)->message, message);
    // The state names no model once the job has failed for want of a key, although the prompt
    // asked for kSonnet.
    EXPECT_EQ(analyses.state(prompt)->model, std::nullopt);
    EXPECT_EQ(analyses.state(prompt)->settingsTab, SettingsNavigation::Tab::models);
    EXPECT_EQ(analyses.rig.entries.last().level, Level::error);
    EXPECT_EQ(analyses.rig.entries.last().category, ActivityEntry::Category::analysis);
    EXPECT_EQ(analyses.rig.messages().last(), QStringLiteral("Can't analyze %1: no Anthropic API key").arg(kQuotedCall));
    EXPECT_EQ(analyses.rig.entries.last().details, message);
}

TEST(AnalysisJobs, OneJobPerRecordingAndPromptAndACancelledOneEndsCancelled)
{
    // The held step keeps the first job inside the engine, so the second request is certain to
    // arrive while it runs.
    Analyses analyses({ScriptedTextEngine::held(ScriptedTextEngine::answer(said(QStringLiteral("Hello."))))});
    const AnalysisPrompt prompt = promptAnswering(kSonnet);
    analyses.model().analyze(analyses.folder.audio(), prompt);
    analyses.engine.waitUntilHeld();
    // Had this request been taken, the state would name kOpus and a second model would have been
    // asked.
    analyses.model().analyze(analyses.folder.audio(), prompt, kOpus);
    EXPECT_EQ(analyses.state(prompt)->model, kSonnet);
    EXPECT_EQ(analyses.asked, QList<ModelChoice>{kSonnet});

    // The folder "x" is never created, so the path has to be cleaned as text and not looked up on
    // disk.
    analyses.model().cancelAnalysis(analyses.folder.path() + "/x/../" + kCallName + ".m4a", prompt.id);
    // Cancelling just asks the job to stop. The state changes later, once the event loop has run,
    // and until then the recording and prompt still count as busy.
    EXPECT_EQ(analyses.state(prompt)->kind, AnalysisKind::running);
    ASSERT_TRUE(spinUntil([&] { return analyses.ended(prompt); }));
    EXPECT_EQ(analyses.state(prompt)->kind, AnalysisKind::cancelled);
    EXPECT_FALSE(analyses.model().hasAnalysisTask({FilePaths::standardized(analyses.folder.audio()), prompt.id}));
}

TEST(AnalysisJobs, AFinishedJobOfTheShownRecordingSchedulesTheAutoHide)
{
    Analyses analyses;
    // Makes this the recording shown, which the job's own recording is compared with when it ends.
    analyses.states().recorder.setState(AppModel::RecorderState::saved(analyses.folder.audio()));
    const AnalysisPrompt prompt = promptAnswering(kSonnet);
    analyses.model().analyze(analyses.folder.audio(), prompt);
    ASSERT_TRUE(spinUntil([&] { return analyses.ended(prompt); }));
    EXPECT_EQ(analyses.rig.callsNamed("scheduleAutoHide"), QStringList{"scheduleAutoHide 30"});
}

TEST(AnalysisJobs, AutomaticAnalysisIsTurnedOnWithTheShownRecordingOrDeclined)
{
    Analyses analyses;
    AppSettings& settings = analyses.model().settings();
    const AnalysisPrompt summary = AnalysisPrompt::defaults().first();
    settings.setPromptModel(kSonnet);
    settings.setAutoAnalysisPromptID(summary.id);
    // One call switches the setting on, logs it and starts a job for the given recording with the
    // prompt picked by id and the model from the setting.
    analyses.model().turnOnAutoAnalysis(analyses.folder.audio());
    EXPECT_TRUE(settings.autoAnalyze());
    EXPECT_TRUE(settings.hasChosenAutoAnalyze());
    EXPECT_EQ(analyses.rig.messages().last(), "Each new transcript is now analyzed automatically");
    EXPECT_EQ(analyses.rig.entries.last().details, "Settings → Prompts turns it off.");
    ASSERT_TRUE(analyses.state(summary));
    EXPECT_EQ(analyses.state(summary)->model, kSonnet);

    // Declining changes the setting and the log but not the job started above, which is waited for
    // further down.
    analyses.model().declineAutoAnalysis();
    EXPECT_FALSE(settings.autoAnalyze());
    EXPECT_EQ(analyses.rig.messages().last(), "Transcripts aren't analyzed automatically");
    EXPECT_EQ(analyses.rig.entries.last().details, "Settings → Prompts turns it on.");

    // With the prompt list empty, the saved id matches no prompt, so the next call has nothing to
    // run.
    settings.setAnalysisPrompts({});
    settings.setAutoAnalyze(false);
    ASSERT_TRUE(spinUntil([&] { return analyses.ended(summary); }));
    // Removes the finished job's state so that an empty list below proves no new job was
    // published. It has to follow the wait, as a running job would publish its end after the
    // removal.
    analyses.states().analyses.setAnalysis({FilePaths::standardized(analyses.folder.audio()), summary.id}, std::nullopt);
    analyses.model().turnOnAutoAnalysis(analyses.folder.audio());
    EXPECT_TRUE(settings.autoAnalyze());
    EXPECT_TRUE(analyses.model().analyses().isEmpty());
}

TEST(AnalysisJobs, ThePromptModelTestPublishesOnlyAChangedAnswer)
{
    Analyses analyses;
    analyses.model().settings().setPromptModel(kSonnet);
    analyses.model().settings().setAutoAnalysisPromptID(AnalysisPrompt::defaults().first().id);
    // Connected before the first check so that no publication is missed.
    QSignalSpy published(analyses.rig.model.get(), &AppModel::promptModelReadyChanged);

    analyses.model().checkPromptModel();
    analyses.model().checkPromptModel();
    // Both answers are in once both tests have looked for the key.
    ASSERT_TRUE(spinUntil([&] { return analyses.rig.secrets->lookupCount() == 2 && analyses.model().promptModelReady(); }));
    analyses.rig.secrets->write(std::nullopt, Credential::anthropic);
    analyses.model().checkPromptModel();
    ASSERT_TRUE(spinUntil([&] { return analyses.model().promptModelReady() == false; }));
    // Three checks make two publications: the first finds the key, the second gives the same
    // answer and stays silent, the third finds the key gone.
    EXPECT_EQ(published.size(), 2);
}

} // namespace
} // namespace pm
