/*
 * Takes a recording from a request or a countdown to a published outcome. startCountdown() files a
 * task in m_countdowns; its timer, or a direct transcribe(), leads to start(), which files a new
 * task in m_tasks and hands a job to a worker. The job builds the engine, transcribes and returns
 * a state, which finish() publishes before any follow-up. Timers and progress reports compare
 * their task with the one filed under task->recording, so late ones are dropped. Keys must be
 * standardized paths: transcribe(), cancel(), schedule() and hasTask() see to that themselves, the
 * other methods take the key as given.
 */
#include "App/TranscriptionJobs.h"

#include "Activity/ActivityLog.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Foundation/MainQueue.h"
#include "Foundation/URLError.h"
#include "Models/ModelCatalog.h"
#include "Models/Telemetry.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Platform/Paths.h"
#include "Recording/RecordingTags.h"
#include "Transcription/SpeechEngine.h"

#include <QPointer>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;
using TranscriptionKind = AppModel::TranscriptionState::Kind;

AppModel::TranscriptionState countdownUntil(const QDateTime& until)
{
    AppModel::TranscriptionState state;
    state.kind = TranscriptionKind::countdown;
    state.until = until;
    return state;
}

AppModel::TranscriptionState running(const TranscriptionProgress& progress)
{
    AppModel::TranscriptionState state;
    state.kind = TranscriptionKind::running;
    state.progress = progress;
    return state;
}

AppModel::TranscriptionState done(const QString& transcript)
{
    AppModel::TranscriptionState state;
    state.kind = TranscriptionKind::done;
    state.url = transcript;
    return state;
}

AppModel::TranscriptionState cancelled()
{
    AppModel::TranscriptionState state;
    state.kind = TranscriptionKind::cancelled;
    return state;
}

// The failed state of an error thrown by the engine's building or the transcription.
AppModel::TranscriptionState failed(const std::exception& error, const std::optional<ModelChoice>& chosen)
{
    AppModel::TranscriptionState state;
    state.kind = TranscriptionKind::failed;
    state.message = AppError::description(error);
    state.model = chosen;
    state.settingsTab = SettingsNavigation::fixing(error);
    state.accountLink = AccountLink::fixing(error);
    // Only a refusal that names another model gives a suggestion; its route and id are copied, as
    // the error ends with its handler.
    if (const auto* refusal = dynamic_cast<const ZeroRetentionRefusal*>(&error); refusal && refusal->suggestion())
        state.suggestion = ModelChoice{refusal->suggestion()->route, refusal->suggestion()->id};
    return state;
}

// Cancelled: the tasks' cancellation, a cancelled URL load, or the job's own cancel.
AppModel::TranscriptionState outcome(const std::exception& error, const std::stop_token& job,
                                     const std::optional<ModelChoice>& chosen)
{
    // Each cast gives null for other types of error. The stop request counts too, because a
    // stopped job can fail with an ordinary error: a read error after cancel() shows as cancelled,
    // the same error without it as failed.
    const auto* urlError = dynamic_cast<const URLError*>(&error);
    if (dynamic_cast<const CancellationError*>(&error) || (urlError && urlError->code() == URLError::cancelled)
        || job.stop_requested())
        return cancelled();
    return failed(error, chosen);
}

TranscriptionService::UsageReport usageReport()
{
    return [](const ModelChoice& model, std::exception_ptr outcome, const QString& audioPath,
              const QDateTime& started) {
        Telemetry::shared().recordTranscription(model, std::move(outcome), audioPath, started);
    };
}

// Builds the engine under a token that never stops: the job's cancel must not interrupt it.
std::unique_ptr<SpeechEngine> buildSpeechEngine(const AppModel::JobServices& services, const EngineFactory& factory,
                                                const ModelChoice& model)
{
    const Cancellation::Scope detached{std::stop_token()};
    return services.speechEngine ? services.speechEngine(factory, model) : factory.speechEngine(model);
}

} // namespace

// The argument is moved into m_services, so the initializers after it must read the member and not
// the emptied parameter.
TranscriptionJobs::TranscriptionJobs(AppModel& model, TranscriptionJobStates& states, AppModel::JobServices services)
    : m_model(model)
    , m_states(states)
    , m_services(std::move(services))
    , m_service(Paths::temporaryDirectory(), ActivityLog::function(ActivityEntry::Category::transcription),
                usageReport())
    , m_startCountdown(m_services.countdowns ? m_services.countdowns : Countdowns::timers(this))
{
}

const Clock& TranscriptionJobs::clock() const
{
    return m_services.clock ? *m_services.clock : Clock::system();
}

// If the model isn't ready, the recording's state and an earlier countdown stay as they were.
// Otherwise the new countdown takes the place of the earlier one.
std::optional<AppWarning> TranscriptionJobs::schedule(const QString& recording)
{
    const QString url = FilePaths::standardized(recording);
    const EngineFactory::Readiness readiness =
        m_model.engines().readiness(m_model.settings().transcriptionModel(), Capability::transcription);
    if (const std::optional<QString> message = readiness.message()) {
        const QString text = readiness.kind == EngineFactory::Readiness::Kind::missingKey
                                 //: %1 = the key with its article ("an OpenRouter API key")
                                 ? tr("Add %1 to transcribe your recordings.").arg(withArticle(readiness.credential))
                                 : *message;
        std::optional<AppWarning::Action> action;
        if (const std::optional<SettingsNavigation::Tab> tab = SettingsNavigation::settingsTab(readiness))
            action = AppWarning::Action::settings(*tab);
        m_model.log(Level::warning, Category::transcription,
                    tr("Not transcribing %1: %2").arg(JobTask::quoted(url), readiness.reason()));
        return AppWarning::make(text, action);
    }
    // A negative setting counts as 0. With 30 at 12:00:00 the countdown ends at 12:00:30; with -5
    // it is due at once.
    const qint64 delay = std::max<qint64>(m_model.settings().transcriptionDelay(), 0);
    m_model.log(Level::info, Category::transcription,
        tr("Transcription of %1 starts in %2 s (it can be cancelled until then)").arg(JobTask::quoted(url)).arg(delay));
    startCountdown(url, clock().now().addSecs(delay));
    return std::nullopt;
}

void TranscriptionJobs::startCountdown(const QString& recording, const QDateTime& until)
{
    removeCountdown(recording);
    m_states.setTranscription(recording, countdownUntil(until));
    auto task = std::make_shared<JobTask>();
    task->recording = recording;
    // An end already past gives no wait: 1500 ms ago is -1.5, raised to 0.0, while 2500 ms ahead
    // is 2.5.
    const double seconds = std::max(0.0, clock().now().msecsTo(until) / 1000.0);
    QPointer<TranscriptionJobs> self(this);
    std::weak_ptr<JobTask> weakTask = task;
    // The callback holds the task weakly, so a timer doesn't keep alive a task that has left the
    // table. It reads the key from the task when it fires, since the recording may have moved in
    // the meantime.
    task->cancelCountdown = m_startCountdown(seconds, [self, weakTask] {
        const JobTask::Handle task = weakTask.lock();
        // A countdown called off or moved past is no longer in the table under its key.
        if (!self || !task || self->m_countdowns.value(task->recording) != task)
            return;
        // The entry goes before the job starts, so a later cancel() finds no countdown that has
        // run out. The model is the one set now, not when the countdown began.
        self->m_countdowns.remove(task->recording);
        self->start(task->recording, self->m_model.settings().transcriptionModel(), std::nullopt);
    });
    // Filed only after m_startCountdown returns: a starter that called back before that would find
    // no entry, and nothing would start.
    m_countdowns.insert(recording, task);
}

// Leaves the published state alone, so a caller that ends a countdown has to publish what comes
// next.
bool TranscriptionJobs::removeCountdown(const QString& recording)
{
    const JobTask::Handle task = m_countdowns.take(recording);
    if (!task)
        return false;
    task->cancelCountdown();
    return true;
}

bool TranscriptionJobs::hasTask(const QString& recording) const
{
    return m_tasks.contains(FilePaths::standardized(recording));
}

// A direct request ends a waiting countdown even if the model then proves unusable. While a job
// runs for the recording, the request is dropped along with its model.
void TranscriptionJobs::transcribe(const QString& audioURL, const std::optional<ModelChoice>& model)
{
    const QString url = FilePaths::standardized(audioURL);
    if (removeCountdown(url))
        m_model.log(Level::info, Category::transcription,
                    tr("Countdown skipped: transcribing %1 now").arg(JobTask::quoted(url)));
    if (m_tasks.contains(url))
        return;
    // Without a model of its own the recording gets the default from the settings. The states are
    // given `model`, not `chosen`, so a failure with the default names no model.
    const ModelChoice chosen = model.value_or(m_model.settings().transcriptionModel());
    const EngineFactory::Readiness readiness = m_model.engines().readiness(chosen, Capability::transcription);
    if (const std::optional<QString> message = readiness.message()) {
        AppModel::TranscriptionState state;
        state.kind = TranscriptionKind::failed;
        state.message = *message;
        state.model = model;
        state.settingsTab = SettingsNavigation::settingsTab(readiness);
        m_states.setTranscription(url, state);
        m_model.log(Level::warning, Category::transcription,
                    tr("Can't transcribe %1: %2").arg(JobTask::quoted(url), readiness.reason()));
        return;
    }
    start(url, chosen, model);
}

// A countdown ends here at once as cancelled, while a running job is only asked to stop and
// publishes its end through finish(). With neither, nothing happens.
void TranscriptionJobs::cancel(const QString& audioURL)
{
    const QString url = FilePaths::standardized(audioURL);
    if (removeCountdown(url)) {
        m_states.setTranscription(url, cancelled());
        m_model.log(Level::info, Category::transcription,
                    tr("Automatic transcription of %1 cancelled").arg(JobTask::quoted(url)));
    }
    // The job's state stays running until it ends by itself.
    if (const JobTask::Handle task = m_tasks.value(url))
        task->stop->request_stop();
}

void TranscriptionJobs::start(const QString& recording, const ModelChoice& model,
                              const std::optional<ModelChoice>& chosenForRecording)
{
    TranscriptionOptions options = m_model.settings().transcriptionOptions();
    options.model = model;
    options.modelName = ModelCatalog::shared().displayName(model, Capability::transcription);
    const EngineFactory factory = m_model.engines();
    // Read here for the job to take along: a worker never waits for the main thread.
    const std::optional<QString> ownVoiceName = m_model.settings().ownVoiceName();
    m_states.setTranscription(recording, running(TranscriptionProgress::preparing()));

    auto task = std::make_shared<JobTask>();
    task->recording = recording;
    task->stop = std::make_shared<std::stop_source>();
    m_tasks.insert(recording, task);

    QPointer<TranscriptionJobs> self(this);
    const auto progress = [self, task](const TranscriptionProgress& reported) {
        if (self)
            self->reportProgress(task, reported);
    };
    // Captures copies, except for the service: its plain pointer holds because m_jobs joins its
    // threads before m_service is destroyed. The job is mutable because it fills in its own copy
    // of the options.
    const std::function<AppModel::TranscriptionState(const std::stop_token&)> job =
        [self, task, factory, model, chosenForRecording, options, ownVoiceName, recording, progress,
         jobs = m_services, service = &m_service](const std::stop_token& shutdown) mutable {
            // The job stops on its own cancel, and when the model goes away.
            const std::stop_token token = task->stop->get_token();
            // Passes a shutdown on to the task's own stop source, so one token covers both. If the
            // shutdown was requested already, the callback runs right here.
            const std::stop_callback forward(shutdown, [stop = task->stop] { stop->request_stop(); });
            std::unique_ptr<SpeechEngine> engine;
            try {
                engine = buildSpeechEngine(jobs, factory, model);
            } catch (const std::exception& error) {
                // The model's log is used on the main thread only, and the text is taken now
                // because the error doesn't outlive this handler.
                MainQueue::post([self, task, description = AppError::description(error)] {
                    if (self)
                        self->m_model.log(Level::error, Category::transcription,
                                  tr("Couldn't transcribe %1").arg(JobTask::quoted(task->recording)), description);
                });
                return outcome(error, token, chosenForRecording);
            }
            try {
                // The building ran with the job's token shut out. From here on a cancel counts,
                // including one requested while the engine was being built.
                const Cancellation::Scope scope(token);
                options.attendees = RecordingTags::readAttendees(recording);
                if (ownVoiceName)
                    options.ownVoice = OwnVoice::heard(ownVoiceName, RecordingTags::readActivity(recording));
                return done(service->transcribe(recording, options, *engine, progress));
            } catch (const std::exception& error) {
                return outcome(error, token, chosenForRecording);
            }
        };
    m_jobs.start<AppModel::TranscriptionState>(job, [self, task, model](const AppModel::TranscriptionState& outcome) {
        if (self)
            self->finish(task, model, outcome);
    });
}

void TranscriptionJobs::reportProgress(const JobTask::Handle& task, const TranscriptionProgress& progress)
{
    // A report that comes after the job's outcome finds its task gone.
    if (m_tasks.value(task->recording) == task)
        m_states.setTranscription(task->recording, running(progress));
}

void TranscriptionJobs::finish(const JobTask::Handle& task, const ModelChoice& model,
                               const AppModel::TranscriptionState& outcome)
{
    const QString recording = task->recording;
    // Another task filed under the key would stay. The entry goes before the state is published,
    // so whoever hears the signal already finds hasTask() false.
    if (m_tasks.value(recording) == task)
        m_tasks.remove(recording);
    m_states.setTranscription(recording, outcome);
    if (outcome.kind == TranscriptionKind::done) {
        // Counts only finished transcriptions on the account route: 2 becomes 3, while a failed or
        // cancelled one leaves 2.
        if (model.route == Route::account)
            m_states.setCreditTranscriptions(m_states.creditTranscriptions() + 1);
        m_model.postRecordingsDidChange();
        // An automatic analysis needs both the setting and a prompt; if either is absent,
        // checkPromptModel() runs instead.
        const std::optional<AnalysisPrompt> prompt = m_model.settings().autoAnalysisPrompt();
        if (m_model.settings().autoAnalyze() && prompt)
            m_model.analyze(recording, *prompt);
        else
            m_model.checkPromptModel();
    }
    m_model.jobEnded(recording);
}

// States and both tables have to move together. Timers, progress reports and finish() look their
// entry up by task->recording, so after a move that key must match the one the task is filed
// under.
void TranscriptionJobs::followMoves(const MovedPaths& places)
{
    m_states.followMoves(places);
    const auto rekey = [&places](const QString& key) { return places.ofKey(key); };
    m_countdowns = JobTask::followed(m_countdowns, places, rekey);
    m_tasks = JobTask::followed(m_tasks, places, rekey);
}

bool TranscriptionJobs::callOffCountdown(const QString& recording)
{
    if (!removeCountdown(recording))
        return false;
    // A default state is of kind cancelled, the same value that cancelled() returns. Unlike
    // cancel(), this writes no log entry and leaves a running job alone.
    m_states.setTranscription(recording, TranscriptionState{});
    return true;
}

// Only the published entry goes; a countdown or a job under the key has to be ended separately.
void TranscriptionJobs::forgetState(const QString& recording)
{
    m_states.setTranscription(recording, std::nullopt);
}

} // namespace pm
