/*
 * Finds the working folders that sessions left behind and exports the audio in them. save() first
 * settles the session's id, start and label, then looks for a recording that already carries that
 * id, and only then reads the tracks and calls the given export function. Each early return leaves
 * the outcome's kind telling how far it got. The base name made from the record serves both the
 * search and the export, so the two have to go on using the same one.
 */
#include "Recording/SessionRecovery.h"

#include "Core/RecordingBaseName.h"
#include "Foundation/AppError.h"
#include "Recording/RecordingIdentity.h"
#include "Recording/RecordingSession.h"
#include "Recording/SessionRecord.h"
#include "Recording/TrackFileSummary.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace pm {

namespace {

using OutcomeKind = SessionRecovery::Outcome::Kind;

constexpr char kRecordingExtension[] = ".m4a";

// What the session kept, else what its folder says: the start in its name ("20250314-093005",
// perhaps with "-2"), the given label and a new id.
SessionRecord recordOf(const QString& workingDirectory, const QString& label)
{
    if (std::optional<SessionRecord> kept = SessionRecord::read(workingDirectory))
        return *kept;
    const QFileInfo folder(workingDirectory);
    // The first 15 characters drop a suffix: "20250314-093005-2" is read as 2025-03-14 09:30:05
    // local time, then converted to UTC below. A name that doesn't parse falls back to the
    // folder's modification time.
    QDateTime start = QLocale::c().toDateTime(folder.fileName().left(15), QStringLiteral("yyyyMMdd-HHmmss"));
    if (!start.isValid())
        start = folder.lastModified();
    // The id is new on each call, so a folder without a record never counts as already saved.
    return {QUuid::createUuid(), start.toUTC(), label, std::nullopt, {}};
}

// Both fields can be filled at once: one track may read while the other fails.
struct Reading {
    QList<RecordedTrack> tracks;
    QString error;   // a track with bytes that don't read
};

// The tracks with audio, the system audio's first as a stopped session gives them.
Reading readTracks(const QString& workingDirectory)
{
    const std::pair<RecordedTrack::Kind, const char*> files[] = {
        {RecordedTrack::Kind::systemAudio, RecordingSession::kSystemTrack},
        {RecordedTrack::Kind::microphone, RecordingSession::kMicrophoneTrack},
    };
    Reading reading;
    for (const auto& [kind, name] : files) {
        const QFileInfo file(QDir(workingDirectory).filePath(QLatin1String(name)));
        // A missing or zero-byte file is no track rather than an error, so a session with a single
        // source can still be saved.
        if (!file.exists() || file.size() == 0)
            continue;
        try {
            const TrackSummary summary = TrackFileSummary::read(file.filePath());
            if (summary.frameCount > 0)
                reading.tracks.append({kind, summary});
        } catch (const AppError& error) {
            // Keeps the first error, and the loop goes on to the other track.
            if (reading.error.isEmpty())
                reading.error = error.localizedDescription();
        }
    }
    return reading;
}

// The longest track decides: 480000 and 432000 frames at 48000 Hz last 10 s and 9 s, so the end is
// the start plus 10000 ms. Without tracks the end is the start.
QDateTime endOf(const QDateTime& start, const QList<RecordedTrack>& tracks)
{
    double seconds = 0;
    for (const RecordedTrack& track : tracks)
        seconds = std::max(seconds, double(track.summary.frameCount) / track.summary.sampleRate);
    return start.addMSecs(std::llround(seconds * 1000));
}

} // namespace

QStringList SessionRecovery::workingFolders(const QString& sessionsDirectory)
{
    const QDir sessions(sessionsDirectory);
    QStringList folders;
    // Names that begin with their start time sort by age. Symbolic links are skipped.
    for (const QString& name : sessions.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        folders.append(sessions.filePath(name));
    return folders;
}

SessionRecovery::Outcome SessionRecovery::save(const QString& workingDirectory, const QString& folder,
                                               bool keepSeparateTracks, const QString& label,
                                               const RecordingExporter::Export& exportRecording)
{
    // The kind starts as empty, which is what the return for a session without tracks relies on.
    Outcome outcome;
    outcome.workingDirectory = workingDirectory;
    const SessionRecord record = recordOf(workingDirectory, label);
    const QString baseName = RecordingBaseName::make(record.startDate, record.label);
    // An export that ended after the recording was in place (its separate tracks failed)
    // keeps the working folder for the user: saving it again would only copy the recording.
    if (isSaved(record.id, folder, baseName)) {
        outcome.kind = OutcomeKind::alreadySaved;
        return outcome;
    }
    const Reading reading = readTracks(workingDirectory);
    // Filled before the error check, so a kept outcome still tells which tracks did read and how
    // long they are.
    outcome.tracks = reading.tracks;
    outcome.until = endOf(record.startDate, reading.tracks);
    if (!reading.error.isEmpty()) {
        // The export removes the whole folder, and with it a track that couldn't be read.
        outcome.kind = OutcomeKind::kept;
        outcome.error = reading.error;
        return outcome;
    }
    if (reading.tracks.isEmpty())
        return outcome;
    try {
        // If the export throws, the output stays unset and the kind becomes kept.
        outcome.output = exportRecording(reading.tracks, workingDirectory, folder, baseName, keepSeparateTracks,
                                         RecordingIdentity{record.id, RecordingIdentity::Role::recording()},
                                         record.attendees);
        outcome.kind = OutcomeKind::saved;
    } catch (const std::exception& error) {
        outcome.kind = OutcomeKind::kept;
        outcome.error = AppError::description(error);
    }
    return outcome;
}

// The name only narrows the search, since a prefix match also lets longer names through; the id
// inside the file decides. The role has to match too, so that a file with the same id in another
// role doesn't pass for the recording.
bool SessionRecovery::isSaved(const QUuid& id, const QString& folder, const QString& baseName)
{
    const QDir recordings(folder);
    for (const QString& name : recordings.entryList({QLatin1String("*") + QLatin1String(kRecordingExtension)}, QDir::Files)) {
        if (!name.startsWith(baseName))
            continue;
        const std::optional<RecordingIdentity> identity = RecordingIdentity::read(recordings.filePath(name));
        if (identity && identity->id == id && identity->role == RecordingIdentity::Role::recording())
            return true;
    }
    return false;
}

} // namespace pm
