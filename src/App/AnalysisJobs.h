#pragma once
// The app model's analyses, one per recording and prompt at a time: the job that builds the
// answering engine and runs the prompt on a worker, its outcome published through the model's
// states, the automatic analysis's switch, the check whether its model could answer now, and
// the jobs following their recordings as they move. Owns the running jobs' tasks and threads.
// Main thread only: the workers hand their outcomes back through the main queue.

#include "App/AppModel.h"
#include "App/JobTask.h"
#include "Foundation/BackgroundWork.h"

#include <QCoreApplication>
#include <QObject>

namespace pm {

class AnalysisJobs : public QObject {
    Q_DECLARE_TR_FUNCTIONS(AppModel)

public:
    // `model` publishes the states and outlives the jobs; the jobs alone write `states`.
    AnalysisJobs(AppModel& model, AnalysisJobStates& states, AppModel::JobServices services);

    void analyze(const QString& audioURL, const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model);
    void cancel(const QString& audioURL, const QUuid& promptID);
    bool hasTask(const AppModel::AnalysisKey& key) const;
    void turnOnAutoAnalysis(const QString& analyzing);
    void declineAutoAnalysis();
    void checkPromptModel();
    // The recording's answers go (the recording went to the Trash).
    void forgetStates(const QString& recording);
    // The states and jobs go on under their recordings' new keys.
    void followMoves(const MovedPaths& places);

private:
    void finish(const JobTask::Handle& task, const QUuid& promptID, const AppModel::AnalysisState& outcome);

    AppModel& m_model;
    AnalysisJobStates& m_states;
    AppModel::JobServices m_services;
    QHash<AppModel::AnalysisKey, JobTask::Handle> m_tasks;
    // Last: going first, it stops and joins the jobs while the rest still stands.
    BackgroundWork m_jobs{QStringLiteral("analysis jobs")};
};

} // namespace pm
