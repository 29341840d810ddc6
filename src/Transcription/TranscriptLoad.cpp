/*
 * Reads a transcript and prepares its speaker lines through the caller's two functions. A
 * FileError ends the load with a message; a cancellation ends it with whatever was filled in so
 * far, so a result without an error may still lack its transcript or lines.
 */
#include "Transcription/TranscriptLoad.h"

#include "Foundation/Cancellation.h"
#include "Platform/FileError.h"

#include <QFileInfo>
#include <algorithm>

namespace pm {

TranscriptLoad TranscriptLoad::load(const QString& transcriptURL, const ReadText& read,
                                    const ReadDuration& readDuration, qsizetype sampled)
{
    TranscriptLoad loaded;
    QString text;
    try {
        text = read(transcriptURL);
    } catch (const FileError& error) {
        const QString name = QFileInfo(transcriptURL).fileName();
        // Looked up only after the failure, to tell a missing file from an unreadable one.
        if (QFileInfo::exists(transcriptURL)) {
            //: %1 = the transcript's file name, %2 = the system's error message
            loaded.loadError = tr("“%1” couldn't be read: %2").arg(name, error.localizedDescription());
        } else {
            //: %1 = the transcript's file name
            loaded.loadError = tr("“%1” wasn't found.").arg(name);
        }
        return loaded;
    }
    if (Cancellation::isCancelled())
        return loaded;
    const Transcript& transcript = loaded.transcript.emplace(Transcript::parse(text));
    text.clear();
    if (Cancellation::isCancelled())
        return loaded;
    loaded.audioDuration = readDuration(transcript);
    if (Cancellation::isCancelled())
        return loaded;
    loaded.lines = SpeakerLines(transcript, loaded.audioDuration);
    // Never more than the lines there are.
    loaded.sampled = std::min(sampled, loaded.lines.count());
    return loaded;
}

} // namespace pm
