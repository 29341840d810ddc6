/*
 * Drives the transcription jobs of an AppModel from countdown to final state, with scripted
 * engines in place of the speech and text services. Tests build a Jobs fixture, schedule or start
 * work, and read the outcome from the recording's state, the log entries and the counted
 * notifications. Countdowns are moved by hand with jobCountdowns.advance, whereas a started job
 * needs the event loop and is awaited with spinUntil. Several tests spell the recording's path in
 * a roundabout way to show that the model treats it as the same recording.
 */
#include "AppModelJobsSupport.h"

#include "Analysis/ScriptedTextEngine.h"
#include "Core/Notifications.h"
#include "Foundation/Cancellation.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace test;
using TranscriptionKind = AppModel::TranscriptionState::Kind;
using Level = ActivityEntry::Level;

// The model ready to transcribe with Whisper on OpenRouter, the key saved.
struct Jobs {
    Jobs()
    {
        rig.secrets->write(QStringLiteral("or-key"), Credential::openRouter);
        settings().setTranscriptionModel(kWhisper);
        // The member initialisers have run by now, so source can be used although it is declared
        // last. Tests that need a failing job replace speechEngine after this.
        rig.speechEngine = source.builder();
    }

    AppModel& model() { return *rig.model; }
    PublishedStates& states() { return rig.states; }
    AppSettings& settings() { return rig.model->settings(); }
    // Empty while the recording has no transcription state, so a test may dereference the result
    // only where a state must exist.
    std::optional<AppModel::TranscriptionState> state() { return transcriptionOf(model(), folder.audio()); }
    bool ended() { return transcriptionEnded(model(), folder.audio()); }

    AppModelRig rig;
    RecordingsFolder folder;
    // Must stay above source, whose initialiser reads it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<ScriptedSpeechEngine> engine = helloEngine();
    EngineSource source{engine};
};

TEST(TranscriptionJobs, ASaveCountsDownTheDelayAndTheModelSetWhenItEndsTranscribes)
{
    struct Case {
        qint64 delay;
        double seconds;
    };
    // A negative delay counts as zero. With -5 the countdown ends at the time of the save and the
    // pending delay is 0 seconds, yet the state is still a countdown until the clock is advanced.
    for (const Case c : {Case{60, 60}, Case{-5, 0}}) {
        Jobs jobs;
        jobs.settings().setTranscriptionDelay(c.delay);
        const QDateTime saved = jobs.rig.clock.now();
        // The "/./" spells the same file differently. state() looks it up by the plain path, so it
        // finds the countdown only if the model standardises what it is given.
        jobs.model().scheduleTranscription(jobs.folder.path() + QStringLiteral("/./") + kCallName + ".m4a");

        ASSERT_TRUE(jobs.state()) << c.delay;
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::countdown);
        EXPECT_EQ(jobs.state()->until, saved.addSecs(qint64(c.seconds)));
        EXPECT_EQ(jobs.rig.jobCountdowns.pendingDelays(), QList<double>{c.seconds});
        EXPECT_EQ(jobs.rig.messages().last(), QStringLiteral("Transcription of %1 starts in %2 s (it can be "
                                                             "cancelled until then)")
                                                  .arg(kQuotedCall)
                                                  .arg(qint64(c.seconds)));

        // The setting changes while the countdown runs. The engine is chosen when the countdown
        // ends, so the only model asked for below is kGrok and not the one set at the save.
        jobs.settings().setTranscriptionModel(kGrok);
        jobs.rig.jobCountdowns.advance(c.seconds);
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::running);
        ASSERT_TRUE(spinUntil([&] { return jobs.ended(); }));
        EXPECT_EQ(jobs.source.models(), QList<ModelChoice>{kGrok});
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::done);
    }
}

TEST(TranscriptionJobs, ACancelledCountdownStartsNothing)
{
    Jobs jobs;
    jobs.model().scheduleTranscription(jobs.folder.audio());
    // Cancelling must also find the countdown through a path that needs standardising.
    jobs.model().cancelTranscription(jobs.folder.path() + QStringLiteral("/x/../") + kCallName + ".m4a");

    EXPECT_EQ(jobs.state()->kind, TranscriptionKind::cancelled);
    EXPECT_EQ(jobs.rig.messages().last(), QStringLiteral("Automatic transcription of %1 cancelled").arg(kQuotedCall));
    // Time moves on after the cancel to show that no countdown is left that could change the state
    // or ask for an engine.
    jobs.rig.jobCountdowns.advance(60);
    EXPECT_EQ(jobs.state()->kind, TranscriptionKind::cancelled);
    EXPECT_TRUE(jobs.source.models().isEmpty());
    EXPECT_FALSE(jobs.model().hasTranscriptionTask(jobs.folder.audio()));
}

TEST(TranscriptionJobs, ARestartedCountdownReplacesThePendingOneAndARemovedOneKeepsItsState)
{
    Jobs jobs;
    // startCountdown and removeCountdown are called with the standardised path here, and state()
    // finds the same countdown through the folder's own path.
    const QString key = FilePaths::standardized(jobs.folder.audio());
    const QDateTime until = jobs.rig.clock.now().addSecs(40);
    // The first countdown ends after 60 seconds and the second after 40. One pending delay of 40
    // remains, so the second start replaces the first and doesn't run beside it.
    jobs.model().startCountdown(key, until.addSecs(20));
    jobs.model().startCountdown(key, until);
    EXPECT_EQ(jobs.rig.jobCountdowns.pendingDelays(), QList<double>{40});
    EXPECT_EQ(jobs.state()->until, until);

    // The result tells whether there was a countdown to remove, so the second call gives false.
    // Removal drops the timer but leaves the state at countdown; code that needs another state has
    // to set it itself.
    EXPECT_TRUE(jobs.model().removeCountdown(key));
    EXPECT_FALSE(jobs.model().removeCountdown(key));
    EXPECT_EQ(jobs.state()->kind, TranscriptionKind::countdown);
    EXPECT_TRUE(jobs.rig.jobCountdowns.pendingDelays().isEmpty());
    jobs.rig.jobCountdowns.advance(60);
    EXPECT_TRUE(jobs.source.models().isEmpty());
    EXPECT_TRUE(jobs.rig.entries.isEmpty());
}

TEST(TranscriptionJobs, AModelNotReadyAtTheSaveWarnsAndLeavesNoState)
{
    Jobs jobs;
    // Takes away the key that the fixture saved, so the chosen model is no longer ready.
    jobs.rig.secrets->write(std::nullopt, Credential::openRouter);
    const std::optional<AppWarning> warning = jobs.model().scheduleTranscription(jobs.folder.audio());

    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->message, "Add an OpenRouter API key to transcribe your recordings.");
    EXPECT_EQ(warning->action, AppWarning::Action::settings(SettingsNavigation::Tab::models));
    EXPECT_TRUE(jobs.model().warnings().isEmpty()) << "the recorder shows it, not the jobs";
    EXPECT_EQ(jobs.rig.entries.last().level, Level::warning);
    EXPECT_EQ(jobs.rig.messages().last(), QStringLiteral("Not transcribing %1: no OpenRouter API key").arg(kQuotedCall));
    // Scheduling with a model that isn't ready leaves no state at all, whereas calling transcribe
    // without the key ends in a failed state.
    EXPECT_FALSE(jobs.state());
    EXPECT_TRUE(jobs.rig.jobCountdowns.pendingDelays().isEmpty());
}

TEST(TranscriptionJobs, AJobReportsItsStepsWritesTheTranscriptAndAnswersTheAutomaticPrompt)
{
    Jobs jobs;
    const AnalysisPrompt summary = AnalysisPrompt::defaults().first();
    jobs.settings().setAutoAnalyze(true);
    jobs.settings().setAutoAnalysisPromptID(summary.id);
    jobs.settings().setPromptModel({Route::anthropic, QStringLiteral("claude-sonnet-4-5")});
    ScriptedTextEngine answers({ScriptedTextEngine::answer(said(QStringLiteral("The call said hello.")))});
    // The lambda holds its own copy of the script and hands out a new engine made from it on each
    // call, so the caller can own and destroy what it gets.
    jobs.rig.textEngine = [answers](const ModelChoice&) { return std::make_unique<ScriptedTextEngine>(answers); };
    // The recorder shows this same recording under another spelling. The auto-hide calls checked
    // at the end depend on the two paths being recognised as one.
    jobs.states().recorder.setState(AppModel::RecorderState::saved(jobs.folder.path() + "/x/../" + kCallName + ".m4a"));
    const QString key = FilePaths::standardized(jobs.folder.audio());
    // Set up before the job starts, so that the first preparing state is recorded too.
    TranscriptionHistory history(jobs.model(), key);
    QList<AppModel::AnalysisState> analyses;
    // The signal carries only the key, so the state is copied at each change; reading it at the
    // end would show the last state alone.
    QObject::connect(jobs.rig.model.get(), &AppModel::analysisChanged, [&](const AppModel::AnalysisKey& changed) {
        analyses.append(*jobs.model().analysisState(changed.recording, changed.promptID));
    });

    jobs.model().transcribe(jobs.folder.audio());
    // The analysis follows the transcription, so waiting until its last state is no longer running
    // covers both jobs.
    ASSERT_TRUE(spinUntil([&] { return !analyses.isEmpty() && analyses.last().kind != AppModel::AnalysisState::Kind::running; }));

    ASSERT_GE(history.states().size(), 3);
    EXPECT_EQ(history.states().first().progress, TranscriptionProgress::preparing());
    EXPECT_EQ(history.kinds().last(), TranscriptionKind::done);
    EXPECT_EQ(history.states().last().url, jobs.folder.transcript());
    EXPECT_TRUE(QFile::exists(jobs.folder.transcript()));
    // Takes all states but the last: with four states, the first three have to be running.
    for (const TranscriptionKind kind : history.kinds().mid(0, history.states().size() - 1))
        EXPECT_EQ(kind, TranscriptionKind::running);
    // A transcription alone posts this once; the automatic analysis accounts for the second post.
    EXPECT_EQ(jobs.rig.notifications.postCount(QLatin1String(Notifications::recordingsDidChange)), 2);

    ASSERT_EQ(analyses.size(), 2);
    EXPECT_EQ(analyses[0].kind, AppModel::AnalysisState::Kind::running);
    EXPECT_EQ(analyses[0].model, jobs.settings().promptModel());
    EXPECT_EQ(analyses[1].kind, AppModel::AnalysisState::Kind::done) << analyses[1].message.toStdString();
    EXPECT_EQ(analyses[1].url, jobs.folder.file(kCallName + " - Summary.md"));
    EXPECT_EQ(jobs.rig.callsNamed("scheduleAutoHide"), QStringList({"scheduleAutoHide 30", "scheduleAutoHide 30"}));
    // The prompt model isn't tested when an automatic prompt is answered, so its readiness stays
    // unknown, which is different from false.
    EXPECT_EQ(jobs.model().promptModelReady(), std::nullopt);
}

TEST(TranscriptionJobs, OnlyATranscriptionThroughTheAccountCountsAsACredit)
{
    struct Case {
        ModelChoice model;
        bool fails;
        int credits;
    };
    const ModelChoice account{Route::account, QStringLiteral("parleyminder/transcribe")};
    // The cases separate the two conditions: a success with the user's own key costs nothing, a
    // success through the account counts 1, and a failure through the account counts 0.
    for (const Case& c : {Case{kWhisper, false, 0}, Case{account, false, 1}, Case{account, true, 0}}) {
        Jobs jobs;
        jobs.rig.secrets->write(QStringLiteral("gateway-token"), Credential::account);
        // The failure comes from building the engine, before any audio has been transcribed.
        if (c.fails)
            jobs.rig.speechEngine = [](const ModelChoice&) -> std::unique_ptr<SpeechEngine> {
                throw ScriptedFailure(QStringLiteral("No engine."));
            };
        // The model passed here takes the place of the one in the settings, which the fixture set
        // to kWhisper.
        jobs.model().transcribe(jobs.folder.audio(), c.model);
        ASSERT_TRUE(spinUntil([&] { return jobs.ended(); })) << c.model.model.toStdString();
        EXPECT_EQ(jobs.model().creditTranscriptions(), c.credits) << c.model.model.toStdString() << c.fails;
        EXPECT_EQ(jobs.rig.notifications.postCount(QLatin1String(Notifications::recordingsDidChange)), c.fails ? 0 : 1);
    }
}

TEST(TranscriptionJobs, WithNoAutomaticPromptAFinishedJobTestsThePromptModel)
{
    Jobs jobs;
    // Automatic analysis is on, but the list of prompts is empty, so a finished job has nothing to
    // run.
    jobs.settings().setAutoAnalyze(true);
    jobs.settings().setAnalysisPrompts({});
    jobs.model().transcribe(jobs.folder.audio());
    ASSERT_TRUE(spinUntil([&] { return jobs.ended(); }));
    // Without a prompt there is nothing to test either.
    EXPECT_EQ(jobs.model().promptModelReady(), std::nullopt);

    EXPECT_TRUE(jobs.model().analyses().isEmpty());

    // Now there are prompts but automatic analysis is off. The finished job tests the prompt model
    // instead of running an analysis.
    jobs.settings().setAutoAnalyze(false);
    jobs.settings().setAnalysisPrompts(AnalysisPrompt::defaults());
    jobs.settings().setPromptModel({Route::anthropic, QStringLiteral("claude-sonnet-4-5")});
    jobs.model().transcribe(jobs.folder.audio());
    // Waits for the test's result and not for the job's end, because the readiness has no value
    // until the test has answered.
    ASSERT_TRUE(spinUntil([&] { return jobs.model().promptModelReady().has_value(); }));
    // The prompt model is on the Anthropic route, while the fixture saved only an OpenRouter key.
    EXPECT_EQ(jobs.model().promptModelReady(), false);
    EXPECT_TRUE(jobs.model().analyses().isEmpty());
}

TEST(TranscriptionJobs, TranscribingNowSkipsTheCountdownAndAgainDuringTheJobDoesNothing)
{
    Jobs jobs;
    // Keeps the engine from finishing, so that the job is still running when transcribe is called
    // the second time.
    jobs.engine->hold();
    jobs.model().scheduleTranscription(jobs.folder.audio());
    jobs.model().transcribe(jobs.folder.audio());

    EXPECT_EQ(jobs.rig.messages().last(), QStringLiteral("Countdown skipped: transcribing %1 now").arg(kQuotedCall));
    EXPECT_EQ(jobs.state()->kind, TranscriptionKind::running);
    EXPECT_EQ(jobs.state()->progress, TranscriptionProgress::preparing());
    EXPECT_TRUE(jobs.rig.jobCountdowns.pendingDelays().isEmpty());
    // Waits until the job has reached the engine, so that the log size and state taken next don't
    // shift because of the job's own progress.
    ASSERT_TRUE(spinUntil([&] { return jobs.engine->running() == 1; }));

    const qsizetype logged = jobs.rig.entries.size();
    const auto before = jobs.state();
    // Asks for a different model on purpose: a second job would show up as kGrok in the source's
    // list, which must end with kWhisper alone.
    jobs.model().transcribe(jobs.folder.audio(), kGrok);
    EXPECT_EQ(jobs.rig.entries.size(), logged);
    EXPECT_EQ(jobs.state(), before);

    jobs.engine->releaseAll();
    ASSERT_TRUE(spinUntil([&] { return jobs.ended(); }));
    EXPECT_EQ(jobs.source.models(), QList<ModelChoice>{kWhisper});
}

TEST(TranscriptionJobs, FailuresBecomeTheRecordingsStateWithWhatFixesThem)
{
    {
        Jobs jobs;
        ModelInfo zdr;
        zdr.route = Route::openRouter;
        zdr.id = QStringLiteral("acme/zdr");
        zdr.name = QStringLiteral("Acme ZDR");
        // The model given as the last argument is the replacement on offer; it comes back as the
        // state's suggestion, reduced to its route and id.
        const ZeroRetentionRefusal refusal(QStringLiteral("Whisper"), Capability::transcription, zdr);
        auto refusing = std::make_shared<ScriptedSpeechEngine>(scriptedLimits(), [refusal](int) -> SliceTranscription {
            throw refusal;
        });
        EngineSource source(refusing);
        jobs.rig.speechEngine = source.builder();
        jobs.model().transcribe(jobs.folder.audio(), kWhisper);
        ASSERT_TRUE(spinUntil([&] { return jobs.ended(); }));
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::failed);
        EXPECT_EQ(jobs.state()->message, refusal.localizedDescription());
        // The refused model is kept in the state here, while the other two failures below leave it
        // empty.
        EXPECT_EQ(jobs.state()->model, kWhisper);
        EXPECT_EQ(jobs.state()->suggestion, (ModelChoice{Route::openRouter, QStringLiteral("acme/zdr")}));
        EXPECT_EQ(jobs.state()->settingsTab, SettingsNavigation::Tab::transcription);
    }
    {
        Jobs jobs;
        jobs.rig.secrets->write(std::nullopt, Credential::openRouter);
        jobs.model().transcribe(jobs.folder.audio());
        // No waiting is needed: a missing key is found before a task starts, so the state is
        // already failed when transcribe returns.
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::failed);
        EXPECT_EQ(jobs.state()->model, std::nullopt);
        EXPECT_EQ(jobs.state()->settingsTab, SettingsNavigation::Tab::models);
        EXPECT_EQ(jobs.state()->message,
                  "No OpenRouter API key: add one in Settings → Models, or set OPENROUTER_API_KEY.");
        EXPECT_EQ(jobs.rig.entries.last().level, Level::warning);
        EXPECT_EQ(jobs.rig.messages().last(), QStringLiteral("Can't transcribe %1: no OpenRouter API key").arg(kQuotedCall));
        EXPECT_FALSE(jobs.model().hasTranscriptionTask(jobs.folder.audio()));
    }
    {
        Jobs jobs;
        jobs.rig.speechEngine = [](const ModelChoice&) -> std::unique_ptr<SpeechEngine> {
            throw ScriptedFailure(QStringLiteral("The engine has no parts."));
        };
        jobs.model().transcribe(jobs.folder.audio());
        // Waits for a log entry as well as for the end, because last() below needs a list that
        // isn't empty.
        ASSERT_TRUE(spinUntil([&] { return jobs.ended() && !jobs.rig.entries.isEmpty(); }));
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::failed);
        EXPECT_EQ(jobs.state()->message, "The engine has no parts.");
        EXPECT_EQ(jobs.state()->model, std::nullopt);
        EXPECT_EQ(jobs.rig.entries.last().level, Level::error);
        EXPECT_EQ(jobs.rig.messages().last(), QStringLiteral("Couldn't transcribe %1").arg(kQuotedCall));
        EXPECT_EQ(jobs.rig.entries.last().details, "The engine has no parts.");
    }
}

TEST(TranscriptionJobs, ACancelledJobRunsUntilTheServiceStopsUnlessItHadFinished)
{
    {
        Jobs jobs;
        jobs.engine->hold();
        jobs.model().transcribe(jobs.folder.audio());
        ASSERT_TRUE(spinUntil([&] { return jobs.engine->running() == 1; }));
        // Cancelling is a request. The state stays running and the task stays registered until the
        // engine has stopped, and only then does the state become cancelled. The held engine is
        // never released here, so it is the cancel that ends it.
        jobs.model().cancelTranscription(jobs.folder.audio());
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::running);
        EXPECT_TRUE(jobs.model().hasTranscriptionTask(jobs.folder.audio()));
        ASSERT_TRUE(spinUntil([&] { return jobs.ended(); }));
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::cancelled);
        EXPECT_FALSE(jobs.model().hasTranscriptionTask(jobs.folder.audio()));
        EXPECT_EQ(jobs.rig.notifications.postCount(QLatin1String(Notifications::recordingsDidChange)), 0);
    }
    {
        Jobs jobs;
        jobs.model().transcribe(jobs.folder.audio());
        // The transcript is the service's last step: the job has finished when it is there.
        ASSERT_TRUE(spinUntil([&] { return QFile::exists(jobs.folder.transcript()); }));
        // The cancel comes after the transcript has been written, so it no longer has an effect
        // and the job ends as done.
        jobs.model().cancelTranscription(jobs.folder.audio());
        ASSERT_TRUE(spinUntil([&] { return jobs.ended(); }));
        EXPECT_EQ(jobs.state()->kind, TranscriptionKind::done);
    }
}

TEST(TranscriptionJobs, OnlyAJobOfTheShownRecordingSchedulesTheAutoHide)
{
    Jobs jobs;
    // The recorder shows another file of the same folder, so the whole path has to match and not
    // just the folder.
    jobs.states().recorder.setState(AppModel::RecorderState::saved(jobs.folder.file("Another call.m4a")));
    jobs.model().transcribe(jobs.folder.audio());
    ASSERT_TRUE(spinUntil([&] { return jobs.ended(); }));
    EXPECT_TRUE(jobs.rig.callsNamed("scheduleAutoHide").isEmpty());
}

} // namespace
} // namespace pm
