#pragma once
// The recorder's published state, a part of its own that the app model shows through its
// signals: what the recorder does, the tracks kept after a failed save, the call it follows,
// the warnings shown, the notice awaited, the microphone and title of the recording, whether
// the Mini Recorder is shown, and the flags that carry a call's end or begin across the busy
// states. Written by the parts that change it (the recording road, the call following, the
// Mini Recorder's window); each value signals only a change, then changed(). Main thread.

#include "App/AppWarning.h"
#include "App/RecorderState.h"
#include "Detection/DetectedMeeting.h"

#include <QList>
#include <QObject>
#include <optional>

namespace pm {

class RecorderStatus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const RecorderState& state() const { return m_state; }
    // Every assignment, also of an equal state, clears the kept tracks unless the state is failed.
    void setState(const RecorderState& state);
    const std::optional<QString>& keptTracks() const { return m_keptTracks; }
    void setKeptTracks(const std::optional<QString>& folder);
    const std::optional<DetectedMeeting>& currentMeeting() const { return m_currentMeeting; }
    void setCurrentMeeting(const std::optional<DetectedMeeting>& meeting);
    const QList<AppWarning>& warnings() const { return m_warnings; }
    void setWarnings(const QList<AppWarning>& warnings);
    bool awaitingRecordingNotice() const { return m_awaitingRecordingNotice; }
    void setAwaitingRecordingNotice(bool awaiting);
    const std::optional<QString>& microphoneName() const { return m_microphoneName; }
    void setMicrophoneName(const std::optional<QString>& name);
    bool isPanelVisible() const { return m_isPanelVisible; }
    void setPanelVisible(bool visible);
    const std::optional<QString>& recordingTitle() const { return m_recordingTitle; }
    void setRecordingTitle(const std::optional<QString>& title);

    // Unpublished: a call ended while the recording started, or began while it saved.
    bool stopWhenStarted() const { return m_stopWhenStarted; }
    void setStopWhenStarted(bool stop) { m_stopWhenStarted = stop; }
    bool recordWhenSaved() const { return m_recordWhenSaved; }
    void setRecordWhenSaved(bool record) { m_recordWhenSaved = record; }

Q_SIGNALS:
    // After each value's own signal.
    void changed();
    void stateChanged();
    void keptTracksChanged();
    void currentMeetingChanged();
    void warningsChanged();
    void awaitingRecordingNoticeChanged();
    void microphoneNameChanged();
    void isPanelVisibleChanged();
    void recordingTitleChanged();

private:
    RecorderState m_state;
    std::optional<QString> m_keptTracks;
    std::optional<DetectedMeeting> m_currentMeeting;
    QList<AppWarning> m_warnings;
    bool m_awaitingRecordingNotice = false;
    std::optional<QString> m_microphoneName;
    bool m_isPanelVisible = false;
    std::optional<QString> m_recordingTitle;
    bool m_stopWhenStarted = false;
    bool m_recordWhenSaved = false;
};

} // namespace pm
