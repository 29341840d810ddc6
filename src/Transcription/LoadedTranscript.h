#pragma once
// A transcript as a sheet over its speakers holds it once loaded: what the load found and a row
// for each speaker, whose samples from `pendingFrom` on are still to be worked out. A plain
// value, made on any thread; the sheet's model holds it on the main thread.

#include "Transcription/SpeakerLines.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptLoad.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm {

template <typename Speaker>
struct LoadedTranscript {
    std::optional<QString> loadError;
    std::optional<Transcript> transcript;
    // The audio's length in seconds; none: unknown.
    std::optional<double> audioDuration;
    SpeakerLines lines;
    QList<Speaker> speakers;
    // The speakers from here on have their samples only once worked out.
    qsizetype pendingFrom = 0;

    // The load's outcome with a row for each speaker, the first ones with what
    // `samples(lines, speaker)` gives.
    template <typename Samples>
    static LoadedTranscript of(TranscriptLoad load, const Samples& samples)
    {
        LoadedTranscript loaded;
        loaded.speakers = load.speakers<Speaker>(samples);
        loaded.loadError = std::move(load.loadError);
        loaded.transcript = std::move(load.transcript);
        loaded.audioDuration = load.audioDuration;
        loaded.lines = std::move(load.lines);
        loaded.pendingFrom = load.sampled;
        return loaded;
    }
};

} // namespace pm
