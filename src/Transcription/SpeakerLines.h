#pragma once
// A transcript's speakers in order of first appearance, each with its talk statistics and the
// places of its lines, found in one pass over the lines: the samples of any one speaker are
// then picked from that speaker's lines alone, so that a sheet naming a hundred thousand
// speakers can show the first of them before the rest are worked out. Holds a shared copy of
// the transcript; a plain value, read from any thread.

#include "Transcription/SpeakerSample.h"
#include "Transcription/SpeakerStats.h"
#include "Transcription/Transcript.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

class SpeakerLines {
public:
    SpeakerLines() = default;
    SpeakerLines(const Transcript& transcript, std::optional<double> audioDuration);

    // Each label once, in order of first appearance.
    const QList<QString>& labels() const { return m_labels; }
    qsizetype count() const { return m_labels.size(); }
    // The label's place among the labels; -1 for none of them.
    qsizetype place(const QString& label) const { return m_places.value(label) - 1; }
    // By place among the labels.
    const SpeakerStats& stats(qsizetype speaker) const { return m_stats[speaker]; }
    // Up to three samples of the speaker at that place; none without a usable line.
    QList<SpeakerSample> samples(qsizetype speaker) const;

private:
    Transcript m_transcript;
    std::optional<double> m_audioDuration;
    QList<std::optional<double>> m_durations;  // by line
    QList<QString> m_labels;
    QHash<QString, qsizetype> m_places;  // label → place + 1
    QList<SpeakerStats> m_stats;
    // The places of speaker s's lines are m_lines[m_firstLine[s]] up to m_lines[m_firstLine[s + 1]].
    QList<qsizetype> m_firstLine;
    QList<qsizetype> m_lines;
};

} // namespace pm
