#pragma once
// The recording's road through the app model, the model's recorder: it hands each request to
// the part whose job it is, each writing its share of the recorder's state (the RecorderStatus
// the road is given when it is made): the start and the
// session in progress (RecordingStart), the microphone that follows the user's choice and the
// word when a source stops (MicrophoneFollowing), the stop and the save into the recording
// file (RecordingSave), the result shown in the recorder (RecorderResult: automatic hiding,
// renaming, discarding, a call that waited) and the recordings an earlier run left unsaved
// (InterruptedRecordings). Main thread; the parts' workers hand their results back through
// the main queue.

#include "App/AppModel.h"
#include "App/RecordingRoadServices.h"

#include <QObject>
#include <memory>
#include <optional>

namespace pm {

class InterruptedRecordings;
class MicrophoneFollowing;
class RecorderResult;
class RecordingSave;
class RecordingStart;

class RecordingRoad : public QObject, public AppModel::Recorder {
    Q_OBJECT

public:
    using Services = RecordingRoadServices;

    // The export's outcome: the output, or the description of its error.
    struct SaveResult {
        std::optional<RecordingExporter::Output> output;
        QString error;
    };

    // The model and the status must outlive the road, which alone writes the status.
    RecordingRoad(AppModel& model, RecorderStatus& status, const Services& services, QObject* parent = nullptr);
    ~RecordingRoad() override;

    RecordingSession* session() const;

    // Starts a recording, named after the call when one is given; returns at once, the start
    // finishes on the main queue. Nothing while a recording starts, runs or saves.
    void startRecording(const std::optional<DetectedMeeting>& meeting) override;
    // Ends the session and exports its tracks in the background.
    void stopRecording() override;
    // Moves the recording's microphone track to the device the setting asks for now; a device
    // that failed or was lost is tried again only when retrying, or once it left the device
    // list and came back.
    void followMicrophoneChoice(bool retryingFailed) override;

    // Hides the Mini Recorder after the delay unless the shown recording still needs it.
    void scheduleAutoHide(double seconds) override;
    void cancelAutoHide() override;
    // A better name for the call being recorded; the user's own title wins.
    void retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees,
                        const QUuid& meetingID) override;
    // Starts the call that waited for a save.
    void recordAwaitingCall();
    // Saves, in the background, the recordings an earlier run left in the sessions folder
    // (a crash, a power loss), and tells the user of each. Nothing while another copy may be
    // recording there.
    void saveInterruptedRecordings() override;
    // The shown result leaves the recorder for a new call.
    void clearResult(const DetectedMeeting& meeting) override;
    // The result leaves the recorder, which hides unless a call is in progress.
    void dismissResult() override;
    void followMoves(const MovedPaths& places) override;

    // The parts, for one another and for the recorder's views; the status, for the parts.
    RecorderStatus& status() { return m_status; }
    RecordingStart& start() { return *m_start; }
    MicrophoneFollowing& microphone() { return *m_microphone; }
    RecordingSave& save() { return *m_save; }
    RecorderResult& result() { return *m_result; }
    InterruptedRecordings& interrupted() { return *m_interrupted; }

private:
    RecorderStatus& m_status;
    Services m_services;
    // Last: going first, they stop and join their workers while the services still stand.
    std::unique_ptr<MicrophoneFollowing> m_microphone;
    std::unique_ptr<InterruptedRecordings> m_interrupted;
    std::unique_ptr<RecorderResult> m_result;
    std::unique_ptr<RecordingSave> m_save;
    std::unique_ptr<RecordingStart> m_start;
};

} // namespace pm
