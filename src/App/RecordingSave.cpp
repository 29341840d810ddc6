/*
 * Takes a recording from its stop to its final state. stopRecording ends the session on the main
 * thread and copies all the export needs into a job; the worker turns success or an exception into
 * a SaveResult, and finishSaving applies it back on the main thread. Success and failure each
 * publish their state, write the log and show the panel, and both then let a waiting call start
 * and a pending termination be answered.
 */
#include "App/RecordingSave.h"

#include "App/RecordingStart.h"
#include "AudioSystem/Permissions.h"
#include "Core/RecordingBaseName.h"
#include "Transcription/TranscriptionService.h"

#include <QFileInfo>

namespace pm {

namespace {

using Level = ActivityEntry::Level;

} // namespace

RecordingSave::RecordingSave(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road)
    : m_model(model)
    , m_services(services)
    , m_road(road)
{
}

void RecordingSave::stopRecording()
{
    // Ownership moves here from the start part, and a null session makes a stop with nothing to
    // end harmless. The session dies with this function, so what the export needs is read from it
    // before then.
    std::unique_ptr<RecordingSession> session = m_road.start().endSession();
    if (!session)
        return;
    m_road.status().setState(AppModel::RecorderState::saving());
    const QList<RecordedTrack> tracks = session->stop();
    m_services.log(Level::info, translated(QT_TRANSLATE_NOOP("AppModel", "Recording %1 stopped after %2, saving"))
                                    .arg(session->label(), m_services.elapsedSince(session->startDate())));
    const QString workingDirectory = session->directory();
    // Everything is captured by value, so the worker touches neither the session nor the model,
    // and a setting changed during the export does not affect this recording.
    auto job = [exportRecording = m_services.exportRecording, tracks, workingDirectory,
                folder = m_model.settings().outputFolder(),
                baseName = RecordingBaseName::make(session->startDate(), session->label()),
                keep = m_model.settings().keepSeparateTracks(),
                identity = RecordingIdentity{session->id(), RecordingIdentity::Role::recording()},
                attendees = session->attendees()](const std::stop_token&) {
        RecordingRoad::SaveResult result;
        // An exception must not leave the worker's job: it becomes the error text, and the empty
        // output is what finishSaving takes for failure.
        try {
            result.output = exportRecording(tracks, workingDirectory, folder, baseName, keep, identity, attendees);
        } catch (const std::exception& error) {
            result.error = AppError::description(error);
        }
        return result;
    };
    m_work.start<RecordingRoad::SaveResult>(
        job, std::function<void(RecordingRoad::SaveResult)>(
                 [this, tracks, workingDirectory](const RecordingRoad::SaveResult& result) {
                     finishSaving(result, tracks, workingDirectory);
                 }));
}

void RecordingSave::finishSaving(const RecordingRoad::SaveResult& result, const QList<RecordedTrack>& tracks,
                                 const QString& workingDirectory)
{
    if (result.output)
        finishSave(*result.output, tracks);
    else
        finishFailedSave(result.error, workingDirectory);
    // Comes after the outcome is applied, because the state has to leave saving before a new
    // recording may start. The termination is answered last, once the result is published and
    // logged.
    m_road.recordAwaitingCall();
    m_model.answerTermination();
}

void RecordingSave::finishFailedSave(const QString& error, const QString& workingDirectory)
{
    // A failed state does not clear the kept tracks, so the folder set next stays until a state of
    // another kind is assigned.
    m_road.status().setState(AppModel::RecorderState::failed(error));
    m_road.status().setKeptTracks(workingDirectory);
    m_services.log(Level::error, translated(QT_TRANSLATE_NOOP("AppModel", "Recording couldn't be saved")),
                   error + QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("AppModel", "Raw tracks: %1")).arg(workingDirectory));
    m_model.showPanel();
}

void RecordingSave::finishSave(const RecordingExporter::Output& output, const QList<RecordedTrack>& tracks)
{
    m_road.status().setState(AppModel::RecorderState::saved(output.mixURL));
    QList<AppWarning> warnings;
    double duration = 0;
    for (const RecordedTrack& track : tracks) {
        // The longest track gives the duration: 480000 frames at 48000 Hz make 10 seconds, and a
        // second track of 8 seconds leaves that unchanged. A rate of zero is skipped to avoid the
        // division.
        if (track.summary.sampleRate > 0)
            duration = std::max(duration, double(track.summary.frameCount) / track.summary.sampleRate);
        // Only a track that has frames and a peak of exactly zero is reported; an empty track gets
        // no warning, nor does a very quiet one.
        if (track.summary.frameCount <= 0 || track.summary.peak != 0)
            continue;
        if (track.kind == RecordedTrack::Kind::microphone)
            warnings.append(AppWarning::make(
                translated(QT_TRANSLATE_NOOP("AppModel", "Your microphone track is completely silent. Check the microphone permission and the "
                           "selected microphone.")),
                AppWarning::Action::privacySettings(Permissions::Pane::microphone)));
        else
            warnings.append(AppWarning::make(
                translated(QT_TRANSLATE_NOOP("AppModel", "The system audio track is completely silent. If others were speaking, check that the "
                           "call plays through this computer.")),
                AppWarning::Action::privacySettings(Permissions::Pane::systemAudio)));
    }
    // What the export lost on the way (a kept track) is told after the silent tracks.
    for (const QString& lost : output.warnings)
        warnings.append(AppWarning::make(lost));
    // Replaces the whole list, so warnings from before this save go even when there are no new
    // ones.
    m_road.status().setWarnings(warnings);
    QStringList details{output.mixURL};
    if (output.activity) {
        // Sums the lengths of the intervals: 2.0 to 5.5 and 10.0 to 12.0 give 5.5 seconds.
        // Activity that is present but has no intervals means the microphone was never heard;
        // absent activity adds no line at all.
        double spoken = 0;
        for (const MicrophoneActivity::Interval& interval : output.activity->intervals())
            spoken += interval.end - interval.start;
        details.append(output.activity->intervals().isEmpty()
                           ? translated(QT_TRANSLATE_NOOP("AppModel", "Your microphone was never heard speaking"))
                           : translated(QT_TRANSLATE_NOOP("AppModel", "You spoke %1 of %2"))
                                 .arg(TranscriptionService::format(spoken), TranscriptionService::format(duration)));
    }
    m_services.log(Level::success,
                   translated(QT_TRANSLATE_NOOP("AppModel", "Recording saved: %1")).arg(QFileInfo(output.mixURL).fileName()),
                   details.join(QLatin1Char('\n')));
    for (const AppWarning& warning : warnings)
        m_services.log(Level::warning, warning.message);
    m_services.postRecordingsDidChange();
    m_model.showPanel();
    const AppSettings& settings = m_model.settings();
    // All four must hold: a call was marked to be recorded after the save, automatic recording is
    // still on, the program is not about to quit, and the call is still there.
    const bool callWaits = m_model.recordWhenSaved() && settings.autoRecord() && !m_model.terminateAfterSaving() &&
                           m_model.currentMeeting();
    // The recorder is about to pass to the waiting call, which finishSaving starts next, so no
    // transcription or hiding is scheduled for this result.
    if (callWaits)
        return;
    if (settings.autoTranscribe()) {
        // setWarnings replaces the list, so the scheduling warning is appended to the current ones
        // to keep those about silent tracks. On this path no hiding is scheduled here.
        if (const std::optional<AppWarning> warning = m_model.scheduleTranscription(output.mixURL))
            m_road.status().setWarnings(m_model.warnings() + QList<AppWarning>{*warning});
    } else
        m_road.scheduleAutoHide(15);
}

} // namespace pm
