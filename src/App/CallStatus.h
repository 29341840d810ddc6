#pragma once
// The call following's published state: the call in progress, and the flags that carry a
// call's end or begin across the recorder's busy states (a call that ended while the
// recording started, or began while it saved). Written by the call following alone; the
// recording road asks it to drop the flags it has acted on; the app model shows the call
// read-only. The call signals only a change, then changed(). Main thread.

#include "Detection/DetectedMeeting.h"

#include <QObject>
#include <optional>

namespace pm {

class CallStatus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<DetectedMeeting>& currentMeeting() const { return m_currentMeeting; }
    void setCurrentMeeting(const std::optional<DetectedMeeting>& meeting);

    // Unpublished.
    bool stopWhenStarted() const { return m_stopWhenStarted; }
    void setStopWhenStarted(bool stop) { m_stopWhenStarted = stop; }
    bool recordWhenSaved() const { return m_recordWhenSaved; }
    void setRecordWhenSaved(bool record) { m_recordWhenSaved = record; }

Q_SIGNALS:
    // After the call's own signal.
    void changed();
    void currentMeetingChanged();

private:
    std::optional<DetectedMeeting> m_currentMeeting;
    bool m_stopWhenStarted = false;
    bool m_recordWhenSaved = false;
};

} // namespace pm
