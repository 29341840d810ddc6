#pragma once
// Turns a finished recording session's tracks into what the user keeps: one tagged AAC
// recording in the recordings folder and, when asked, one AAC file per track beside it;
// detects on the way when the user spoke. Stateless; exportRecording() blocks and runs on
// a worker thread.

#include "Detection/CalendarEvent.h"
#include "Recording/AudioMixer.h"
#include "Recording/MicrophoneActivity.h"
#include "Recording/RecordedTrack.h"
#include "Recording/RecordingIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pm {

class RecordingExporter {
public:
    struct Output {
        QString mixURL;
        QStringList trackURLs;                        // the kept tracks, in the input's order
        std::optional<MicrophoneActivity> activity;   // absent without a microphone track with audio
        QStringList warnings;                         // what was lost on the way, one sentence each
        bool operator==(const Output&) const = default;
    };

    // exportRecording with the mixer's render, or what the checks put in its place.
    using Export = std::function<Output(const QList<RecordedTrack>& tracks, const QString& workingDirectory,
                                        const QString& folder, const QString& baseName, bool keepSeparateTracks,
                                        const std::optional<RecordingIdentity>& identity,
                                        const QList<CalendarEvent::Attendee>& attendees)>;

    // AudioMixer::render, or what the checks put in its place.
    using Render = std::function<void(const QStringList& inputs, const QString& output, quint32 channels, double sampleRate)>;

    // Mixes the tracks that have frames into the recordings folder under the first free name
    // for `baseName`, tags the files when an identity is given and removes the working folder.
    // Throws AudioMixer::MixError, AudioFileError or FileError; the working folder then stays.
    // A kept track that fails is a warning of the output, and the working folder stays.
    // (`export` itself is a C++ keyword.)
    static Output exportRecording(const QList<RecordedTrack>& tracks, const QString& workingDirectory,
                                  const QString& folder, const QString& baseName, bool keepSeparateTracks,
                                  const std::optional<RecordingIdentity>& identity,
                                  const QList<CalendarEvent::Attendee>& attendees,
                                  const Render& render = &AudioMixer::render);

private:
    // Moves the file to "<folder>/<baseName>.m4a", else "<baseName> 2.m4a" and so on; never
    // replaces a file. Throws FileError.
    static QString moveToUniqueURL(const QString& source, const QString& folder, const QString& baseName);
    static void keepTracks(const QList<RecordedTrack>& tracks, const QString& workingDirectory, const QString& folder,
                           const QString& baseName, const std::optional<RecordingIdentity>& identity,
                           const Render& render, QStringList& trackURLs);
};

} // namespace pm
