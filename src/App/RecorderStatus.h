#pragma once
// The recording road's published state: what the recorder does, the tracks kept after a
// failed save, the warnings shown, and the microphone and title of the recording. Made before
// the road (which is made on first use) so that the app model can show it read-only from the
// start; written by the road's parts alone. Each value signals only a change, then changed().
// Main thread.

#include "App/AppWarning.h"
#include "App/RecorderState.h"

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
    const QList<AppWarning>& warnings() const { return m_warnings; }
    void setWarnings(const QList<AppWarning>& warnings);
    const std::optional<QString>& microphoneName() const { return m_microphoneName; }
    void setMicrophoneName(const std::optional<QString>& name);
    const std::optional<QString>& recordingTitle() const { return m_recordingTitle; }
    void setRecordingTitle(const std::optional<QString>& title);

Q_SIGNALS:
    // After each value's own signal.
    void changed();
    void stateChanged();
    void keptTracksChanged();
    void warningsChanged();
    void microphoneNameChanged();
    void recordingTitleChanged();

private:
    RecorderState m_state;
    std::optional<QString> m_keptTracks;
    QList<AppWarning> m_warnings;
    std::optional<QString> m_microphoneName;
    std::optional<QString> m_recordingTitle;
};

} // namespace pm
