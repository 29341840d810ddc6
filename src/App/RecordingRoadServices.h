#pragma once
// What the recording road and its parts use from outside, which the checks replace: the audio
// hardware, the clock, the sessions folder, the microphone's permission, the session's start
// and switch, the exporter, the countdowns, the notices, the log, the file manager and the
// Trash; and the road's two ways to tell: the activity log and the recordings' notice.
// Main thread, but for requestMicrophone, makeWorkingFolder, trash and renameFiles, which run on
// a worker.

#include "Core/ActivityEntry.h"
#include "Foundation/Countdowns.h"
#include "Library/RecordingFiles.h"
#include "Recording/RecordingExporter.h"
#include "Recording/RecordingSession.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace pm {

class AudioHardware;
class Clock;
class NotificationCenter;

struct RecordingRoadServices {
    // RecordingExporter::exportRecording, or what the checks put in its place.
    using Export = RecordingExporter::Export;

    // RecordingSession::start, or what the checks put in its place.
    using StartSession = std::function<void(RecordingSession& session, const std::optional<AudioDevice>& microphone,
                                            const SystemAudioTap::Target& systemAudio)>;

    // RecordingSession::makeWorkingFolder, or what the checks put in its place; runs on the
    // start's worker.
    using MakeWorkingFolder =
        std::function<RecordingSession::WorkingFolder(const QString& parentDirectory, const QDateTime& startDate)>;

    // Moves a saved recording's files to their new names and retitles its transcript
    // (RecordingFiles::rename), or what the checks put in its place; runs on a worker.
    using RenameFiles = std::function<void(const RecordingLibrary::Item& item, const RecordingFiles::Renaming& plan)>;

    // RecordingSession::switchMicrophone, or what the checks put in its place.
    using SwitchMicrophone = std::function<void(RecordingSession& session, const AudioDevice& device)>;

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
    RecordingFiles::TrashFunction trash;          // empty: the freedesktop Trash; runs on a worker
    RenameFiles renameFiles;                      // empty: RecordingFiles::rename
    // True while no other copy of the program can be recording into the sessions folder:
    // this copy holds the single-instance lock. Empty: never.
    std::function<bool()> ownsSessions;
    // A saved recording was renamed: the moves, its former path and the renamed recording.
    std::function<void(const QList<RecordingFiles::Move>& moves, const QString& from,
                       const RecordingLibrary::Item& item)>
        recordingRenamed;

    // The shared audio hardware, the sessions folder, PipeWire's answer, the exporter, the
    // activity log, the file manager over D-Bus, the user's Trash and the process's
    // single-instance lock. Main thread: the microphone's worker takes the graph found there.
    static RecordingRoadServices standard();

    // These services with what was not given filled in: the session's own start, folder and
    // switch, the exporter, timers living as long as `owner`, and the freedesktop Trash.
    RecordingRoadServices completed(QObject* owner) const;

    // The hardware and the clock given, else the shared hardware and the system clock.
    AudioHardware& hardwareInUse() const;
    const Clock& clockInUse() const;
    // The hours, minutes and seconds from `start` until now.
    QString elapsedSince(const QDateTime& start) const;

    // Logs in the recording category.
    void log(ActivityEntry::Level level, const QString& message,
             const std::optional<QString>& details = std::nullopt) const;
    // Tells the windows that the recordings folder changed.
    void postRecordingsDidChange() const;
};

} // namespace pm
