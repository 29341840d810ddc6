#pragma once
// Works out from a transcript how long each line lasts, how much each speaker talks, and which
// few lines of each speaker are best played or read to recognise the voice; also the texts
// that show talk times and shortened lines. Pure functions of values; any thread.

#include "Transcription/SpeakerSample.h"
#include "Transcription/SpeakerStats.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <optional>

namespace pm::SpeakerSamples {

// How many samples each speaker gets.
inline constexpr int kSamplesPerSpeaker = 3;

// The stretch of the recording played for a sample.
struct PlaybackWindow {
    double start = 0;
    double duration = 0;

    bool operator==(const PlaybackWindow&) const = default;
};

// One optional duration per segment, in segment order (see the rules in the source).
QList<std::optional<double>> durations(const Transcript& transcript, std::optional<double> audioDuration);
// At most `count` of one speaker's candidates: lines of 3 to 10 s first, then longer ones,
// each spread over time, then shorter ones, longest first.
QList<SpeakerSample> pick(const QList<SpeakerSample>& candidates, int count);
// Up to three samples per speaker label; a speaker without a usable line has no entry.
QMap<QString, QList<SpeakerSample>> samples(const Transcript& transcript, std::optional<double> audioDuration);
QMap<QString, SpeakerStats> stats(const Transcript& transcript, std::optional<double> audioDuration);
// "42 s", "6 min", "1 h 05 min".
QString formatTalkTime(double seconds);
// The text trimmed and, when longer than `limit` characters, cut between words with "…".
QString excerpt(QStringView text, qsizetype limit);
// From just before the sample's start, between 1 and 8 s long; none without a start.
std::optional<PlaybackWindow> playbackWindow(const SpeakerSample& sample);
// The weight of a text when spoken or read: 1 per Unicode scalar, 3 per kana, CJK ideograph
// or Hangul syllable. The one home of this rule; subtitles time their cues by it too.
double spokenLength(QStringView text);

} // namespace pm::SpeakerSamples
