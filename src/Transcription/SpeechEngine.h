#pragma once
// The interface of a cloud speech engine: its limits, and the transcription of one slice
// file. One engine serves every slice of a transcription, from several worker threads at
// once when its limits allow more than one slice at a time.

#include "Transcription/SliceTranscription.h"
#include "Transcription/SpeechLimits.h"
#include "Transcription/SpeechReport.h"
#include "Transcription/TranscriptionOptions.h"

#include <QString>

namespace pm {

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    // Cheap to read and fixed for the engine's life.
    virtual SpeechLimits limits() const = 0;

    // Blocks the calling worker until the slice at `audio` (encoded in limits().audioFormat,
    // deleted by the caller on return) is transcribed; times are seconds from the slice's
    // audio start. Stops when Cancellation::current() is cancelled and throws
    // CancellationError; other failures are TranscriptionError. Safe to call from several
    // threads at once.
    virtual SliceTranscription transcribe(const QString& audio, const QString& name,
                                          const TranscriptionOptions& options, const SpeechReport& report) = 0;
};

} // namespace pm
