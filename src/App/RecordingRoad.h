#pragma once
// The recording's road through the app model: the start (the microphone and the system audio
// to record, the session), the level meters, the stop and the save into the recording file;
// the microphone that follows the user's choice during the recording, and the word when a
// source stops; and the saved recording in the recorder (automatic hiding, renaming,
// discarding, a call that waited); the recordings an earlier run left unsaved.
// Owns the session in progress, its level timer, the memory of a failed microphone switch and
// of the session's warnings shown, and the workers of the start and the export. Main thread;
// the workers hand their results back through the main queue.

#include "App/AppModel.h"
#include "Core/ActivityEntry.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/Countdowns.h"
#include "Foundation/TranslationContext.h"
#include "Library/RecordingFiles.h"
#include "Recording/RecordingExporter.h"
#include "Recording/RecordingSession.h"
#include "Recording/SessionRecovery.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class AudioHardware;
class Clock;
class NotificationCenter;

class RecordingRoad : public QObject {
    Q_OBJECT

public:
    // RecordingExporter::exportRecording, or what the checks put in its place.
    using Export = RecordingExporter::Export;

    // RecordingSession::start, or what the checks put in its place.
    using StartSession = std::function<void(RecordingSession& session, const std::optional<AudioDevice>& microphone,
                                            const SystemAudioTap::Target& systemAudio)>;

    // RecordingSession::makeWorkingFolder, or what the checks put in its place; runs on the
    // start's worker.
    using MakeWorkingFolder =
        std::function<RecordingSession::WorkingFolder(const QString& parentDirectory, const QDateTime& startDate)>;

    // RecordingSession::switchMicrophone, or what the checks put in its place.
    using SwitchMicrophone = std::function<void(RecordingSession& session, const AudioDevice& device)>;

    struct Services {
        AudioHardware* hardware = nullptr;            // none: the shared hardware
        const Clock* clock = nullptr;                 // none: the system clock
        std::function<QString()> sessionsDirectory;   // the parent of the working folders
        std::function<bool()> requestMicrophone;      // blocks; runs on a worker
        std::function<bool()> microphoneAuthorized;   // main thread
        MakeWorkingFolder makeWorkingFolder;          // empty: the session's own
        StartSession startSession;                    // empty: the session's own start
        SwitchMicrophone switchMicrophone;            // empty: the session's own switch
        Export exportRecording;                       // empty: the exporter
        Countdowns::Start countdowns;                 // the automatic hiding; empty: timers
        NotificationCenter* notifications = nullptr;  // none: the default centre
        std::function<void(const ActivityEntry& entry)> record;
        // Shows the files selected in the file manager.
        std::function<void(const QStringList& files)> showItems;
        std::function<void(const QString& folder)> openFolder;
        RecordingFiles::TrashFunction trash;          // empty: the freedesktop Trash
        // True while no other copy of the program can be recording into the sessions folder:
        // this copy holds the single-instance lock. Empty: never.
        std::function<bool()> ownsSessions;
        // A saved recording was renamed: the moves, its former path and the renamed recording.
        std::function<void(const QList<RecordingFiles::Move>& moves, const QString& from,
                           const RecordingLibrary::Item& item)>
            recordingRenamed;

        // The shared audio hardware, the sessions folder, PipeWire's answer, the exporter,
        // the activity log, the file manager over D-Bus, the user's Trash and the process's
        // single-instance lock. Main thread: the microphone's worker takes the graph found there.
        static Services standard();
    };

    // The export's outcome: the output, or the description of its error.
    struct SaveResult {
        std::optional<RecordingExporter::Output> output;
        QString error;
    };

    // The model must outlive the road.
    RecordingRoad(AppModel& model, Services services, QObject* parent = nullptr);
    // Takes its operations back from the model when it attached them.
    ~RecordingRoad() override;

    // Makes the model's recorder operations (AppModel::Recorder) this road's, until the road
    // goes away; once, before the model starts.
    void attachToModel();

    RecordingSession* session() const { return m_session.get(); }

    // Starts a recording, named after the call when one is given; returns at once, the start
    // finishes on the main queue. Nothing while a recording starts, runs or saves.
    void startRecording(const std::optional<DetectedMeeting>& meeting);
    // Ends the session and exports its tracks in the background.
    void stopRecording();
    // Feeds the level meters from the session every 0.1 s.
    void startLevelTimer();
    // Detaches the session in progress and resets what belongs to it.
    std::unique_ptr<RecordingSession> endSession();
    // Applies the export's outcome.
    void finishSaving(const SaveResult& result, const QList<RecordedTrack>& tracks, const QString& workingDirectory);

    // Moves the recording's microphone track to the device the setting asks for now; a device
    // that failed or was lost is tried again only when retrying, or once it left the device
    // list and came back.
    void followMicrophoneChoice(bool retryingFailed);

    // Hides the Mini Recorder after the delay unless the shown recording still needs it.
    void scheduleAutoHide(double seconds);
    bool needsAttention(const QString& recording) const;
    void showKeptTracks();
    // A better name for the call being recorded; the user's own title wins.
    void retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees, const QUuid& meetingID);
    std::optional<QString> titleToRename() const;
    std::optional<RecordingFiles::NameProblem> problemRenamingRecording(const QString& title) const;
    // Renames the recording in progress or the saved one. Throws NameProblem or a file error.
    void renameRecording(const QString& title);
    bool canDiscard() const;
    void discardSession();
    void discardSaved(const QString& recording);
    // Starts the call that waited for a save.
    void recordAwaitingCall();
    // Saves, in the background, the recordings an earlier run left in the sessions folder
    // (a crash, a power loss), and tells the user of each. Nothing while another copy may be
    // recording there.
    void saveInterruptedRecordings();
    // The shown result leaves the recorder for a new call.
    void clearResult(const DetectedMeeting& meeting);

private:
    // The road's texts, in the app model's translation context.
    static constexpr TranslationContext translated{"AppModel"};
    struct Start;
    struct Prepared;
    void continueStart(const Start& start, const Prepared& prepared);
    // Shows and logs a warning of the session as soon as it comes: a source that stopped.
    void followSessionWarnings();
    void failStart(const QList<AppWarning>& warnings, const QString& error);
    void recoverIfAsked();
    void finishFailedSave(const QString& error, const QString& workingDirectory);
    void finishSave(const RecordingExporter::Output& output, const QList<RecordedTrack>& tracks);
    void tellInterrupted(const QList<SessionRecovery::Outcome>& outcomes);
    void renameSaved(const QString& recording, const QString& title);
    QString startDetails() const;
    bool isSaved() const;
    bool isRunning(const QString& recording) const;
    void postRecordingsDidChange();
    void log(ActivityEntry::Level level, const QString& message,
             const std::optional<QString>& details = std::nullopt) const;
    QString elapsedSinceStart(const RecordingSession& session) const;

    AppModel& m_model;
    bool m_attached = false;
    Services m_services;
    AudioHardware& m_hardware;
    const Clock& m_clock;
    std::unique_ptr<RecordingSession> m_session;
    std::unique_ptr<QTimer> m_levelTimer;
    std::optional<AppWarning> m_microphoneSwitchWarning;
    std::optional<GraphObjectID> m_unrecordableMicrophoneID;
    // The recordings an earlier run left are looked for once the start in progress has ended.
    bool m_recoverAfterStart = false;
    // The session's warnings as the recorder shows them.
    QStringList m_sessionWarnings;
    BackgroundWork m_work{QStringLiteral("recording start and export")};
};

} // namespace pm
