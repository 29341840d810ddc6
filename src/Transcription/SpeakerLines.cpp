/*
 * Groups a transcript's lines by speaker so that one speaker's lines can be read without searching
 * the rest. The constructor numbers the speakers, adds up turns and talk time, then lays the line
 * indexes into one flat list, speaker after speaker. samples() walks a single speaker's stretch of
 * that list, filters it and leaves the choice to SpeakerSamples::pick().
 */
#include "Transcription/SpeakerLines.h"

#include "Foundation/Trimming.h"
#include "Transcription/SpeakerSamples.h"

namespace pm {

SpeakerLines::SpeakerLines(const Transcript& transcript, std::optional<double> audioDuration)
    : m_transcript(transcript)
    , m_audioDuration(audioDuration)
    , m_durations(SpeakerSamples::durations(transcript, audioDuration))
{
    const QList<Transcript::Segment>& segments = m_transcript.segments;
    // Places, not labels, from here on: a hundred thousand labels in a map take seconds.
    QList<qsizetype> speakerOf(segments.size(), -1);
    qsizetype previous = -1;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const std::optional<QString>& label = segments.at(i).speaker;
        if (!label)
            continue;
        // One look-up a line: a label seen for the first time finds 0.
        qsizetype& placePlusOne = m_places[*label];
        // Zero can mean "new" because stored places begin at 1.
        if (placePlusOne == 0) {
            m_labels.append(*label);
            m_stats.append(SpeakerStats());
            placePlusOne = m_labels.size();
        }
        const qsizetype place = placePlusOne - 1;
        SpeakerStats& stats = m_stats[place];
        // A line without a speaker doesn't end a turn.
        if (place != previous)
            ++stats.turns;
        stats.talkTime += m_durations.at(i).value_or(0);
        previous = place;
        speakerOf[i] = place;
    }
    double total = 0;
    for (const SpeakerStats& stats : std::as_const(m_stats))
        total += stats.talkTime;
    // Without any talk time the shares keep their initial value, which avoids dividing by zero.
    if (total > 0) {
        for (SpeakerStats& stats : m_stats)
            stats.share = stats.talkTime / total;
    }
    // A counting sort: counts go one slot to the right, so the running sum turns them into start
    // offsets. Lines by A, B, A give 0, 2, 1, then 0, 2, 3, and m_lines becomes 0, 2, 1.
    m_firstLine = QList<qsizetype>(m_labels.size() + 1, 0);
    for (const qsizetype speaker : std::as_const(speakerOf)) {
        if (speaker >= 0)
            ++m_firstLine[speaker + 1];
    }
    for (qsizetype speaker = 0; speaker < m_labels.size(); ++speaker)
        m_firstLine[speaker + 1] += m_firstLine[speaker];
    m_lines = QList<qsizetype>(m_firstLine.last());
    // A separate set of write positions, because m_firstLine must keep the starts for samples().
    QList<qsizetype> next = m_firstLine;
    for (qsizetype i = 0; i < speakerOf.size(); ++i) {
        if (speakerOf.at(i) >= 0)
            m_lines[next[speakerOf.at(i)]++] = i;
    }
}

QList<SpeakerSample> SpeakerLines::samples(qsizetype speaker) const
{
    QList<SpeakerSample> candidates;
    candidates.reserve(m_firstLine.at(speaker + 1) - m_firstLine.at(speaker));
    for (qsizetype k = m_firstLine.at(speaker); k < m_firstLine.at(speaker + 1); ++k) {
        const qsizetype i = m_lines.at(k);
        const Transcript::Segment& segment = m_transcript.segments.at(i);
        const std::optional<double>& length = m_durations.at(i);
        if (!length || Trimming::trimmedOfSpacesAndTabs(segment.text).isEmpty())
            continue;
        // A line that starts at or past the end of the audio has nothing to play.
        if (segment.start && m_audioDuration && *segment.start >= *m_audioDuration)
            continue;
        candidates.append({i, segment.start, *length, segment.text});
    }
    return SpeakerSamples::pick(candidates, SpeakerSamples::kSamplesPerSpeaker);
}

} // namespace pm
