/*
 * Builds subtitles in stages: render() asks cues() for the timed pieces, then writes each one as a
 * numbered SubRip block or a WebVTT block. cues() sorts the transcript's lines by time, gives each
 * timed line an end from the line after it or from its word count, and passes it through split(),
 * which cuts at sentence ends. Sorting has to come first, because an end is read from the next
 * line in the list. Lengths are counted in graphemes, so an accented letter or an emoji counts as
 * one.
 */
#include "Transcription/Subtitles.h"

#include "Foundation/Graphemes.h"
#include "Transcription/SentenceMarks.h"
#include "Transcription/SpeakerSamples.h"
#include "Transcription/WordToken.h"

#include <algorithm>
#include <cmath>

namespace pm::Subtitles {

namespace {

constexpr double kSecondsPerUnit = 0.125;
constexpr double kShortestReading = 1;
constexpr double kWordsPerSecond = 2.5;
constexpr double kLongestCue = 7;
constexpr qsizetype kLongestCueText = 84;
constexpr qsizetype kLongestLine = 42;

double endOf(const QList<Transcript::Segment>& segments, qsizetype index, const QString& text, int words)
{
    const double start = *segments[index].start;
    const bool hasNext = index + 1 < segments.size() && segments[index + 1].start && *segments[index + 1].start > start;
    if (hasNext)
        return std::min(*segments[index + 1].start, start + std::max(kShortestReading, kSecondsPerUnit * SpeakerSamples::spokenLength(text)));
    return start + std::max(kShortestReading, words / kWordsPerSecond);
}

QList<QString> sentences(const QString& text)
{
    QList<QString> result;
    QList<QStringView> current;
    for (const QStringView word : WordToken::split(text)) {
        current.append(word);
        if (SentenceMarks::endsSentence(word)) {
            result.append(WordToken::join(current));
            current.clear();
        }
    }
    // Words after the last sentence mark form a final sentence, so no text is lost.
    if (!current.isEmpty())
        result.append(WordToken::join(current));
    return result;
}

// Joins sentences greedily while they fit the budget, counting the joining space. With a budget of
// 84, lengths 40, 43 and 30 give two pieces: 40 + 1 + 43 = 84 fits, and the 30 starts anew. A
// sentence longer than the budget stays whole.
QList<QString> pieces(const QList<QString>& sentences, qsizetype budget)
{
    QList<QString> result;
    qsizetype lastLength = 0;
    for (const QString& sentence : sentences) {
        const qsizetype length = Graphemes::count(sentence);
        if (!result.isEmpty() && budget >= lastLength + 1 + length) {
            result.back() += u' ' + sentence;
            lastLength += 1 + length;
        } else {
            result.append(sentence);
            lastLength = length;
        }
    }
    return result;
}

QString escaped(QString text)
{
    // The ampersand goes first; replaced later, it would turn the new &lt; into &amp;lt;.
    return text.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
}

QString subRipBlock(int number, const QString& timing, const Cue& cue, bool speakerNames)
{
    // The name is added before the line is broken, so here it counts towards the line length.
    const QString text = speakerNames && cue.speaker ? *cue.speaker + QLatin1String(": ") + cue.text : cue.text;
    return QString::number(number) + u'\n' + timing + u'\n' + lines(text).join(u'\n') + QLatin1String("\n\n");
}

QString webVTTBlock(const QString& timing, const Cue& cue, bool speakerNames)
{
    // Broken before escaping, so that an entity counts as the one character shown, and before the
    // voice tag is added, which takes up no room on the line.
    QList<QString> broken = lines(cue.text);
    for (QString& line : broken)
        line = escaped(line);
    if (speakerNames && cue.speaker)
        broken.first().prepend(QLatin1String("<v ") + escaped(*cue.speaker) + u'>');
    return timing + u'\n' + broken.join(u'\n') + QLatin1String("\n\n");
}

// The lines in the order of their times, as a player shows them: a line without a time stays
// behind the timed line before it, and lines of one time keep the order they were written in.
// So a cue ends where the next one in time begins.
QList<Transcript::Segment> inTimeOrder(const QList<Transcript::Segment>& segments)
{
    QList<std::pair<std::optional<double>, qsizetype>> order;
    std::optional<double> time;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (segments[i].start)
            time = segments[i].start;
        order.append({time, i});
    }
    // An absent time sorts before any number, so untimed lines at the very start stay there. Lines
    // timed 5, none and 3 come out as 3, 5, none.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Transcript::Segment> result;
    result.reserve(segments.size());
    for (const auto& entry : order)
        result.append(segments[entry.second]);
    return result;
}

} // namespace

std::optional<QList<Cue>> cues(const Transcript& transcript)
{
    if (std::none_of(transcript.segments.begin(), transcript.segments.end(),
                     [](const Transcript::Segment& s) { return s.start.has_value(); }))
        return std::nullopt;
    const QList<Transcript::Segment> segments = inTimeOrder(transcript.segments);
    QList<Cue> result;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (!segments[i].start)
            continue;
        const QList<QStringView> words = WordToken::split(segments[i].text);
        // A blank line makes no cue, but it stays in segments, so its time can still end the cue
        // before it.
        if (words.isEmpty())
            continue;
        const QString text = WordToken::join(words);
        const Cue cue{*segments[i].start, endOf(segments, i, text, int(words.size())), segments[i].speaker, text};
        result += split(cue);
    }
    // A long line's later pieces may still start after a line of the same time, or after one
    // that follows an untimed line.
    std::stable_sort(result.begin(), result.end(), [](const Cue& a, const Cue& b) { return a.start < b.start; });
    return result;
}

QList<Cue> split(const Cue& cue)
{
    const double duration = cue.end - cue.start;
    const qsizetype length = Graphemes::count(cue.text);
    // The negated test also catches a duration that isn't a number, which would spoil the division
    // below.
    if ((duration <= kLongestCue && length <= kLongestCueText) || !(duration > 0))
        return {cue};
    // The number of graphemes spoken in 7 seconds at this cue's pace, at most 84: 200 over 20 s
    // give 70, while 200 over 10 s give 140, cut to 84.
    const qsizetype budget = std::clamp<qsizetype>(qsizetype(std::floor(double(length) * kLongestCue / duration)), 1, kLongestCueText);
    const QList<QString> parts = pieces(sentences(cue.text), budget);
    if (parts.size() < 2)
        return {cue};
    QList<qsizetype> lengths;
    qsizetype total = 0;
    for (const QString& part : parts) {
        lengths.append(Graphemes::count(part));
        total += lengths.back();
    }
    QList<Cue> result;
    qsizetype before = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Time is shared out by text length: pieces of 60 and 40 in a cue from 0 to 14 s meet at
        // 8.4. A piece's start uses the same sum as the end before it, so the two are equal, with
        // no gap or overlap.
        const double from = cue.start + double(before) * duration / double(total);
        before += lengths[i];
        result.append(Cue{from, cue.start + double(before) * duration / double(total), cue.speaker, parts[i]});
    }
    return result;
}

// Breaks at the space that leaves the longer side shortest, the earlier one on a tie. In 50
// graphemes with spaces at 20 and 30, the longer sides are 29 and 30, so it breaks at 20. There
// are never more than two lines, so a line can still exceed 42.
QList<QString> lines(const QString& text)
{
    const QList<qsizetype> bounds = Graphemes::boundaries(text);
    const qsizetype length = bounds.size() - 1;
    if (length <= kLongestLine)
        return {text};
    qsizetype best = -1;
    qsizetype bestLonger = length + 1;
    for (qsizetype p = 0; p < length; ++p) {
        if (bounds[p + 1] - bounds[p] != 1 || text[bounds[p]] != u' ')
            continue;
        const qsizetype longer = std::max(p, length - p - 1);
        if (longer < bestLonger) {
            bestLonger = longer;
            // p counts graphemes but the text is cut by UTF-16 position, hence the boundary and
            // not p.
            best = bounds[p];
        }
    }
    if (best < 0)
        return {text};
    return {text.first(best), text.sliced(best + 1)};
}

QString timestamp(double seconds, SubtitleFormat format)
{
    // Kept within what the transcript writes, so that no later time overflows to the start;
    // the fraction rounds on its own, as a double holds no milliseconds of a time that late.
    const double time = seconds > 0 ? std::min(seconds, Transcript::latestTime) : 0;
    const double floored = std::floor(time);
    const qint64 rounded = std::llround((time - floored) * 1000);
    // A fraction that rounds up to 1000 ms carries into the seconds: 59.9996 becomes 00:01:00,000
    // and not 00:00:59,1000.
    const qint64 whole = qint64(floored) + rounded / 1000;
    const qint64 milliseconds = rounded % 1000;
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'))
        .arg(QChar(format == SubtitleFormat::srt ? u',' : u'.'))
        .arg(milliseconds, 3, 10, QLatin1Char('0'));
}

std::optional<QString> render(const Transcript& transcript, SubtitleFormat format, bool speakerNames)
{
    const std::optional<QList<Cue>> all = cues(transcript);
    if (!all)
        return std::nullopt;
    QString output = format == SubtitleFormat::vtt ? QStringLiteral("WEBVTT\n\n") : QString();
    for (qsizetype i = 0; i < all->size(); ++i) {
        const Cue& cue = (*all)[i];
        const QString timing = timestamp(cue.start, format) + QLatin1String(" --> ") + timestamp(cue.end, format);
        output += format == SubtitleFormat::srt ? subRipBlock(int(i + 1), timing, cue, speakerNames)
                                                : webVTTBlock(timing, cue, speakerNames);
    }
    return output;
}

} // namespace pm::Subtitles
