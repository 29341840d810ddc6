/*
 * Keeps the recorded microphone in step with the one the model resolves, and the shown warnings in
 * step with the session's. follow() sets the starting point when a session begins to be followed
 * and stopFollowing() clears the memory of failed switches. In between, followMicrophoneChoice()
 * compares the wanted device with the recorded one and switches if they differ, while
 * followSessionWarnings() runs on the session's own signal. Both write to the road's status, and
 * they share the id of the device that couldn't be recorded, which keeps refreshes from trying it
 * over and over.
 */
#include "App/MicrophoneFollowing.h"

#include "App/RecordingRoad.h"
#include "AudioSystem/AudioDevices.h"

#include <QCoreApplication>

namespace pm {

MicrophoneFollowing::MicrophoneFollowing(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road)
    : m_model(model)
    , m_services(services)
    , m_road(road)
{
}

// The warnings the session already has are taken as known, not shown: followSessionWarnings() adds
// only what comes after them. An id given here blocks that device just as a failed switch would.
void MicrophoneFollowing::follow(RecordingSession& session, std::optional<GraphObjectID> unrecordable)
{
    m_unrecordableMicrophoneID = unrecordable;
    m_sessionWarnings = session.warnings();
    connect(&session, &RecordingSession::warningsChanged, this, &MicrophoneFollowing::followSessionWarnings);
}

// The known session warnings are left alone, as the next follow() replaces them.
void MicrophoneFollowing::stopFollowing()
{
    m_microphoneSwitchWarning.reset();
    m_unrecordableMicrophoneID.reset();
}

// Does nothing unless a recording is running and the microphone may be used. With retryingFailed,
// a device that failed before is tried again although it never left the list.
void MicrophoneFollowing::followMicrophoneChoice(bool retryingFailed)
{
    RecordingSession* const session = m_road.session();
    if (!session || m_model.state().kind != AppModel::RecorderState::Kind::recording)
        return;
    if (!m_services.microphoneAuthorized || !m_services.microphoneAuthorized())
        return;
    // Only the call being recorded steers the microphone.
    const std::optional<DetectedMeeting>& current = m_model.currentMeeting();
    // Another call may have become the current one since the recording began; it then counts as no
    // call when the microphone is resolved.
    const std::optional<DetectedMeeting> call =
        current && session->meetingID() == current->id ? current : std::nullopt;
    const std::optional<AudioDevice> wanted = m_model.resolveMicrophone(call, session->microphone());
    // A device that failed is tried again by a refresh only once it has left the list and come
    // back: PipeWire can give a new node a freed id.
    if (m_unrecordableMicrophoneID && !AudioDevices::device(*m_unrecordableMicrophoneID, m_services.hardwareInUse()))
        m_unrecordableMicrophoneID.reset();
    // With no device to switch to, the session goes on as it is.
    if (!wanted)
        return;
    const std::optional<AudioDevice> previous = session->microphone();
    if (previous && previous->id == wanted->id)
        return;
    // The device recorded last: the one recorded now, or one lost during the recording.
    const std::optional<AudioDevice> was = session->recordedMicrophone();
    // If device 42 failed and is still listed, a refresh that wants 42 again stops here, and so
    // doesn't repeat the failure and its warning.
    if (!retryingFailed && m_unrecordableMicrophoneID == wanted->id)
        return;
    // The texts are collected before the switch, as the session may withdraw its warning during
    // it. They are removed only once the switch has worked; after a failure the session's warning
    // stays.
    QStringList stale;
    if (const std::optional<QString> sessionWarning = session->microphoneWarning())
        stale.append(*sessionWarning);
    if (m_microphoneSwitchWarning)
        stale.append(m_microphoneSwitchWarning->message);
    try {
        m_services.switchMicrophone(*session, *wanted);
    } catch (const std::exception& error) {
        return failSwitch(*session, *wanted, was, error);
    }
    // The name comes from the session, not from the wanted device, so the status shows what is
    // really being recorded.
    const std::optional<AudioDevice> recorded = session->microphone();
    m_road.status().setMicrophoneName(recorded ? std::optional(recorded->name) : std::nullopt);
    QList<AppWarning> warnings = m_model.warnings();
    warnings.removeIf([&](const AppWarning& shown) { return stale.contains(shown.message); });
    m_road.status().setWarnings(warnings);
    m_microphoneSwitchWarning.reset();
    m_unrecordableMicrophoneID.reset();
    m_services.log(ActivityEntry::Level::info,
                   QCoreApplication::translate("AppModel", "Microphone changed to %1").arg(wanted->name),
                   was ? QCoreApplication::translate("AppModel", "Was %1. The track goes on in the same file.").arg(was->name)
                       : QCoreApplication::translate(
                             "AppModel", "No microphone was recorded until now; the track starts with silence up to here."));
}

// The new warning takes the place of the last failed switch's, so repeated failures leave one
// warning on show. Remembering the wanted id is what makes later refreshes pass the device over.
void MicrophoneFollowing::failSwitch(RecordingSession& session, const AudioDevice& wanted,
                                     const std::optional<AudioDevice>& was, const std::exception& error)
{
    //: A warning while recording. %1 is the microphone's name, %2 the error.
    const AppWarning warning = AppWarning::make(
        QCoreApplication::translate("AppModel", "The microphone couldn't be changed to %1: %2")
            .arg(wanted.name, AppError::description(error)));
    QList<AppWarning> warnings = m_model.warnings();
    if (m_microphoneSwitchWarning)
        warnings.removeIf([&](const AppWarning& shown) { return shown.message == m_microphoneSwitchWarning->message; });
    warnings.append(warning);
    m_road.status().setWarnings(warnings);
    m_microphoneSwitchWarning = warning;
    m_unrecordableMicrophoneID = wanted.id;
    // A failed switch can also cost the old device, so the session is asked again. The details
    // tell three cases apart: a device is still recorded, the former one was lost as well, or
    // there was none before.
    const std::optional<AudioDevice> still = session.microphone();
    m_road.status().setMicrophoneName(still ? std::optional(still->name) : std::nullopt);
    QString details;
    if (still)
        details = QCoreApplication::translate("AppModel", "%1 is still being recorded.").arg(still->name);
    else if (was)
        details = QCoreApplication::translate(
                      "AppModel", "%1 couldn't be recorded again either: no microphone is being recorded.")
                      .arg(was->name);
    else
        details = QCoreApplication::translate("AppModel", "No microphone is being recorded.");
    m_services.log(ActivityEntry::Level::warning, warning.message, details);
}

void MicrophoneFollowing::followSessionWarnings()
{
    RecordingSession* const session = m_road.session();
    if (!session)
        return;
    // Only what is new is shown: a warning the session withdraws goes with the switch that
    // made it stale.
    const QStringList now = session->warnings();
    // Each known text cancels one equal text, so repeats count: with A known and A, A, B now, A
    // and B are added. A text that was withdrawn and comes back is new again, because the known
    // list is replaced by the present one each time.
    QStringList known = m_sessionWarnings;
    QStringList added;
    for (const QString& text : now) {
        if (!known.removeOne(text))
            added.append(text);
    }
    m_sessionWarnings = now;
    QList<AppWarning> warnings = m_model.warnings();
    for (const QString& text : std::as_const(added))
        warnings.append(AppWarning::make(text));
    m_road.status().setWarnings(warnings);
    const std::optional<AudioDevice> recorded = session->microphone();
    m_road.status().setMicrophoneName(recorded ? std::optional(recorded->name) : std::nullopt);
    for (const QString& text : std::as_const(added))
        m_services.log(ActivityEntry::Level::warning, text);
    // A lost device is still listed until the graph drops its node, which can come later.
    if (!recorded && session->recordedMicrophone())
        m_unrecordableMicrophoneID = session->recordedMicrophone()->id;
}

} // namespace pm
