#pragma once
// The app model's transcriptions, one per recording at a time: the countdown after a save, the
// job that builds the engine and transcribes on a worker, its progress and outcome published
// through the model's states, and the jobs following their recordings as they move.
// Owns the countdowns, the running jobs' tasks, the transcription service and the jobs'
// threads. Main thread only: the workers hand progress and outcomes back through the main queue.

#include "App/AppModel.h"
#include "App/JobTask.h"
#include "Foundation/BackgroundWork.h"
#include "Transcription/TranscriptionService.h"

#include <QCoreApplication>
#include <QObject>

namespace pm {

class TranscriptionJobs : public QObject {
    Q_DECLARE_TR_FUNCTIONS(AppModel)

public:
    // `model` publishes the states and outlives the jobs; the jobs alone write `states`.
    TranscriptionJobs(AppModel& model, TranscriptionJobStates& states, AppModel::JobServices services);

    // Recordings are given by their audio file and keyed by its standardized path.
    void transcribe(const QString& audioURL, const std::optional<ModelChoice>& model);
    void cancel(const QString& audioURL);
    // A countdown of the delay setting, else the warning that the model can't be used.
    std::optional<AppWarning> schedule(const QString& recording);
    void startCountdown(const QString& recording, const QDateTime& until);
    bool removeCountdown(const QString& recording);
    // Calls off the countdown leaving the state cancelled; whether there was one.
    bool callOffCountdown(const QString& recording);
    // The recording's state goes (the recording went to the Trash).
    void forgetState(const QString& recording);
    bool hasTask(const QString& recording) const;
    // The states, countdowns and jobs go on under their recordings' new keys.
    void followMoves(const MovedPaths& places);

private:
    const Clock& clock() const;
    void start(const QString& recording, const ModelChoice& model, const std::optional<ModelChoice>& chosenForRecording);
    void reportProgress(const JobTask::Handle& task, const TranscriptionProgress& progress);
    void finish(const JobTask::Handle& task, const ModelChoice& model, const AppModel::TranscriptionState& outcome);

    AppModel& m_model;
    TranscriptionJobStates& m_states;
    AppModel::JobServices m_services;
    TranscriptionService m_service;
    Countdowns::Start m_startCountdown;
    QHash<QString, JobTask::Handle> m_countdowns;
    QHash<QString, JobTask::Handle> m_tasks;
    // Last: going first, it stops and joins the jobs while the rest still stands.
    BackgroundWork m_jobs{QStringLiteral("transcription jobs")};
};

} // namespace pm
