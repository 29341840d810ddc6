/*
 * Estimates line lengths from timestamps and text, then chooses lines to represent each speaker.
 * samples() and stats() both build a SpeakerLines, which calls back into durations() for the
 * lengths, so a change there alters the talk times as well as the samples offered. spokenLength()
 * is the measure beneath these estimates, and pick() makes the choice for one speaker at a time.
 * The other functions turn results into display text or a range to play.
 */
#include "Transcription/SpeakerSamples.h"

#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"
#include "Transcription/SpeakerLines.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pm::SpeakerSamples {

namespace {

// 150 characters read aloud take about 10 s.
constexpr double kUnitsPerSecondUntimed = 15;
// The longest a line is taken to last: 0.125 s a unit, at least 1 s. A short "OK." before a long
// silence lasts 1 s, not until the next line.
constexpr double kSecondsPerUnit = 0.125;
constexpr double kShortestLine = 1;
// Lines worth playing first: long enough to hear the voice, short enough to stay one voice.
constexpr double kShortestPreferred = 3;
constexpr double kLongestPreferred = 10;
// What is played of a sample: a little lead-in, between 1 and 8 s.
constexpr double kLeadIn = 0.2;
constexpr double kShortestPlayback = 1;
constexpr double kLongestPlayback = 8;

bool isWideScalar(char32_t c)
{
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

// A sample's place in time: its start, else its line's index taken as seconds.
double place(const SpeakerSample& sample)
{
    return sample.start ? *sample.start : double(sample.segmentIndex);
}

// Three units give 0.375 s and are raised to 1 s; eighty units give 10 s.
double cap(const QString& text)
{
    return std::max(kShortestLine, kSecondsPerUnit * spokenLength(text));
}

// Farthest-point choice over time: the earliest first, then each time the candidate farthest
// from every place taken, the earliest on a tie. Returned in time order.
QList<SpeakerSample> spread(QList<SpeakerSample> candidates, int count, const QList<SpeakerSample>& awayFrom)
{
    // Time order puts the earliest at index 0, and the strict comparison below then lets the
    // earlier candidate win a tie.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SpeakerSample& a, const SpeakerSample& b) { return place(a) < place(b); });
    QList<double> taken;
    for (const SpeakerSample& sample : awayFrom)
        taken.append(place(sample));
    QList<SpeakerSample> chosen;
    while (chosen.size() < count && !candidates.isEmpty()) {
        qsizetype best = 0;
        // With starts at 0, 10, 50 and 100 and a count of three, 0 goes first and 100 is farthest
        // from it. Then 50 beats 10, because its nearest taken place is 50 s away rather than 10.
        if (!taken.isEmpty()) {
            double farthest = -std::numeric_limits<double>::infinity();
            for (qsizetype i = 0; i < candidates.size(); ++i) {
                double nearest = std::numeric_limits<double>::infinity();
                for (const double t : taken)
                    nearest = std::min(nearest, std::abs(place(candidates[i]) - t));
                if (nearest > farthest) {
                    farthest = nearest;
                    best = i;
                }
            }
        }
        taken.append(place(candidates[best]));
        chosen.append(candidates.takeAt(best));
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const SpeakerSample& a, const SpeakerSample& b) { return place(a) < place(b); });
    return chosen;
}

bool endsBadly(QChar c)
{
    // The search length of 6 leaves out the closing zero.
    static constexpr char16_t kMarks[] = u",;:-\u2013\u2014";
    return Trimming::isWhiteSpace(c) || std::char_traits<char16_t>::find(kMarks, 6, c.unicode()) != nullptr;
}

} // namespace

double spokenLength(QStringView text)
{
    double length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair counts once; an unpaired half is weighed as a character of its own.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        length += isWideScalar(c) ? 3 : 1;
    }
    return length;
}

QList<std::optional<double>> durations(const Transcript& transcript, std::optional<double> audioDuration)
{
    const QList<Transcript::Segment>& segments = transcript.segments;
    QList<std::optional<double>> result(segments.size());
    // A single start makes the whole transcript timed, and lines without one then get no duration.
    const bool timed = std::any_of(segments.cbegin(), segments.cend(),
                                   [](const Transcript::Segment& segment) { return segment.start.has_value(); });
    if (!timed) {
        for (qsizetype i = 0; i < segments.size(); ++i)
            result[i] = spokenLength(segments[i].text) / kUnitsPerSecondUntimed;
        return result;
    }
    std::optional<double> nextStart = audioDuration;
    // Walked backwards so that the next timed line's start is at hand; lines without a start are
    // passed over and don't end the gap. A line of 40 units at 10 s, followed by one at 40 s, has
    // a gap of 30 s and is capped at 5.
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        const Transcript::Segment& segment = segments[i];
        if (!segment.start)
            continue;
        double gap = 0;
        // Reached by the last timed line when the audio's length is unknown.
        if (!nextStart) {
            gap = spokenLength(segment.text) / kUnitsPerSecondUntimed;
        } else {
            const double difference = *nextStart - *segment.start;
            gap = difference >= 0 ? difference : 0;  // out of order, or no number
        }
        result[i] = std::min(gap, cap(segment.text));
        nextStart = segment.start;
    }
    return result;
}

QList<SpeakerSample> pick(const QList<SpeakerSample>& candidates, int count)
{
    // A duration that is not a number fails the comparisons and lands in no group.
    QList<SpeakerSample> preferred, longer, shorter;
    for (const SpeakerSample& candidate : candidates) {
        if (candidate.duration >= kShortestPreferred && candidate.duration <= kLongestPreferred)
            preferred.append(candidate);
        else if (candidate.duration > kLongestPreferred)
            longer.append(candidate);
        else if (candidate.duration < kShortestPreferred)
            shorter.append(candidate);
    }
    std::stable_sort(shorter.begin(), shorter.end(), [](const SpeakerSample& a, const SpeakerSample& b) {
        if (a.duration != b.duration)
            return a.duration > b.duration;
        return place(a) < place(b);
    });
    QList<SpeakerSample> result = spread(preferred, count, {});
    // Lines already chosen push the longer ones away: with one at 100 s, a longer line at 10 s
    // goes before one at 90 s. When no room is left, the count is 0 and nothing is added.
    result += spread(longer, count - int(result.size()), result);
    // Short lines fill what room is left without being spread, so the result runs group by group,
    // not in time order overall.
    for (qsizetype i = 0; i < shorter.size() && result.size() < count; ++i)
        result.append(shorter[i]);
    return result;
}

QMap<QString, QList<SpeakerSample>> samples(const Transcript& transcript, std::optional<double> audioDuration)
{
    const SpeakerLines lines(transcript, audioDuration);
    QMap<QString, QList<SpeakerSample>> result;
    for (qsizetype speaker = 0; speaker < lines.count(); ++speaker) {
        QList<SpeakerSample> own = lines.samples(speaker);
        if (!own.isEmpty())
            result.insert(lines.labels().at(speaker), std::move(own));
    }
    return result;
}

// Unlike in samples(), a speaker without a usable line still has an entry.
QMap<QString, SpeakerStats> stats(const Transcript& transcript, std::optional<double> audioDuration)
{
    const SpeakerLines lines(transcript, audioDuration);
    QMap<QString, SpeakerStats> result;
    for (qsizetype speaker = 0; speaker < lines.count(); ++speaker)
        result.insert(lines.labels().at(speaker), lines.stats(speaker));
    return result;
}

QString formatTalkTime(double seconds)
{
    // llround() has no defined result for infinities or values too big for its type, hence the
    // replacement and the clamp.
    const double finite = std::isfinite(seconds) ? seconds : 0;
    const long long whole = std::llround(std::clamp(finite, -1e15, 1e15));
    // 59.6 s rounds to 60 and moves on to "1 min", while 0.2 s shows as "1 s".
    if (whole <= 59) {
        //: %1 = seconds
        return QCoreApplication::translate("SpeakerSamples", "%1 s").arg(std::max(1LL, whole));
    }
    // Rounded before the split into hours, so 3570 s becomes 60 minutes and reads "1 h 00 min",
    // not "60 min".
    const long long minutes = std::llround(std::clamp(finite, -1e15, 1e15) / 60);
    if (minutes <= 59) {
        //: %1 = minutes
        return QCoreApplication::translate("SpeakerSamples", "%1 min").arg(minutes);
    }
    //: %1 = hours, %2 = the minutes, two digits
    return QCoreApplication::translate("SpeakerSamples", "%1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString excerpt(QStringView text, qsizetype limit)
{
    const QString trimmed = Trimming::trimmed(text, Trimming::isWhiteSpace);
    if (Graphemes::count(trimmed) <= limit)
        return trimmed;
    const QStringView first = Graphemes::prefix(trimmed, limit);
    const QList<qsizetype> boundaries = Graphemes::boundaries(first);
    QStringView cut = first;
    // Looks backwards for a space to cut at. With a limit of 30 it is used from character 20 on;
    // an earlier one ends the search, since those before it would lose even more.
    for (qsizetype character = boundaries.size() - 2; character >= 0; --character) {
        if (!Trimming::isWhiteSpace(first[boundaries[character]]))
            continue;
        // Cut a word in the middle rather than lose more than a third of the room.
        if (character >= 2 * limit / 3)
            cut = first.first(boundaries[character]);
        break;
    }
    // Removes spaces, commas, colons and dashes left at the cut, so that the ellipsis doesn't
    // follow them.
    while (!cut.isEmpty() && endsBadly(cut.back()))
        cut.chop(1);
    return cut.toString() + QChar(0x2026);
}

std::optional<PlaybackWindow> playbackWindow(const SpeakerSample& sample)
{
    if (!sample.start)
        return std::nullopt;
    // A start of 0.1 s gives 0, not a negative time. The length counts from the lead-in: a 5 s
    // line at 12 s plays from 11.8 s for 5 s.
    return PlaybackWindow{std::max(0.0, *sample.start - kLeadIn),
                          std::min(kLongestPlayback, std::max(kShortestPlayback, sample.duration))};
}

} // namespace pm::SpeakerSamples
