/*
 * Takes a recording from a countdown or a direct request through a background job to its
 * transcript, and on to the automatic analysis. Countdowns and running jobs live in two tables on
 * the main thread, both keyed by the recording's standardized path, and the published state
 * follows each step. A job takes copies of the settings it needs, works on its own thread and
 * returns one outcome, which finishTranscription publishes. Callbacks carry their task and compare
 * it with the table's entry, so that a late one can't disturb a newer task for the same recording.
 */
#include "App/AppModel.h"

#include "Activity/ActivityLog.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Foundation/MainQueue.h"
#include "Foundation/QuotedText.h"
#include "Foundation/URLError.h"
#include "Models/ModelCatalog.h"
#include "Models/ZeroRetentionRefusal.h"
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
    // In this state the url is the transcript's, not the recording's.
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
    // Empty when the job ran with the model from the settings; set only when a model was picked
    // for this recording.
    state.model = chosen;
    state.settingsTab = SettingsNavigation::fixing(error);
    state.accountLink = AccountLink::fixing(error);
    // A suggestion is offered only when the error is a refusal that names another model; other
    // errors leave the field empty.
    if (const auto* refusal = dynamic_cast<const ZeroRetentionRefusal*>(&error); refusal && refusal->suggestion())
        state.suggestion = ModelChoice{refusal->suggestion()->route, refusal->suggestion()->id};
    return state;
}

// Cancelled: the tasks' cancellation, a cancelled URL load, or the job's own cancel.
AppModel::TranscriptionState outcome(const std::exception& error, const std::stop_token& job,
                                     const std::optional<ModelChoice>& chosen)
{
    // The job's own token counts too, because a cancel can surface as some other error. A read
    // that fails after the stop request is thus shown as cancelled, not as failed.
    const auto* urlError = dynamic_cast<const URLError*>(&error);
    if (dynamic_cast<const CancellationError*>(&error) || (urlError && urlError->code() == URLError::cancelled)
        || job.stop_requested())
        return cancelled();
    return failed(error, chosen);
}

// Builds the engine under a token that never stops: the job's cancel must not interrupt it.
std::unique_ptr<SpeechEngine> buildSpeechEngine(const AppModel::JobServices& services, const EngineFactory& factory,
                                                const ModelChoice& model)
{
    const Cancellation::Scope detached{std::stop_token()};
    return services.speechEngine ? services.speechEngine(factory, model) : factory.speechEngine(model);
}

} // namespace

QString AppModel::quotedRecording(const QString& recording)
{
    return QuotedText::curly(FilePaths::nameWithoutExtension(recording));
}

// The services can supply a clock of their own; the system clock serves otherwise. Countdown times
// are all taken from here, so that the end and the remaining seconds are measured alike.
const Clock& AppModel::clock() const
{
    return m_services.jobs.clock ? *m_services.jobs.clock : Clock::system();
}

void AppModel::scheduleTranscription(const QString& recording)
{
    const QString url = FilePaths::standardized(recording);
    const EngineFactory::Readiness readiness = engines().readiness(m_settings->transcriptionModel(),
                                                                   Capability::transcription);
    // A message means that the engine isn't ready. The recording then gets no countdown and no
    // failed state, only a warning and a log entry, since nobody asked for this transcription by
    // hand.
    if (const std::optional<QString> message = readiness.message()) {
        const QString text = readiness.kind == EngineFactory::Readiness::Kind::missingKey
                                 //: %1 = the key with its article ("an OpenRouter API key")
                                 ? tr("Add %1 to transcribe your recordings.").arg(withArticle(readiness.credential))
                                 : *message;
        std::optional<AppWarning::Action> action;
        // The warning gets a button only when some settings tab can help; otherwise it is text
        // alone.
        if (const std::optional<SettingsNavigation::Tab> tab = SettingsNavigation::settingsTab(readiness))
            action = AppWarning::Action::settings(*tab);
        QList<AppWarning> warnings = m_warnings;
        warnings.append(AppWarning::make(text, action));
        setWarnings(warnings);
        log(Level::warning, Category::transcription,
            tr("Not transcribing %1: %2").arg(quotedRecording(url), readiness.reason()));
        return;
    }
    // A negative stored delay counts as none: -5 becomes 0, and the countdown ends at the present
    // time.
    const qint64 delay = std::max<qint64>(m_settings->transcriptionDelay(), 0);
    log(Level::info, Category::transcription,
        tr("Transcription of %1 starts in %2 s (it can be cancelled until then)").arg(quotedRecording(url)).arg(delay));
    startCountdown(url, clock().now().addSecs(delay));
}

void AppModel::startCountdown(const QString& recording, const QDateTime& until)
{
    // Calls off an earlier countdown for the same recording, so that at most one can start the
    // job.
    removeCountdown(recording);
    setTranscription(recording, countdownUntil(until));
    auto task = std::make_shared<Task>();
    task->recording = recording;
    // Turns the end time into seconds from now: 2500 ms ahead gives 2.5, and a time already past
    // gives 0.
    const double seconds = std::max(0.0, clock().now().msecsTo(until) / 1000.0);
    QPointer<AppModel> self(this);
    // The callback holds the task weakly, as the task itself holds the means to cancel that
    // callback. The table is the owner, and a task dropped from it can expire.
    std::weak_ptr<Task> weakTask = task;
    task->cancelCountdown = m_startCountdown(seconds, [self, weakTask] {
        const TaskHandle task = weakTask.lock();
        // A countdown called off or moved past is no longer in the table under its key.
        if (!self || !task || self->m_countdowns.value(task->recording) != task)
            return;
        // Leaves the countdown table before the job enters the other one, so that a later cancel
        // reaches the job and not a finished countdown.
        self->m_countdowns.remove(task->recording);
        // The model is read now, not when the countdown began, so a change made in the meantime
        // counts. No model was picked for this recording, hence the empty last argument.
        self->startTranscription(task->recording, self->m_settings->transcriptionModel(), std::nullopt);
    });
    m_countdowns.insert(recording, task);
}

// Takes the task out of the table before cancelling it, so a callback that still arrives finds no
// entry and returns. The published state is left alone: the caller must set the one that follows.
// Returns false when there was no countdown.
bool AppModel::removeCountdown(const QString& recording)
{
    const TaskHandle task = m_countdowns.take(recording);
    if (!task)
        return false;
    task->cancelCountdown();
    return true;
}

// True for running jobs only; a recording that is still counting down gives false.
bool AppModel::hasTranscriptionTask(const QString& recording) const
{
    return m_transcriptionTasks.contains(FilePaths::standardized(recording));
}

// Starts at once, ending a countdown if there is one. While a job for the recording is running, a
// further request is ignored, even one that names another model.
void AppModel::transcribe(const QString& audioURL, const std::optional<ModelChoice>& model)
{
    const QString url = FilePaths::standardized(audioURL);
    if (removeCountdown(url))
        log(Level::info, Category::transcription, tr("Countdown skipped: transcribing %1 now").arg(quotedRecording(url)));
    if (m_transcriptionTasks.contains(url))
        return;
    const ModelChoice chosen = model.value_or(m_settings->transcriptionModel());
    const EngineFactory::Readiness readiness = engines().readiness(chosen, Capability::transcription);
    // Someone asked for this transcription, so the obstacle is shown as the recording's failed
    // state, with the settings tab that helps, and not as a general warning.
    if (const std::optional<QString> message = readiness.message()) {
        TranscriptionState state;
        state.kind = TranscriptionKind::failed;
        state.message = *message;
        state.model = model;
        state.settingsTab = SettingsNavigation::settingsTab(readiness);
        setTranscription(url, state);
        log(Level::warning, Category::transcription,
            tr("Can't transcribe %1: %2").arg(quotedRecording(url), readiness.reason()));
        return;
    }
    // Passes the picked model on as well as the resolved one: the job runs with the second, while
    // a failed state remembers the first, which may be empty.
    startTranscription(url, chosen, model);
}

// A countdown ends here and now, so its state is set directly. A running job is only asked to
// stop, and stays in the table until finishTranscription removes it.
void AppModel::cancelTranscription(const QString& audioURL)
{
    const QString url = FilePaths::standardized(audioURL);
    if (removeCountdown(url)) {
        setTranscription(url, cancelled());
        log(Level::info, Category::transcription,
            tr("Automatic transcription of %1 cancelled").arg(quotedRecording(url)));
    }
    // The job's state stays running until it ends by itself.
    if (const TaskHandle task = m_transcriptionTasks.value(url))
        task->stop->request_stop();
}

// Gathers all that the job needs on the main thread, enters the task in the table and hands the
// work over. The recording must already be a standardized path, since it is used as the key
// unchanged.
void AppModel::startTranscription(const QString& recording, const ModelChoice& model,
                                  const std::optional<ModelChoice>& chosenForRecording)
{
    TranscriptionOptions options = m_settings->transcriptionOptions();
    // Replaces the model that the options took from the settings, which may differ from the one
    // picked for this recording.
    options.model = model;
    options.modelName = ModelCatalog::shared().displayName(model, Capability::transcription);
    const EngineFactory factory = engines();
    // Read here for the job to take along: a worker never waits for the main thread.
    const std::optional<QString> ownVoiceName = m_settings->ownVoiceName();
    setTranscription(recording, running(TranscriptionProgress::preparing()));

    auto task = std::make_shared<Task>();
    task->recording = recording;
    task->stop = std::make_shared<std::stop_source>();
    // Entered before the job starts, so that its first progress report finds the task in the
    // table.
    m_transcriptionTasks.insert(recording, task);

    QPointer<AppModel> self(this);
    const auto progress = [self, task](const TranscriptionProgress& reported) {
        if (self)
            self->transcriptionProgress(task, reported);
    };
    const std::function<TranscriptionState(const std::stop_token&)> job =
        [self, task, factory, model, chosenForRecording, options, ownVoiceName, recording, progress,
         jobs = m_services.jobs, service = &m_transcriptionService](const std::stop_token& shutdown) mutable {
            // The job stops on its own cancel, and when the model goes away.
            const std::stop_token token = task->stop->get_token();
            // Joins the two ways to stop into the task's one token. If the shutdown was already
            // requested, the callback runs at once, so the request isn't lost.
            const std::stop_callback forward(shutdown, [stop = task->stop] { stop->request_stop(); });
            std::unique_ptr<SpeechEngine> engine;
            try {
                // Has a try block of its own, because only a failure to build the engine is logged
                // here.
                engine = buildSpeechEngine(jobs, factory, model);
            } catch (const std::exception& error) {
                // The log belongs to the main thread. The description is taken out as text first,
                // since the error itself doesn't outlive this catch block.
                MainQueue::post([self, task, description = AppError::description(error)] {
                    if (self)
                        self->log(Level::error, Category::transcription,
                                  tr("Couldn't transcribe %1").arg(quotedRecording(task->recording)), description);
                });
                return outcome(error, token, chosenForRecording);
            }
            try {
                // Puts the job's token in force for the tag reading and the transcription, which
                // the building of the engine above was kept out of.
                const Cancellation::Scope scope(token);
                options.attendees = RecordingTags::readAttendees(recording);
                // There is a name only when the setting says that the user is alone at the
                // microphone; otherwise the recorded activity isn't read at all.
                if (ownVoiceName)
                    options.ownVoice = OwnVoice::heard(ownVoiceName, RecordingTags::readActivity(recording));
                return done(service->transcribe(recording, options, *engine, progress));
            } catch (const std::exception& error) {
                return outcome(error, token, chosenForRecording);
            }
        };
    m_jobs.start<TranscriptionState>(job, [self, task, model](const TranscriptionState& outcome) {
        if (self)
            self->finishTranscription(task, model, outcome);
    });
}

void AppModel::transcriptionProgress(const TaskHandle& task, const TranscriptionProgress& progress)
{
    // A report that comes after the job's outcome finds its task gone.
    if (m_transcriptionTasks.value(task->recording) == task)
        setTranscription(task->recording, running(progress));
}

// Takes every outcome, whether done, failed or cancelled. The task leaves the table before the
// state is published, so an observer that asks sees no running job, and late progress can't
// overwrite the outcome.
void AppModel::finishTranscription(const TaskHandle& task, const ModelChoice& model, const TranscriptionState& outcome)
{
    const QString recording = task->recording;
    if (m_transcriptionTasks.value(recording) == task)
        m_transcriptionTasks.remove(recording);
    setTranscription(recording, outcome);
    if (outcome.kind == TranscriptionKind::done) {
        // Only transcriptions through the account route add to this count.
        if (model.route == Route::account)
            setCreditTranscriptions(m_creditTranscriptions + 1);
        postRecordingsDidChange();
        const std::optional<AnalysisPrompt> prompt = m_settings->autoAnalysisPrompt();
        // Needs both the setting and a prompt. With no prompts at all, the analysis is skipped
        // even when it is switched on.
        if (m_settings->autoAnalyze() && prompt)
            analyze(recording, *prompt);
        else
            checkPromptModel();
    }
    jobEnded(recording);
}

void AppModel::jobEnded(const QString& recording)
{
    // Acts only while the recorder still shows this very recording as saved; a newer recording's
    // state is left alone. The state's path is standardized first, because the job's key already
    // is.
    if (m_state.kind == RecorderState::Kind::saved && FilePaths::standardized(m_state.url) == recording
        && m_services.recorder.scheduleAutoHide)
        m_services.recorder.scheduleAutoHide(30);
}

void AppModel::postRecordingsDidChange() const
{
    NotificationCenter& center =
        m_services.jobs.notifications ? *m_services.jobs.notifications : NotificationCenter::defaultCenter();
    center.post(QLatin1String(Notifications::recordingsDidChange));
}

} // namespace pm
