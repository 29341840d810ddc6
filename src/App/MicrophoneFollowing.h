#pragma once
// The recording's sources while it runs: the microphone following the user's choice (a device
// plugged in or out, a new default input, the call app taking another input, the setting
// changed), and what the session says of a source that stopped. Owns the memory of a failed
// microphone switch, of the device that couldn't be recorded and of the session's warnings
// shown. Main thread.

#include "App/AppModel.h"
#include "App/RecordingRoadServices.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace pm {

class RecordingRoad;

class MicrophoneFollowing : public QObject {
    Q_OBJECT

public:
    // The model, the services and the road must outlive the following.
    MicrophoneFollowing(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road);

    // Follows the session that just started; `unrecordable` is the microphone it was asked
    // for and couldn't record.
    void follow(RecordingSession& session, std::optional<GraphObjectID> unrecordable);
    // The session has ended: what was remembered of it goes.
    void stopFollowing();

    // Moves the recording's microphone track to the device the setting asks for now; a device
    // that failed or was lost is tried again only when retrying, or once it left the device
    // list and came back.
    void followMicrophoneChoice(bool retryingFailed);

private:
    // Shows and logs a warning of the session as soon as it comes: a source that stopped.
    void followSessionWarnings();
    void failSwitch(RecordingSession& session, const AudioDevice& wanted, const std::optional<AudioDevice>& was,
                    const std::exception& error);

    AppModel& m_model;
    const RecordingRoadServices& m_services;
    RecordingRoad& m_road;
    std::optional<AppWarning> m_microphoneSwitchWarning;
    std::optional<GraphObjectID> m_unrecordableMicrophoneID;
    // The session's warnings as the recorder shows them.
    QStringList m_sessionWarnings;
};

} // namespace pm
