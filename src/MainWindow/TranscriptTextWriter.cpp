/*
 * Fills the document through one cursor that moves on from line to line. write() runs steps until
 * the deadline, step() groups lines into one edit, and writeLine() adds a single line according to
 * the stage, which goes from header through segments and footer to done. The position is kept in
 * members (the stage, the next index and how much of the segment's text is written), so that a
 * call can stop after a line, even inside a folded segment, and the next one goes on there.
 */
#include "MainWindow/TranscriptTextWriter.h"

#include "MainWindow/LongLineFolds.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

constexpr double kHeaderLineSpacing = 2;
constexpr double kGapLineSpacing = 6;
constexpr double kGapFontPixels = 4;
constexpr double kBodyLineSpacing = 8;
constexpr double kParagraphLineSpacing = 16;
constexpr double kTimeColumnPadding = 12;
constexpr int kCalloutDecrease = 1;

} // namespace

// The formats of one transcript's text.
struct TranscriptTextWriter::Styles {
    QTextBlockFormat headerBlock;
    QTextCharFormat header;
    QTextBlockFormat gapBlock;
    QTextCharFormat gap;
    QTextBlockFormat bodyBlock;
    QTextCharFormat body;
    QTextCharFormat bold;
    QTextCharFormat time;

    // Reads the application's font and palette as they are now: a later change does not reach a
    // writer already made.
    Styles(const Transcript& transcript, bool timed)
    {
        const QPalette palette = QGuiApplication::palette();
        const QFont bodyFont = QGuiApplication::font();
        QFont callout = bodyFont;
        callout.setPointSizeF(std::max(1.0, bodyFont.pointSizeF() - kCalloutDecrease));
        header.setFont(callout);
        header.setForeground(palette.color(QPalette::PlaceholderText));
        headerBlock.setBottomMargin(kHeaderLineSpacing);

        QFont gapFont = bodyFont;
        gapFont.setPixelSize(int(kGapFontPixels));
        gap.setFont(gapFont);
        gapBlock.setBottomMargin(kGapLineSpacing);

        body.setFont(bodyFont);
        body.setForeground(palette.color(QPalette::Text));
        // Taken after the body's font and colour are set, so that only the weight differs.
        bold = body;
        bold.setFontWeight(QFont::Bold);
        bodyBlock.setBottomMargin(transcript.paragraphs ? kParagraphLineSpacing : kBodyLineSpacing);

        QFont timeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        timeFont.setPointSizeF(bodyFont.pointSizeF());
        time.setFont(timeFont);
        time.setForeground(palette.color(QPalette::Link));
        time.setAnchor(true);
        time.setFontUnderline(false);
        time.setToolTip(QCoreApplication::translate("RecordingTranscriptView", "Play from here"));
        if (timed) {
            // Lines that wrap continue under their text, not under their time.
            const double width = QFontMetricsF(timeFont).horizontalAdvance(QStringLiteral("00:00:00")) + kTimeColumnPadding;
            // The margin sets where wrapped rows start, and the equal negative indent brings the
            // first row back to 0 for the time; the tab then leads its text to the same column.
            bodyBlock.setTabPositions({QTextOption::Tab(width, QTextOption::LeftTab)});
            bodyBlock.setLeftMargin(width);
            bodyBlock.setTextIndent(-width);
        }
    }
};

TranscriptTextWriter::TranscriptTextWriter(Transcript transcript, QTextDocument& document)
    : m_transcript(std::move(transcript))
    , m_cursor(&document)
{
    // One segment with a start is enough to give the whole text a time column. It has to be known
    // before the styles are made, as they set the column up.
    m_timed = std::any_of(m_transcript.segments.begin(), m_transcript.segments.end(),
                          [](const Transcript::Segment& segment) { return segment.start.has_value(); });
    m_styles = std::make_unique<Styles>(m_transcript, m_timed);
    m_formatStart = m_transcript.startFormatter();
    m_segments.reserve(m_transcript.segments.size());
}

TranscriptTextWriter::~TranscriptTextWriter() = default;

bool TranscriptTextWriter::write(const QDeadlineTimer& deadline)
{
    do
        step();
    while (!isComplete() && !deadline.hasExpired());
    return isComplete();
}

void TranscriptTextWriter::step()
{
    // One edit: the cursor skips measuring its line after every insertion, and the view lays
    // out the step once.
    m_cursor.beginEditBlock();
    qsizetype written = 0;
    // The count is looked at between lines, so a step may run over: two pieces of 4000 characters,
    // each with its line break, make 8002 and end it. A line that returns 0 has only changed the
    // stage, and the loop goes on.
    while (!isComplete() && written < kStepCharacters)
        written += writeLine();
    m_cursor.endEditBlock();
}

qsizetype TranscriptTextWriter::writeLine()
{
    const Styles& styles = *m_styles;
    switch (m_stage) {
    case Stage::header:
        if (m_next < m_transcript.header.size()) {
            const QString& line = m_transcript.header[m_next++];
            begin(styles.headerBlock, styles.header);
            add(line, styles.header);
            return line.size() + 1;
        }
        m_stage = Stage::segments;
        // The same index counts header lines and then segments, so it starts again here.
        m_next = 0;
        if (m_transcript.header.isEmpty())
            return 0;
        // An empty block in the gap's small font is the gap; without header lines there is nothing
        // to set apart, and the text starts with the first segment.
        begin(styles.gapBlock, styles.gap);
        return 1;
    case Stage::segments:
        if (m_next < m_transcript.segments.size())
            return writeSegmentLine();
        m_stage = Stage::footer;
        return 0;
    case Stage::footer:
        m_stage = Stage::done;
        if (!m_transcript.footer)
            return 0;
        // The gap parts the footer from the segments, so it is left out when there are none.
        if (!m_transcript.segments.isEmpty())
            begin(styles.gapBlock, styles.gap);
        begin(styles.headerBlock, styles.header);
        add(*m_transcript.footer, styles.header);
        return m_transcript.footer->size() + 2;
    case Stage::done: return 0;
    }
    return 0;
}

qsizetype TranscriptTextWriter::writeSegmentLine()
{
    const Styles& styles = *m_styles;
    const Transcript::Segment& segment = m_transcript.segments[m_next];
    const qsizetype location = begin(styles.bodyBlock, styles.body);
    qsizetype written = 1;
    // Only a segment's first line carries the time and speaker and adds a range; when a folded
    // text goes on, m_written is 0 or more and just the next piece is added.
    if (m_written < 0) {
        if (m_timed) {
            if (segment.start && std::isfinite(*segment.start)) {
                // A copy, because the link's target differs from segment to segment.
                QTextCharFormat time = styles.time;
                time.setAnchorHref(RecordingTranscriptView::link(*segment.start));
                const QString shown = m_formatStart(*segment.start);
                add(shown, time);
                written += shown.size();
            }
            // Added even when this segment shows no time, so that its text lines up with that of
            // the others.
            add(QStringLiteral("\t"), styles.body);
        }
        if (segment.speaker) {
            add(*segment.speaker + QStringLiteral(": "), styles.bold);
            written += segment.speaker->size() + 2;
        }
        m_text = segment.text;
        // A line break inside the text would start a new block when inserted. Each is replaced by
        // one space, so the length stays the same, and only this copy changes, not the transcript.
        m_text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        m_written = 0;
        // The length is not known yet: it is set below, and again after each further piece.
        m_segments.append({segment.start, location, 0});
    }
    const qsizetype end = LongLineFolds::pieceEnd(m_text, m_written, kFoldLength);
    add(m_text.sliced(m_written, end - m_written), styles.body);
    written += end - m_written;
    m_written = end;
    const QTextBlock block = m_cursor.block();
    RecordingTranscriptView::SegmentRange& range = m_segments.last();
    // A block's length counts its separator, so the range runs to the start of the next line. For
    // a segment at 100 without a prefix, folded into 4000 and 500 characters, it is 4001 after the
    // first piece and 4101 + 501 - 100 = 4502 after the second. The entry must still be in the
    // list, so takeSegments() may not come between two pieces.
    range.length = block.position() + block.length() - range.location;
    // An empty text is complete at once, after a line holding at most its time and speaker.
    if (m_written == m_text.size()) {
        m_written = -1;
        m_text.clear();
        ++m_next;
    }
    return written;
}

qsizetype TranscriptTextWriter::begin(const QTextBlockFormat& block, const QTextCharFormat& format)
{
    // An empty document already has one block, which takes the first line; inserting another would
    // leave a blank line on top.
    if (m_first) {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(format);
        m_first = false;
    } else {
        m_cursor.insertBlock(block, format);
    }
    // The cursor stands in the new, still empty block, so this is where the line's first character
    // will be.
    return m_cursor.block().position();
}

void TranscriptTextWriter::add(const QString& text, const QTextCharFormat& format)
{
    m_cursor.insertText(text, format);
}

} // namespace pm
