#include "App/RecorderStatus.h"

namespace pm {

void RecorderStatus::setState(const RecorderState& state)
{
    // Side effects run on every assignment; only the signal waits for a change.
    if (state.kind != RecorderState::Kind::failed)
        setKeptTracks(std::nullopt);
    assign(m_state, state, &RecorderStatus::stateChanged);
}

void RecorderStatus::setKeptTracks(const std::optional<QString>& folder)
{
    assign(m_keptTracks, folder, &RecorderStatus::keptTracksChanged);
}

void RecorderStatus::setCurrentMeeting(const std::optional<DetectedMeeting>& meeting)
{
    assign(m_currentMeeting, meeting, &RecorderStatus::currentMeetingChanged);
}

void RecorderStatus::setWarnings(const QList<AppWarning>& warnings)
{
    assign(m_warnings, warnings, &RecorderStatus::warningsChanged);
}

void RecorderStatus::setAwaitingRecordingNotice(bool awaiting)
{
    assign(m_awaitingRecordingNotice, awaiting, &RecorderStatus::awaitingRecordingNoticeChanged);
}

void RecorderStatus::setMicrophoneName(const std::optional<QString>& name)
{
    assign(m_microphoneName, name, &RecorderStatus::microphoneNameChanged);
}

void RecorderStatus::setPanelVisible(bool visible)
{
    assign(m_isPanelVisible, visible, &RecorderStatus::isPanelVisibleChanged);
}

void RecorderStatus::setRecordingTitle(const std::optional<QString>& title)
{
    assign(m_recordingTitle, title, &RecorderStatus::recordingTitleChanged);
}

} // namespace pm
