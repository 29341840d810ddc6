#pragma once
// What a sheet over a transcript's speakers loads, in two stages: the text read (a failure told
// in one of two sentences) and parsed; then, with the audio's length that the sheet reads for
// the parsed transcript, the speaker lines and the rows of the speakers, the first of them with
// their samples. A cancel between the stages ends the load with what it has. A plain value,
// loaded on any thread.

#include "Transcription/SpeakerLines.h"
#include "Transcription/Transcript.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class TranscriptLoad {
    Q_DECLARE_TR_FUNCTIONS(TranscriptLoad)

public:
    // Reads the transcript's text, throwing FileError.
    using ReadText = std::function<QString(const QString& path)>;
    // The audio's length in seconds that the speaker lines are measured against; none: unknown.
    using ReadDuration = std::function<std::optional<double>(const Transcript& transcript)>;

    std::optional<QString> loadError;
    std::optional<Transcript> transcript;
    std::optional<double> audioDuration;
    SpeakerLines lines;
    qsizetype sampled = 0;  // the first speakers, which come with their samples

    // With the samples of the first `sampled` speakers.
    static TranscriptLoad load(const QString& transcriptURL, const ReadText& read, const ReadDuration& readDuration,
                               qsizetype sampled);

    // A row for each speaker in order: its label, its stats and, for the first ones, what
    // `samples(lines, speaker)` gives (an empty one for the rest).
    template <typename Speaker, typename Samples>
    QList<Speaker> speakers(const Samples& samples) const
    {
        using Sampled = decltype(samples(lines, qsizetype()));
        QList<Speaker> rows;
        rows.reserve(lines.count());
        for (qsizetype speaker = 0; speaker < lines.count(); ++speaker)
            rows.append({lines.labels().at(speaker), lines.stats(speaker),
                         speaker < sampled ? samples(lines, speaker) : Sampled()});
        return rows;
    }
};

} // namespace pm
