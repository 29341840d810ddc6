/*
 * Each setter hands its field, the new value and that value's own signal to publishValue; setState
 * alone also touches a second value, the kept tracks.
 */
#include "App/RecorderStatus.h"

#include "App/PublishedValue.h"

namespace pm {

void RecorderStatus::setState(const RecorderState& state)
{
    // Side effects run on every assignment; only the signal waits for a change.
    if (state.kind != RecorderState::Kind::failed)
        setKeptTracks(std::nullopt);
    // The tracks are cleared first, so on a move from failed to saving a stateChanged listener
    // already reads keptTracks as empty.
    publishValue(*this, m_state, state, &RecorderStatus::stateChanged);
}

void RecorderStatus::setKeptTracks(const std::optional<QString>& folder)
{
    publishValue(*this, m_keptTracks, folder, &RecorderStatus::keptTracksChanged);
}

void RecorderStatus::setWarnings(const QList<AppWarning>& warnings)
{
    publishValue(*this, m_warnings, warnings, &RecorderStatus::warningsChanged);
}

void RecorderStatus::setMicrophoneName(const std::optional<QString>& name)
{
    publishValue(*this, m_microphoneName, name, &RecorderStatus::microphoneNameChanged);
}

void RecorderStatus::setRecordingTitle(const std::optional<QString>& title)
{
    publishValue(*this, m_recordingTitle, title, &RecorderStatus::recordingTitleChanged);
}

} // namespace pm
