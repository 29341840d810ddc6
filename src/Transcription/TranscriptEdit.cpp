/*
 * Makes the edited copy of a transcript and the header note that says what was changed. The facts
 * for the note are gathered from the untouched source, since the edits remove the very times and
 * speakers it has to mention. The segments then pass through the chosen steps one after another,
 * each building on the last one's result. The source is never altered, so a cancellation thrown
 * from one of the loops leaves nothing half done.
 */
#include "Transcription/TranscriptEdit.h"

#include "Foundation/Cancellation.h"
#include "Transcription/Hesitations.h"
#include "Transcription/Transcript.h"
#include "Transcription/WordToken.h"

#include <QSet>
#include <cmath>

namespace pm {

namespace {

using Segment = Transcript::Segment;

constexpr int kShortenedWords = 10;
constexpr QStringView kTrailingPunctuation = u",;:-\u2013\u2014";

struct SpeakerChoice {
    QList<QString> all;
    QList<QString> kept;
    QList<QString> dropped;
    // The dropped ones again, looked up per line: a transcript may name a great many speakers.
    QSet<QString> droppedSet;
};

// Sorts the source's speakers into kept and dropped, both in order of first appearance. No list
// keeps everyone, while an empty list drops everyone; a listed name that the source lacks has no
// effect.
SpeakerChoice chooseSpeakers(const Transcript& source, const TranscriptEdit& edit)
{
    SpeakerChoice choice;
    choice.all = source.speakers();
    const QSet<QString> kept = edit.keptSpeakers ? QSet<QString>(edit.keptSpeakers->cbegin(), edit.keptSpeakers->cend())
                                                 : QSet<QString>();
    for (qsizetype place = 0; place < choice.all.size(); ++place) {
        Cancellation::checkAtStep(place);
        const QString& speaker = choice.all.at(place);
        if (!edit.keptSpeakers || kept.contains(speaker)) {
            choice.kept.append(speaker);
        } else {
            choice.dropped.append(speaker);
            choice.droppedSet.insert(speaker);
        }
    }
    return choice;
}

QList<Segment> withoutDroppedSpeakers(const QList<Segment>& segments, const SpeakerChoice& choice, bool shortenOthers)
{
    QList<Segment> result;
    for (qsizetype line = 0; line < segments.size(); ++line) {
        Cancellation::checkAtStep(line);
        Segment segment = segments.at(line);
        // A line without a speaker belongs to nobody who could be dropped, so it stays whole.
        if (segment.speaker && choice.droppedSet.contains(*segment.speaker)) {
            if (!shortenOthers)
                continue;
            segment.text = Transcript::shortened(segment.text, kShortenedWords);
        }
        result.append(std::move(segment));
    }
    return result;
}

bool hasLetterOrNumber(const QString& text)
{
    // Whole code points are needed: a letter beyond 16 bits is two QChars, and neither half alone
    // counts as a letter.
    const QList<uint> points = text.toUcs4();
    return std::any_of(points.begin(), points.end(), [](uint c) { return QChar::isLetterOrNumber(c); });
}

QList<Segment> withoutFillerWords(const QList<Segment>& segments)
{
    // The words are determined once, from all lines handed in, before any line is changed.
    const QSet<QString> words = Hesitations::words(segments);
    QList<Segment> result;
    for (qsizetype line = 0; line < segments.size(); ++line) {
        Cancellation::checkAtStep(line);
        Segment segment = segments.at(line);
        segment.text = Hesitations::removing(words, segment.text);
        // A line left with nothing but punctuation is dropped, and so is one that had no letter or
        // number to begin with.
        if (hasLetterOrNumber(segment.text))
            result.append(std::move(segment));
    }
    return result;
}

QList<Segment> joiningTurns(const QList<Segment>& segments)
{
    QList<Segment> result;
    for (qsizetype line = 0; line < segments.size(); ++line) {
        Cancellation::checkAtStep(line);
        const Segment& segment = segments.at(line);
        // Lines without a speaker are never joined and also end a turn: A, none, A stays three
        // segments.
        if (!segment.speaker || result.isEmpty() || result.back().speaker != segment.speaker) {
            result.append(segment);
            continue;
        }
        Segment& merged = result.back();
        // The turn starts at the first start known in it, so an untimed first line takes the time
        // of a later one.
        if (!merged.start)
            merged.start = segment.start;
        if (merged.text.isEmpty())
            merged.text = segment.text;
        else if (!segment.text.isEmpty())
            merged.text += u' ' + segment.text;
    }
    return result;
}

// The recording's start as an internet date-time in the zone's offset at that moment.
QString internetDate(const QDateTime& start, const QTimeZone& timeZone)
{
    const int offset = timeZone.offsetFromUtc(start);
    // The offset is added to the UTC time, so the fields printed are the local ones; the text's
    // ending then has to state the offset.
    const QDateTime local = start.toUTC().addSecs(offset);
    QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (offset == 0)
        return text + u'Z';
    // The sign is written separately. An offset of -12600 s gives 210 minutes and "-03:30";
    // without abs() both the hours and the minutes would carry a minus.
    const int minutes = std::abs(offset) / 60;
    return text + QStringLiteral("%1%2:%3")
                      .arg(QChar(offset < 0 ? u'-' : u'+'))
                      .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                      .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

struct NoteFacts {
    bool timed = false;
    bool hasSpeakers = false;
    bool rangeApplied = false;
    std::optional<QDateTime> recordingStart;
    QTimeZone timeZone;
    SpeakerChoice speakers;
};

QList<QString> speakerItems(const TranscriptEdit& edit, const SpeakerChoice& speakers)
{
    if (speakers.dropped.isEmpty())
        return {};
    QList<QString> items;
    // Names the kept speakers when they are at most half of all, the dropped ones otherwise: of A,
    // B, C and D, keeping A gives "A only", keeping A, B and C gives "without D". With nobody kept
    // only the second form works.
    if (!speakers.kept.isEmpty() && speakers.all.size() >= 2 * speakers.kept.size())
        items.append(TranscriptEdit::list(speakers.kept) + QLatin1String(" only"));
    else
        items.append(QLatin1String("without ") + TranscriptEdit::list(speakers.dropped));
    if (edit.shortenOthers)
        items.append(QStringLiteral("others shortened"));
    return items;
}

// Lists the edits in a fixed order. Those that depend on times or speakers are left out when the
// source has none.
QList<QString> noteItems(const TranscriptEdit& edit, const NoteFacts& facts)
{
    QList<QString> items;
    // The segments' starts stay offsets even for clock times; this item holds the start and zone
    // from which clock times are worked out. With no recording start it is left out.
    if (edit.times == TranscriptEdit::Times::clock && facts.timed && facts.recordingStart)
        items.append(QLatin1String("clock times from ") + internetDate(*facts.recordingStart, facts.timeZone));
    if (edit.times == TranscriptEdit::Times::none && facts.timed)
        items.append(QStringLiteral("without timestamps"));
    if (!edit.speakerNames && facts.hasSpeakers)
        items.append(QStringLiteral("without speaker names"));
    items += speakerItems(edit, facts.speakers);
    // rangeApplied is set only when the edit has a range, so the range can be read here.
    if (facts.rangeApplied)
        items.append(Transcript::formatTimestamp(edit.range->first) + u'\u2013' + Transcript::formatTimestamp(edit.range->second));
    if (edit.fillerWords)
        items.append(QStringLiteral("without filler words"));
    if (edit.doubledWords)
        items.append(QStringLiteral("without doubled words"));
    if (edit.joinTurns && facts.hasSpeakers)
        items.append(QStringLiteral("turns joined"));
    if (edit.paragraphs)
        items.append(QStringLiteral("paragraphs"));
    return items;
}

} // namespace

Transcript Transcript::applying(const TranscriptEdit& edit, const std::optional<QDateTime>& recordingStart,
                                const QTimeZone& timeZone) const
{
    NoteFacts facts;
    facts.timed = std::any_of(segments.begin(), segments.end(), [](const Segment& s) { return s.start.has_value(); });
    // Takes the whole source, not the part within the range, so a dropped speaker who talks only
    // outside the range is still named in the note.
    facts.speakers = chooseSpeakers(*this, edit);
    facts.hasSpeakers = !facts.speakers.all.isEmpty();
    // Without a single timed segment a range can't be applied, and the note must not claim it.
    facts.rangeApplied = facts.timed && edit.range.has_value();
    facts.recordingStart = recordingStart;
    facts.timeZone = timeZone;

    // The range goes first because it needs the starts, which may be cleared below.
    QList<Segment> result = facts.rangeApplied ? segmentsWithin(segments, edit.range->first, edit.range->second) : segments;
    result = withoutDroppedSpeakers(result, facts.speakers, edit.shortenOthers);
    if (edit.fillerWords)
        result = withoutFillerWords(result);
    if (edit.doubledWords) {
        for (qsizetype line = 0; line < result.size(); ++line) {
            Cancellation::checkAtStep(line);
            result[line].text = removingDoubledWords(result.at(line).text);
        }
    }
    // Joining compares speakers, so it must precede the clearing of names. Coming after the
    // removals, it also joins two turns whose separating line was dropped.
    if (edit.joinTurns)
        result = joiningTurns(result);
    for (Segment& segment : result) {
        if (!edit.speakerNames)
            segment.speaker.reset();
        if (edit.times == TranscriptEdit::Times::none)
            segment.start.reset();
    }

    Transcript copy;
    // An earlier edit note is left out, so that a copy of a copy has at most one; a copy without
    // any items gets none.
    for (const QString& line : header) {
        if (!line.startsWith(editNotePrefix))
            copy.header.append(line);
    }
    const QList<QString> items = noteItems(edit, facts);
    if (!items.isEmpty())
        copy.header.append(editNotePrefix + items.join(editNoteSeparator));
    copy.segments = std::move(result);
    copy.footer = footer;
    copy.paragraphs = edit.paragraphs;
    return copy;
}

// Keeps timed segments within the range, and an untimed one only if its nearest timed neighbors on
// both sides are kept; a missing neighbor counts as kept. For 10 to 20 and the starts 5, none, 12,
// none, 18, none, 25, it keeps 12, the untimed one after it, and 18.
QList<Transcript::Segment> Transcript::segmentsWithin(const QList<Segment>& segments, double lower, double upper)
{
    // Both ends belong to the range. Only for segments with a start.
    const auto inRange = [&](const Segment& s) { return lower <= *s.start && *s.start <= upper; };
    // For each position, whether the nearest timed segment after it is kept (none: true).
    QList<bool> nextKept(segments.size() + 1, true);
    // Runs backward, as each entry may rest on the one after it; the extra last entry serves the
    // final segment.
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        Cancellation::checkAtStep(i);
        nextKept[i] = segments[i].start ? inRange(segments[i]) : nextKept[i + 1];
    }
    QList<Segment> kept;
    bool previousKept = true;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        Cancellation::checkAtStep(i);
        const Segment& segment = segments[i];
        if (segment.start) {
            previousKept = inRange(segment);
            if (previousKept)
                kept.append(segment);
        } else if (previousKept && nextKept[i + 1]) {
            kept.append(segment);
        }
    }
    return kept;
}

QString Transcript::shortened(const QString& text, int words)
{
    const QList<QStringView> all = WordToken::split(text);
    // Text that is short enough comes back exactly as it was, with no ellipsis.
    if (all.size() <= words)
        return text;
    QString cut = WordToken::join(all.first(std::max(words, 0)));
    while (!cut.isEmpty() && kTrailingPunctuation.contains(cut.back()))
        cut.chop(1);
    return cut + u'\u2026';
}

QString TranscriptEdit::list(const QList<QString>& names)
{
    // value(0) gives an empty string for an empty list, where front() would need an element.
    if (names.size() <= 1)
        return names.value(0);
    return names.first(names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") + names.back();
}

QString Transcript::removingDoubledWords(const QString& text)
{
    return Hesitations::removingDoubledWords(text);
}

} // namespace pm
