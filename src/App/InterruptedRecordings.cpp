/*
 * Lists the working folders in the sessions directory, saves them one after another on a worker
 * and reports the outcomes together on the main thread. A look asked for while a recording starts
 * is only remembered, and startEnded() runs it. Each message goes to the activity log and into the
 * model's warnings, and the panel opens if there was something to tell.
 */
#include "App/InterruptedRecordings.h"

#include "App/RecordingRoad.h"

#include "Foundation/FilePaths.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecovery, "parleyminder.app.recovery")

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using OutcomeKind = SessionRecovery::Outcome::Kind;

} // namespace

InterruptedRecordings::InterruptedRecordings(AppModel& model, const RecordingRoadServices& services,
                                             RecordingRoad& road)
    : m_model(model)
    , m_services(services)
    , m_road(road)
{
}

void InterruptedRecordings::startEnded()
{
    // The flag is cleared before the call, because the look sets it again if the recorder is still
    // starting. Without a waiting look, the end of a start does nothing.
    if (std::exchange(m_recoverAfterStart, false))
        saveInterruptedRecordings();
}

void InterruptedRecordings::saveInterruptedRecordings()
{
    // An unset ownsSessions counts as not owning the folder. Such a look is dropped, not put off:
    // it takes another call to try again.
    if (!m_services.ownsSessions || !m_services.ownsSessions()) {
        qCDebug(lcRecovery) << "interrupted recordings not looked for: another copy may be recording";
        return;
    }
    // A start makes its working folder on its worker: until the session holds it, the folder
    // would pass for an interrupted recording. The look waits for the start's end.
    if (m_model.state().kind == AppModel::RecorderState::Kind::starting) {
        m_recoverAfterStart = true;
        return;
    }
    QStringList sessions = SessionRecovery::workingFolders(m_services.sessionsDirectory());
    // The recording in progress has its working folder here too, and it isn't an interrupted one.
    if (const RecordingSession* session = m_road.session())
        sessions.removeAll(session->directory());
    if (sessions.isEmpty()) {
        qCDebug(lcRecovery) << "interrupted recordings: none";
        return;
    }
    // The job holds its own copies of the settings, the label and the export function, so the
    // worker never reads the model and a setting changed meanwhile doesn't affect it. The token is
    // looked at between sessions only: a save once begun isn't told to stop.
    auto job = [sessions, exportRecording = m_services.exportRecording, folder = m_model.settings().outputFolder(),
                keep = m_model.settings().keepSeparateTracks(), label = translated(QT_TRANSLATE_NOOP("AppModel", "Recording"))](const std::stop_token& token) {
        QList<SessionRecovery::Outcome> outcomes;
        // Stopped (the program quits), the sessions not yet saved wait for the next launch.
        for (qsizetype index = 0; index < sessions.size() && !token.stop_requested(); ++index)
            outcomes.append(SessionRecovery::save(sessions[index], folder, keep, label, exportRecording));
        return outcomes;
    };
    m_work.start<QList<SessionRecovery::Outcome>>(
        job, std::function<void(QList<SessionRecovery::Outcome>)>(
                 [this](const QList<SessionRecovery::Outcome>& outcomes) { tellInterrupted(outcomes); }));
}

void InterruptedRecordings::tellInterrupted(const QList<SessionRecovery::Outcome>& outcomes)
{
    QList<AppWarning> told;
    bool saved = false;
    for (const SessionRecovery::Outcome& outcome : outcomes) {
        if (outcome.kind == OutcomeKind::saved) {
            const QString& recording = outcome.output->mixURL;
            const QString until = QLocale().toString(outcome.until.toLocalTime().time(), QLocale::ShortFormat);
            //: %1 = the time the recording ended, %2 = the recording's name
            const QString message = translated(QT_TRANSLATE_NOOP("AppModel", "A recording was interrupted: what was recorded until %1 is saved as “%2”."))
                                        .arg(until, FilePaths::nameWithoutExtension(recording));
            m_services.log(Level::warning, message, recording);
            told.append(AppWarning::make(message));
            // What the export lost is told after the message that names the recording, each loss
            // as a warning of its own.
            for (const QString& lost : outcome.output->warnings) {
                m_services.log(Level::warning, lost);
                told.append(AppWarning::make(lost));
            }
            // Only a saved recording adds a file to the recordings; a kept one leaves the list as
            // it was, so no change is posted for it.
            saved = true;
        } else if (outcome.kind == OutcomeKind::kept) {
            //: %1 = the folder of the raw tracks, %2 = why the recording couldn't be saved
            const QString message = translated(QT_TRANSLATE_NOOP("AppModel", "A recording was interrupted and couldn't be saved, so its raw tracks stay in %1: %2"))
                                        .arg(outcome.workingDirectory, outcome.error);
            m_services.log(Level::error, message);
            told.append(AppWarning::make(message));
        }
    }
    if (saved)
        m_services.postRecordingsDidChange();
    // The two counts can differ either way. One recording saved with two losses and one kept give
    // 2 looked at and 4 told; an outcome that is neither saved nor kept is looked at but not told.
    qCDebug(lcRecovery) << "interrupted recordings:" << outcomes.size() << "looked at," << told.size() << "told";
    if (told.isEmpty())
        return;
    // A recording of this run may have warnings of its own by now.
    m_road.status().setWarnings(m_model.warnings() + told);
    m_model.showPanel();
}

} // namespace pm
