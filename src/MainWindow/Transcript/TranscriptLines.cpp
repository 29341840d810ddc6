/*
 * Lays a transcript out as rows of bounded length without storing their text: each row keeps only
 * its start position and its line number, in two parallel ascending arrays. The arrays are filled
 * in steps, through the header, the segments and the footer, so that building can be spread over
 * time. Lookups use binary search, and a row's text is put together from the transcript when asked
 * for. Positions count a line's prefix, its text and one line break, so the lengths counted while
 * building must match the text produced later.
 */
#include "MainWindow/Transcript/TranscriptLines.h"

#include "MainWindow/Toolkit/LongLineFolds.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

const QString& noText()
{
    static const QString empty;
    return empty;
}

bool anyTimed(const QList<Transcript::Segment>& segments)
{
    return std::any_of(segments.begin(), segments.end(),
                       [](const Transcript::Segment& segment) { return segment.start.has_value(); });
}

} // namespace

qsizetype TranscriptLines::Prefix::length() const
{
    // One for the tab and two for the ": " after a speaker. The time "0:05", a tab and the speaker
    // "Ann" make 4 + 1 + 3 + 2 = 10.
    return time.size() + (tab ? 1 : 0) + (speaker.isEmpty() ? 0 : speaker.size() + 2);
}

// The parameter has been moved from once the first member is set, so the other members read
// m_transcript.
TranscriptLines::TranscriptLines(Transcript transcript)
    : m_transcript(std::move(transcript))
    , m_timed(anyTimed(m_transcript.segments))
    , m_formatStart(m_transcript.startFormatter())
    , m_startLength(m_transcript.startLength())
{
    reserveRows();
}

// An upper bound, used for reserving: an empty header, no segments or no footer leaves some of
// these lines out.
qsizetype TranscriptLines::lineCount() const
{
    // The header, a gap, the segments, a gap and the footer.
    return m_transcript.header.size() + m_transcript.segments.size() + 3;
}

void TranscriptLines::reserveRows()
{
    // A folded line adds rows beyond.
    const size_t lines = size_t(lineCount());
    if (lines <= m_rowStarts.capacity())
        return;
    // At least twice the room: versions that grow a little at a time copy the rows seldom.
    const size_t room = std::max(lines, 2 * m_rowStarts.capacity());
    m_rowStarts.reserve(room);
    m_rowLines.reserve(room);
}

// Makes at least one step even when the deadline has already expired, so repeated calls get to the
// end. The deadline is checked between steps only.
bool TranscriptLines::build(const QDeadlineTimer& deadline)
{
    do
        buildStep();
    while (!isComplete() && !deadline.hasExpired());
    return isComplete();
}

// Takes over a longer version while keeping the rows already made, or returns false and changes
// nothing. Those rows stay right only if the old content is an unchanged beginning of the new, no
// footer follows it, and the timing is the same, since a timed transcript has a tab in each
// segment's prefix. The size check must come before std::equal, which reads as many segments from
// the longer list as the old one has.
bool TranscriptLines::continueWith(const Transcript& longer)
{
    if (m_transcript.footer || longer.header != m_transcript.header || longer.paragraphs != m_transcript.paragraphs
        || longer.segments.size() < m_transcript.segments.size() || anyTimed(longer.segments) != m_timed
        || !std::equal(m_transcript.segments.cbegin(), m_transcript.segments.cend(), longer.segments.cbegin()))
        return false;
    const qsizetype made = m_transcript.segments.size();
    m_transcript = longer;
    m_formatStart = m_transcript.startFormatter();
    m_startLength = m_transcript.startLength();
    reserveRows();
    // Without a footer, the stages after the segments have added no rows, so the build goes back
    // to the first new segment. In an earlier stage m_next is still the right place to go on from.
    if (m_stage != Stage::header && m_stage != Stage::segments) {
        m_stage = Stage::segments;
        m_next = made;
    }
    return true;
}

bool TranscriptLines::buildStep()
{
    const qsizetype rowsBefore = rowCount();
    // Both limits are checked between lines, so a line is added with all its rows, and one very
    // long line can exceed the row limit. Passing to the next stage uses up a turn too.
    for (int lines = 0; lines < kStepLines && rowCount() - rowsBefore < kStepRows && !isComplete(); ++lines) {
        switch (m_stage) {
        case Stage::header:
            if (m_next < m_transcript.header.size()) {
                addLine(m_lines, 0, m_transcript.header.at(m_next++));
                break;
            }
            if (!m_transcript.header.isEmpty())
                addLine(m_lines, 0, noText());
            m_stage = Stage::segments;
            m_next = 0;
            break;
        case Stage::segments:
            if (m_next < m_transcript.segments.size()) {
                addLine(firstSegmentLine() + qint32(m_next), prefixLength(m_next), m_transcript.segments.at(m_next).text);
                // Counted only after the rows are in, because segments() looks up rows for this
                // many segments.
                m_madeSegments = ++m_next;
                break;
            }
            m_stage = Stage::footer;
            break;
        case Stage::footer:
            if (m_transcript.footer) {
                if (!m_transcript.segments.isEmpty())
                    addLine(m_lines, 0, noText());
                addLine(m_lines, 0, *m_transcript.footer);
            }
            m_stage = Stage::done;
            break;
        case Stage::done: break;
        }
    }
    return isComplete();
}

// Adds one row per folded piece, and one for an empty text, as the loop body runs before its test.
// The prefix counts in the first row only. Starting at 0, a prefix of 10 and a text of 30 folded
// at 20 give rows at 0 and 30; with the line break the next line starts at 41.
void TranscriptLines::addLine(qint32 line, qsizetype prefixLength, const QString& text)
{
    qsizetype from = 0;
    do {
        const qsizetype end = LongLineFolds::pieceEnd(text, from, kFoldLength);
        m_rowStarts.push_back(m_length);
        m_rowLines.push_back(line);
        m_length += (from == 0 ? prefixLength : 0) + end - from;
        from = end;
    } while (from < text.size());
    ++m_length;   // the line break
    m_lines = line + 1;
}

qint32 TranscriptLines::firstSegmentLine() const
{
    // Must agree with the gap that buildStep adds: a header of two lines takes 0 and 1, the gap is
    // 2 and the segments start at 3. Without a header they start at 0.
    return qint32(m_transcript.header.size() + (m_transcript.header.isEmpty() ? 0 : 1));
}

TranscriptLines::Prefix TranscriptLines::prefix(qsizetype segment) const
{
    const Transcript::Segment& shown = m_transcript.segments[segment];
    Prefix prefix;
    if (m_timed) {
        // A start that no link can stand for shows no time.
        if (shown.start && std::isfinite(*shown.start))
            prefix.time = m_formatStart(*shown.start);
        // Set even when this segment shows no time, so that the text of a timed transcript follows
        // a tab throughout.
        prefix.tab = true;
    }
    if (shown.speaker)
        prefix.speaker = *shown.speaker;
    return prefix;
}

// The length of what prefix() makes, counted without building its strings. The two must change
// together: a difference of one would shift the start of each later row against its text.
qsizetype TranscriptLines::prefixLength(qsizetype segment) const
{
    const Transcript::Segment& shown = m_transcript.segments[segment];
    qsizetype length = 0;
    if (m_timed)
        length = (shown.start && std::isfinite(*shown.start) ? m_startLength(*shown.start) : 0) + 1;
    if (shown.speaker && !shown.speaker->isEmpty())
        length += shown.speaker->size() + 2;
    return length;
}

TranscriptLines::Line TranscriptLines::lineKind(qint32 line) const
{
    const qint32 segments = firstSegmentLine();
    if (line < qint32(m_transcript.header.size()))
        return Line::header;
    if (line < segments)
        return Line::gap;
    if (line < segments + qint32(m_transcript.segments.size()))
        return Line::body;
    const bool gapBefore = !m_transcript.segments.isEmpty();
    return gapBefore && line == segments + qint32(m_transcript.segments.size()) ? Line::gap : Line::footer;
}

const QString& TranscriptLines::lineText(qint32 line) const
{
    switch (lineKind(line)) {
    case Line::header: return m_transcript.header[line];
    case Line::gap: return noText();
    case Line::body: return m_transcript.segments[line - firstSegmentLine()].text;
    // Footer lines are made only when there is a footer, so the optional holds a value for any
    // line taken from a row.
    case Line::footer: return *m_transcript.footer;
    }
    return noText();
}

// The end takes in the line break when the row is its line's last.
qsizetype TranscriptLines::rowEnd(qsizetype row) const
{
    return row + 1 < rowCount() ? m_rowStarts[size_t(row + 1)] : m_length;
}

TranscriptLines::Line TranscriptLines::line(qsizetype row) const
{
    return lineKind(m_rowLines[size_t(row)]);
}

bool TranscriptLines::beginsLine(qsizetype row) const
{
    return row == 0 || m_rowLines[size_t(row - 1)] != m_rowLines[size_t(row)];
}

bool TranscriptLines::endsLine(qsizetype row) const
{
    // Lines are added whole, so the last row made ends its line even while the build is
    // unfinished.
    return row + 1 >= rowCount() || m_rowLines[size_t(row + 1)] != m_rowLines[size_t(row)];
}

std::optional<qsizetype> TranscriptLines::segment(qsizetype row) const
{
    if (line(row) != Line::body)
        return std::nullopt;
    return m_rowLines[size_t(row)] - firstSegmentLine();
}

// Relies on line numbers ascending with the rows. A line with no rows yet, past the last one made,
// gives rowCount().
qsizetype TranscriptLines::firstRow(qint32 line) const
{
    return qsizetype(std::lower_bound(m_rowLines.begin(), m_rowLines.end(), line) - m_rowLines.begin());
}

// For a segment whose rows are made. The length covers the prefix, all folded rows and the line
// break.
TranscriptLines::SegmentRange TranscriptLines::segmentRange(qsizetype segment) const
{
    const qint32 line = firstSegmentLine() + qint32(segment);
    const qsizetype next = firstRow(line + 1);
    const qsizetype location = rowStart(firstRow(line));
    return {m_transcript.segments[segment].start, location,
            (next < rowCount() ? rowStart(next) : m_length) - location};
}

QList<TranscriptLines::SegmentRange> TranscriptLines::segments() const
{
    QList<SegmentRange> ranges;
    ranges.reserve(m_madeSegments);
    for (qsizetype segment = 0; segment < m_madeSegments; ++segment)
        ranges.append(segmentRange(segment));
    return ranges;
}

qsizetype TranscriptLines::lineStart(qsizetype row) const
{
    // A folded line's first row: lines of many rows are rare and hold a few thousand at most.
    while (!beginsLine(row))
        --row;
    return rowStart(row);
}

TranscriptLines::Row TranscriptLines::row(qsizetype row) const
{
    Row made;
    appendRow(row, made.text, &made.spans);
    return made;
}

// Appends one row's text, without a line break, to whatever the string already holds. The row
// becomes a range of offsets in its line, and the line's pieces are laid end to end against it,
// each giving the part that overlaps.
void TranscriptLines::appendRow(qsizetype row, QString& text, QList<Span>* spans) const
{
    const qint32 line = m_rowLines[size_t(row)];
    const Line kind = lineKind(line);
    const qsizetype from = rowStart(row) - lineStart(row);
    const qsizetype to = rowEnd(row) - lineStart(row) - (endsLine(row) ? 1 : 0);
    qsizetype at = 0;
    const qsizetype begin = text.size();
    // Adds the part of the line's piece [at, at + piece.size()) that falls in the row.
    const auto add = [&](QStringView piece, Part part, bool spaced) {
        // For a row covering offsets 20 to 32 and a body that begins at 5, the part taken starts
        // at 15 in the body and is 12 long.
        const qsizetype first = std::max(at, from);
        const qsizetype last = std::min(at + piece.size(), to);
        if (first < last) {
            const qsizetype start = text.size();
            text += piece.sliced(first - at, last - first);
            if (spaced)
                for (qsizetype i = start; i < text.size(); ++i)
                    if (text[i] == u'\n' || text[i] == u'\r')
                        text[i] = u' ';
            // Span positions are relative to this row, not to the string, which may hold earlier
            // rows.
            if (spans)
                spans->append({start - begin, last - first, part});
        }
        at += piece.size();
    };
    switch (kind) {
    case Line::header:
    case Line::footer: add(lineText(line), Part::header, false); break;
    case Line::gap: break;
    case Line::body: {
        const Prefix shown = prefix(line - firstSegmentLine());
        add(shown.time, Part::time, false);
        if (shown.tab)
            add(u"\t", Part::body, false);
        if (!shown.speaker.isEmpty()) {
            add(shown.speaker, Part::speaker, false);
            add(u": ", Part::speaker, false);
        }
        add(lineText(line), Part::body, true);
        break;
    }
    }
    if (spans && kind == Line::gap)
        spans->append({0, 0, Part::gap});
}

qsizetype TranscriptLines::rowAt(qsizetype location) const
{
    // A position on a row's start belongs to that row: with starts 0, 16 and 41, 15 is in row 0
    // and 16 in row 1. Positions past the end give the last row.
    const auto after = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end(), location);
    return std::max<qsizetype>(0, qsizetype(after - m_rowStarts.begin()) - 1);
}

QString TranscriptLines::text(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_length);
    to = std::clamp<qsizetype>(to, from, m_length);
    if (from == to || m_rowStarts.empty())
        return {};
    QString text;
    const qsizetype first = rowAt(from);
    // The last character wanted is at to - 1, so a range that ends where a row starts doesn't
    // build that row.
    const qsizetype last = rowAt(to - 1);
    for (qsizetype row = first; row <= last; ++row) {
        appendRow(row, text, nullptr);
        // Folded rows of one line are joined without a break, just as their positions were
        // counted.
        if (endsLine(row))
            text += u'\n';
    }
    // Whole rows were built, so the ends are cut here: for 18 to 41 with a first row starting at
    // 16, it skips 2 characters and takes 23.
    return text.sliced(from - rowStart(first), to - from);
}

} // namespace pm
