/*
 * Runs a prompt over a recording on a worker and publishes the result as one state per recording
 * and prompt. analyze() settles the model and its options on the calling thread, publishes
 * running, registers a task and starts the job; the job returns an AnalysisState, which finish()
 * publishes after dropping the task. m_tasks tells whether a job is under way and m_states what is
 * published about it, so both are rekeyed when recordings move. cancel() reaches the worker only
 * through the task's stop source.
 */
#include "App/AnalysisJobs.h"

#include "Analysis/RecordingAnalysis.h"
#include "Analysis/TextEngine.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Foundation/MainQueue.h"
#include "Models/ModelCatalog.h"
#include "Models/Telemetry.h"

#include <QPointer>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;
using AnalysisKind = AppModel::AnalysisState::Kind;

AppModel::AnalysisState stateOf(AnalysisKind kind)
{
    AppModel::AnalysisState state;
    state.kind = kind;
    return state;
}

// Only the tasks' cancellation counts as cancelled here; a cancelled URL load is a failure.
AppModel::AnalysisState outcome(const std::exception& error, const std::optional<ModelChoice>& explicitModel)
{
    if (dynamic_cast<const CancellationError*>(&error))
        return stateOf(AnalysisKind::cancelled);
    AppModel::AnalysisState state = stateOf(AnalysisKind::failed);
    state.message = AppError::description(error);
    // Only a model the caller named is kept: an analysis started without one fails with an empty
    // model here, although its running state carried the answering model.
    state.model = explicitModel;
    state.settingsTab = SettingsNavigation::fixing(error);
    state.accountLink = AccountLink::fixing(error);
    return state;
}

// Builds the engine under a token that never stops: the job's cancel must not interrupt it.
std::unique_ptr<TextEngine> buildTextEngine(const AppModel::JobServices& services, const EngineFactory& factory,
                                            const ModelChoice& model)
{
    const Cancellation::Scope detached{std::stop_token()};
    return services.textEngine ? services.textEngine(factory, model) : factory.textEngine(model);
}

void reportPrompt(const ModelChoice& choice, std::exception_ptr outcome, std::optional<double> seconds)
{
    Telemetry::shared().recordPrompt(choice, std::move(outcome), seconds);
}

} // namespace

AnalysisJobs::AnalysisJobs(AppModel& model, AnalysisJobStates& states, AppModel::JobServices services)
    : m_model(model)
    , m_states(states)
    , m_services(std::move(services))
{
}

void AnalysisJobs::analyze(const QString& audioURL, const AnalysisPrompt& prompt,
                           const std::optional<ModelChoice>& model)
{
    // The path is standardized before it becomes part of the key, as cancel() does too, so
    // different spellings of one path meet in the same task.
    const AppModel::AnalysisKey key{FilePaths::standardized(audioURL), prompt.id};
    // The model is not part of the key: asking again with another model while the job runs changes
    // nothing.
    if (m_tasks.contains(key))
        return;
    const ModelCatalog& catalog = ModelCatalog::shared();
    const EngineFactory factory = m_model.engines();
    // Model, effort, answer limit and name are settled here and captured by value, so a settings
    // change during the run leaves this job as it began.
    const ModelChoice answering = model.value_or(m_model.settings().answeringModel(prompt));
    const std::optional<qint64> longestAnswer
        = sendsLongestAnswer(answering.route) ? std::optional(m_model.settings().longestAnswer()) : std::nullopt;
    const std::optional<ModelInfo> listed = catalog.info(answering, Capability::prompts);
    // A model the catalog doesn't list falls back on the efforts of its route.
    const std::optional<Effort> effort =
        m_model.settings().effort(prompt, listed ? listed->efforts() : efforts(answering.route));
    const QString modelName = catalog.displayName(answering, Capability::prompts);

    AppModel::AnalysisState state = stateOf(AnalysisKind::running);
    state.model = answering;
    m_states.setAnalysis(key, state);

    auto task = std::make_shared<JobTask>();
    task->recording = key.recording;
    task->stop = std::make_shared<std::stop_source>();
    m_tasks.insert(key, task);

    // The closures handed to the main queue may run after this object is gone, so they test the
    // pointer first. The task handle is shared and lives as long as a closure holds it.
    QPointer<AnalysisJobs> self(this);
    const std::function<AppModel::AnalysisState(const std::stop_token&)> job =
        [self, task, factory, answering, prompt, modelName, effort, longestAnswer, model,
         recording = key.recording, jobs = m_services](const std::stop_token& shutdown) {
            // The run can be stopped by cancel(), through the task, or by the worker's shutdown
            // token. The callback forwards the second to the first, so the code below has one
            // token to watch.
            const std::stop_token token = task->stop->get_token();
            const std::stop_callback forward(shutdown, [stop = task->stop] { stop->request_stop(); });
            std::unique_ptr<TextEngine> engine;
            try {
                engine = buildTextEngine(jobs, factory, answering);
            } catch (const EngineFactory::NotReady& notReady) {
                // The readiness is copied out because the exception doesn't outlive its handler,
                // while the log entry is written later on the main thread. This handler stands
                // before the general one, which would otherwise take NotReady as well and leave no
                // log entry.
                const EngineFactory::Readiness readiness = notReady.readiness();
                MainQueue::post([self, task, readiness] {
                    if (self)
                        self->m_model.log(Level::error, Category::analysis,
                                  tr("Can't analyze %1: %2").arg(JobTask::quoted(task->recording), readiness.reason()),
                                          readiness.message());
                });
                return outcome(EngineFactory::NotReady(readiness), model);
            } catch (const std::exception& error) {
                return outcome(error, model);
            }
            try {
                // A cancel that arrived while the engine was being built can be noticed only from
                // here on, once the task's token is in force.
                const Cancellation::Scope scope(token);
                AppModel::AnalysisState finished = stateOf(AnalysisKind::done);
                finished.url = RecordingAnalysis::run(recording, prompt, answering, modelName, effort, longestAnswer,
                                                      *engine, RecordingAnalysis::activityLogger(),
                                                      RecordingAnalysis::moveToTrash, reportPrompt);
                return finished;
            } catch (const std::exception& error) {
                return outcome(error, model);
            }
        };
    m_jobs.start<AppModel::AnalysisState>(job, [self, task, promptID = prompt.id](
                                                   const AppModel::AnalysisState& outcome) {
        if (self)
            self->finish(task, promptID, outcome);
    });
}

void AnalysisJobs::finish(const JobTask::Handle& task, const QUuid& promptID, const AppModel::AnalysisState& outcome)
{
    // The key is rebuilt from the task's recording as it stands now, not from the path the job
    // started with.
    const AppModel::AnalysisKey key{task->recording, promptID};
    // Only this very task is removed; another one registered under the same key stays.
    if (m_tasks.value(key) == task)
        m_tasks.remove(key);
    // The task is gone before the state is published, so a listener that asks for the analysis
    // again at once isn't turned away by analyze().
    m_states.setAnalysis(key, outcome);
    if (outcome.kind == AnalysisKind::done)
        m_model.postRecordingsDidChange();
    // Failed and cancelled jobs are reported too, unlike the change of recordings above, which
    // only a finished analysis causes.
    m_model.jobEnded(key.recording);
}

// Only asks the worker to stop, and does nothing without a matching task. finish() still publishes
// the outcome, which can be done if the work completed first.
void AnalysisJobs::cancel(const QString& audioURL, const QUuid& promptID)
{
    // The state stays running until the job ends by itself.
    if (const JobTask::Handle task = m_tasks.value({FilePaths::standardized(audioURL), promptID}))
        task->stop->request_stop();
}

bool AnalysisJobs::hasTask(const AppModel::AnalysisKey& key) const
{
    return m_tasks.contains(key);
}

void AnalysisJobs::turnOnAutoAnalysis(const QString& analyzing)
{
    m_model.settings().setAutoAnalyze(true);
    m_model.log(Level::info, Category::analysis, tr("Each new transcript is now analyzed automatically"),
                tr("Settings → Prompts turns it off."));
    // The switch stays on even without a prompt to run; then this recording is simply not
    // analyzed.
    if (const std::optional<AnalysisPrompt> prompt = m_model.settings().autoAnalysisPrompt())
        analyze(analyzing, *prompt, std::nullopt);
}

void AnalysisJobs::declineAutoAnalysis()
{
    m_model.settings().setAutoAnalyze(false);
    m_model.log(Level::info, Category::analysis, tr("Transcripts aren't analyzed automatically"),
                tr("Settings → Prompts turns it on."));
}

void AnalysisJobs::checkPromptModel()
{
    const std::optional<AnalysisPrompt> prompt = m_model.settings().autoAnalysisPrompt();
    // Without an automatic prompt the last published readiness stays as it is.
    if (!prompt)
        return;
    const ModelChoice model = m_model.settings().answeringModel(*prompt);
    const EngineFactory factory = m_model.engines();
    // The answer is dropped with the workers when the model goes away.
    m_jobs.start<bool>(
        [factory, model](const std::stop_token&) {
            return factory.readiness(model, Capability::prompts).kind == EngineFactory::Readiness::Kind::ready;
        },
        [this](bool ready) { m_states.setPromptModelReady(ready); });
}

void AnalysisJobs::forgetStates(const QString& recording)
{
    // keys() returns a list of its own, so changing the states inside the loop doesn't disturb it.
    for (const AppModel::AnalysisKey& key : m_states.analyses().keys()) {
        if (key.recording == recording)
            m_states.setAnalysis(key, std::nullopt);
    }
}

void AnalysisJobs::followMoves(const MovedPaths& places)
{
    m_states.followMoves(places);
    // Only the recording half of the key changes. A task under {old path, P} goes on under {new
    // path, P}, where hasTask() and cancel() then find it.
    m_tasks = JobTask::followed(m_tasks, places, [&places](const AppModel::AnalysisKey& key) {
        return AppModel::AnalysisKey{places.ofKey(key.recording), key.promptID};
    });
}

} // namespace pm
