/*
 * Makes the file pair by deriving the transcript's path from the audio's path, so the two belong
 * together; the folder must exist already.
 */
#include "SelfTests/Analysis/ChatRecording.h"

#include "Platform/TextFiles.h"
#include "Transcription/Transcript.h"

namespace pm {

QString ChatRecording::write(const QString& folder, const QString& fileName, const QString& transcriptText)
{
    const QString audio = folder + QLatin1Char('/') + fileName;
    TextFiles::writeBytesAtomically(audio, {});
    TextFiles::writeAtomically(Transcript::textURL(audio), transcriptText);
    return audio;
}

} // namespace pm
