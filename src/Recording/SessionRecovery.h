#pragma once
// Saves what a recording session left in its working folder when the program ended without
// saving it (a crash, a power loss): reads the tracks back, names the recording after the
// session's start and the title it kept, and exports it as a stopped recording is exported.
// Nothing of a session is removed unless it was saved. Stateless; save() blocks, on a
// worker's thread.

#include "Recording/RecordedTrack.h"
#include "Recording/RecordingExporter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

class SessionRecovery {
public:
    struct Outcome {
        enum class Kind {
            saved,          // exported into the recordings folder
            kept,           // couldn't be exported; the folder stays as it was
            empty,          // no audio was recorded; left alone
            alreadySaved,   // its recording is in the recordings folder; left alone
        };

        Kind kind = Kind::empty;
        QString workingDirectory;
        QDateTime until;                                  // the end of what was recorded
        QList<RecordedTrack> tracks;                      // the tracks read back, with audio
        std::optional<RecordingExporter::Output> output;  // saved
        QString error;                                    // kept: why
    };

    // The working folders in the sessions folder, oldest first; none when it can't be listed.
    static QStringList workingFolders(const QString& sessionsDirectory);

    // Saves the working folder's recording into the recordings folder (`folder`) through the
    // export, with the session's identity and attendees when it kept them; a session that
    // kept no record is named after its folder and `label`, with a new id.
    static Outcome save(const QString& workingDirectory, const QString& folder, bool keepSeparateTracks,
                        const QString& label, const RecordingExporter::Export& exportRecording);

private:
    static bool isSaved(const QUuid& id, const QString& folder, const QString& baseName);
};

} // namespace pm
