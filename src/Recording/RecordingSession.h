#pragma once
// One recording in progress: its working folder and the two tracks recorded into it, the
// system audio ("system.caf", 2 channels) and the microphone ("microphone.caf", 1 channel),
// on one start instant. Starts the sources that can start, turns a source that can't
// record into a warning, moves the microphone track to another device, hands out the
// peaks for the level meters, and stops into the finished tracks. Keeps its id, start, label
// and attendees in the folder too (SessionRecord), for a start after a crash.
// Owns the folder's name, the tap, both recorders and the serial queue that writes the record
// (never the main thread; its last write is done before the session goes). Main thread.

#include "AudioSystem/AudioDevice.h"
#include "AudioSystem/AudioHardware.h"
#include "Detection/CalendarEvent.h"
#include "Foundation/Clock.h"
#include "Foundation/SerialQueue.h"
#include "Recording/RecordedTrack.h"
#include "Recording/SystemAudioTap.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>

namespace pm {

class DeviceTrackRecorder;

class RecordingSession : public QObject {
    Q_OBJECT

public:
    struct Levels {
        float microphone = 0;
        float system = 0;
    };

    // The track files in the working folder.
    static constexpr char kSystemTrack[] = "system.caf";
    static constexpr char kMicrophoneTrack[] = "microphone.caf";

    // A session's working folder, made before the session, and the session's start.
    struct WorkingFolder {
        QString path;
        QDateTime startDate;
    };

    // Makes a working folder under the parent (made when missing), named after the start's
    // local time "yyyyMMdd-HHmmss", with "-2", "-3"… when that name is taken. It writes: never
    // on the main thread. Throws the file system's FileError.
    static WorkingFolder makeWorkingFolder(const QString& parentDirectory, const QDateTime& startDate);

    // Over a working folder made beforehand: writes nothing on the calling thread.
    RecordingSession(WorkingFolder folder, const QString& label, std::optional<QUuid> meetingID,
                     AudioHardware& hardware = AudioHardware::shared());
    // Makes its working folder first, on the calling thread, at the clock's now.
    RecordingSession(const QString& parentDirectory, const QString& label, std::optional<QUuid> meetingID,
                     AudioHardware& hardware = AudioHardware::shared(), const Clock& clock = Clock::system());
    ~RecordingSession() override;

    QUuid id() const { return m_id; }
    QDateTime startDate() const { return m_startDate; }
    QString directory() const { return m_directory; }
    // Blocks until the record holds what was set before the call.
    void waitUntilRecordKept() const { m_records.sync([] {}); }
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QList<CalendarEvent::Attendee> attendees() const { return m_attendees; }
    void setAttendees(const QList<CalendarEvent::Attendee>& attendees);
    std::optional<QUuid> meetingID() const { return m_meetingID; }
    QStringList warnings() const { return m_warnings; }
    std::optional<AudioDevice> microphone() const { return m_microphoneLost ? std::nullopt : m_microphone; }
    // The device the microphone track recorded from last, also after it stopped recording.
    std::optional<AudioDevice> recordedMicrophone() const { return m_microphone; }
    // The session's own warning about its microphone, while it stands.
    std::optional<QString> microphoneWarning() const { return m_microphoneWarning; }

    // Starts the given sources; throws SessionError when none records.
    void start(const std::optional<AudioDevice>& microphone, const std::optional<SystemAudioTap::Target>& systemAudio);
    // Records the microphone track from this device from now on; nothing before start().
    // Throws AudioSystemError (or the file's error) and keeps what recorded before.
    void switchMicrophone(const AudioDevice& device);
    // The host time of both tracks' first frame, once started: where the files place a moment.
    std::optional<quint64> startHostTime() const { return m_startHostTime; }
    // The peak of each track since the previous call.
    Levels takeLevels();
    // Stops everything; the system-audio track first, then the microphone's.
    QList<RecordedTrack> stop();

Q_SIGNALS:
    // A source stopped recording, or a switch withdrew the microphone's warning.
    void warningsChanged();

private:
    void startSystemAudio(const SystemAudioTap::Target& target);
    void startMicrophone(const AudioDevice& device);
    std::unique_ptr<DeviceTrackRecorder> makeMicrophoneRecorder(const AudioDevice& device);
    QString systemWarning(const QString& error) const;
    QString microphoneWarning(const QString& name, const QString& error) const;
    void addWarning(const QString& warning);
    // A record that can't be written leaves a later recovery the folder's name and tracks.
    void keepRecord() const;

    AudioHardware& m_hardware;
    mutable SerialQueue m_records{QStringLiteral("Parleyminder.SessionRecord")};
    QUuid m_id;
    QDateTime m_startDate;
    QString m_directory;
    QString m_label;
    QList<CalendarEvent::Attendee> m_attendees;
    std::optional<QUuid> m_meetingID;
    QStringList m_warnings;
    std::optional<QString> m_microphoneWarning;
    std::optional<AudioDevice> m_microphone;
    bool m_microphoneLost = false;   // its capture stopped, and no other device took over
    std::optional<quint64> m_startHostTime;
    // The tap before the recorders: the system recorder borrows its stream and goes first.
    std::unique_ptr<SystemAudioTap> m_tap;
    std::unique_ptr<DeviceTrackRecorder> m_systemRecorder;
    std::unique_ptr<DeviceTrackRecorder> m_microphoneRecorder;
};

} // namespace pm
