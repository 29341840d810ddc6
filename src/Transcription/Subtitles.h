#pragma once
// Turns a timed transcript into SubRip or WebVTT subtitles: gives every timed line an
// end, cuts long lines into sentence-sized cues, writes the cues in the order of their
// times and breaks each cue into two lines. Stateless; any thread.

#include "Transcription/SubtitleFormat.h"
#include "Transcription/Transcript.h"

#include <optional>

namespace pm {

namespace Subtitles {

struct Cue {
    double start = 0;
    double end = 0;
    std::optional<QString> speaker;
    QString text;  // words separated by single spaces

    bool operator==(const Cue&) const = default;
};

// None when no line of the transcript has a timestamp.
std::optional<QString> render(const Transcript& transcript, SubtitleFormat format, bool speakerNames);
// In the order of their starts, each ending after it starts; none as for render.
std::optional<QList<Cue>> cues(const Transcript& transcript);
QList<Cue> split(const Cue& cue);
QList<QString> lines(const QString& text);
QString timestamp(double seconds, SubtitleFormat format);

} // namespace Subtitles

} // namespace pm
