/*
 * Renders, tags and moves the files of a finished recording. Each file is written in the working
 * folder first and moved to the recordings folder under a free name once it is complete. The mix
 * comes before the separate tracks, so an AppError while keeping those can't cost the user the
 * recording and turns into a warning. The working folder is deleted at the very end; an earlier
 * exception or a failed track leaves it in place.
 */
#include "Recording/RecordingExporter.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Recording/RecordingName.h"
#include "Recording/RecordingTags.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <span>

namespace pm {

namespace {

constexpr double kSampleRate = 48000;
constexpr quint32 kMixChannels = 2;
constexpr char kMixFile[] = "mix.m4a";
constexpr char kExtension[] = ".m4a";

quint32 channelsOf(RecordedTrack::Kind kind)
{
    return kind == RecordedTrack::Kind::microphone ? 1 : 2;
}

// The pointer leads into the list and lasts as long as the list is left unchanged; null when no
// track has the kind.
const RecordedTrack* firstOf(const QList<RecordedTrack>& tracks, RecordedTrack::Kind kind)
{
    const auto found = std::find_if(tracks.begin(), tracks.end(), [&](const RecordedTrack& track) { return track.kind == kind; });
    return found == tracks.end() ? nullptr : &*found;
}

std::optional<MicrophoneActivity> detectActivity(const QList<RecordedTrack>& usable)
{
    const RecordedTrack* microphone = firstOf(usable, RecordedTrack::Kind::microphone);
    if (!microphone)
        return std::nullopt;
    std::optional<std::span<const float>> system;
    if (const RecordedTrack* track = firstOf(usable, RecordedTrack::Kind::systemAudio))
        system = track->summary.levels;
    // The microphone's frame length stands for both series, since detect() pairs them index by
    // index; the two must use the same frame length.
    return MicrophoneActivity::detect(microphone->summary.levels, system, microphone->summary.levelFrame);
}

QStringList lostPartWarnings(const QList<RecordedTrack>& tracks)
{
    QStringList warnings;
    for (const RecordedTrack& track : tracks) {
        const QString& error = track.summary.firstError;
        if (error.isEmpty())
            continue;
        if (track.kind == RecordedTrack::Kind::microphone) {
            //: %1 = the error
            warnings.append(QCoreApplication::translate("RecordingExporter", "Part of the microphone track couldn't be written: %1").arg(error));
        } else {
            //: %1 = the error
            warnings.append(QCoreApplication::translate("RecordingExporter", "Part of the system audio track couldn't be written: %1").arg(error));
        }
    }
    return warnings;
}

// An untagged file is still the recording.
void tag(const RecordingIdentity& identity, const QString& recordingName, const QString& path,
         const std::optional<MicrophoneActivity>& activity, const QList<CalendarEvent::Attendee>& attendees)
{
    try {
        RecordingTags::write(identity, recordingName, path, activity, attendees);
    } catch (const AppError&) {
    }
}

} // namespace

RecordingExporter::Output RecordingExporter::exportRecording(const QList<RecordedTrack>& tracks,
                                                             const QString& workingDirectory, const QString& folder,
                                                             const QString& baseName, bool keepSeparateTracks,
                                                             const std::optional<RecordingIdentity>& identity,
                                                             const QList<CalendarEvent::Attendee>& attendees,
                                                             const Render& render)
{
    QList<RecordedTrack> usable;
    QStringList inputs;
    for (const RecordedTrack& track : tracks) {
        if (track.summary.frameCount > 0) {
            usable.append(track);
            inputs.append(track.summary.url);
        }
    }
    // Checked before the folder is made, so a session without audio leaves nothing behind.
    if (usable.isEmpty())
        throw AudioMixer::MixError::noAudio();
    Files::makeFolder(folder);
    Output output;
    output.activity = detectActivity(usable);
    // Looks at all tracks, not just the usable ones: a track that failed before its first frame
    // has an error worth telling.
    output.warnings = lostPartWarnings(tracks);
    const QString mix = QDir(workingDirectory).filePath(QLatin1String(kMixFile));
    render(inputs, mix, kMixChannels, kSampleRate);
    // Tagging comes before the move, so the recording doesn't show up in the folder while its tags
    // are still being written.
    if (identity)
        tag(*identity, baseName, mix, output.activity, attendees);
    output.mixURL = moveToUniqueURL(mix, folder, baseName);
    if (keepSeparateTracks) {
        try {
            // trackURLs is filled in place, so tracks moved before a failure are still reported.
            keepTracks(usable, workingDirectory, folder, baseName, identity, render, output.trackURLs);
        } catch (const AppError& error) {
            // The recording is saved already; what is left of the tracks stays in the working folder.
            //: %1 = the error
            output.warnings.append(QCoreApplication::translate("RecordingExporter", "The separate tracks couldn't be kept: %1")
                                       .arg(error.localizedDescription()));
            return output;
        }
    }
    // The early return above keeps this from deleting tracks that haven't been moved out.
    Files::removeTree(workingDirectory);
    return output;
}

void RecordingExporter::keepTracks(const QList<RecordedTrack>& tracks, const QString& workingDirectory,
                                   const QString& folder, const QString& baseName,
                                   const std::optional<RecordingIdentity>& identity, const Render& render,
                                   QStringList& trackURLs)
{
    for (const RecordedTrack& track : tracks) {
        // Each render is moved away before the next one starts, so the same working name can be
        // used again for a second track of a kind.
        const QString file = QDir(workingDirectory).filePath(rawValue(track.kind) + QLatin1String(kExtension));
        render({track.summary.url}, file, channelsOf(track.kind), kSampleRate);
        // The track shares the recording's id; activity and attendees go to the mix alone.
        if (identity)
            tag({identity->id, RecordingIdentity::Role::trackOf(track.kind)}, baseName, file, std::nullopt, {});
        // The name builds on the base name asked for, not on the one the mix ended up with: when
        // "Standup" is taken, the mix may be "Standup 2" and its track "Standup - Microphone".
        trackURLs.append(moveToUniqueURL(file, folder, baseName + QStringLiteral(" - ") + RecordingName::trackWord(track.kind)));
    }
}

QString RecordingExporter::moveToUniqueURL(const QString& source, const QString& folder, const QString& baseName)
{
    const QDir target(folder);
    QString candidate = target.filePath(baseName + QLatin1String(kExtension));
    for (int counter = 2;; ++counter) {
        try {
            Files::move(source, candidate);
            return candidate;
        } catch (const FileError& error) {
            // The move never replaces: a name taken, even a moment ago, means the next one.
            if (error.code() != EEXIST)
                throw;
        }
        candidate = target.filePath(baseName + QLatin1Char(' ') + QString::number(counter) + QLatin1String(kExtension));
    }
}

} // namespace pm
