// The transcript view's text and the pure functions over it: building the document, time
// links, the playing segment and the search matches.

#include "MainWindow/RecordingTranscriptView.h"

#include "Foundation/NumberParsing.h"
#include "Foundation/TextFolding.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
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

// The returned QLatin1String only points at its bytes, so these stay in a static that lives as
// long as the program.
QLatin1String timePrefix()
{
    static const QString prefix = QString::fromLatin1(RecordingTranscriptView::kTimeScheme) + QLatin1Char(':');
    static const QByteArray latin = prefix.toLatin1();
    return QLatin1String(latin);
}

// The formats of one transcript's text.
struct Styles {
    QTextBlockFormat headerBlock;
    QTextCharFormat header;
    QTextBlockFormat gapBlock;
    QTextCharFormat gap;
    QTextBlockFormat bodyBlock;
    QTextCharFormat body;
    QTextCharFormat bold;
    QTextCharFormat time;

    // Takes fonts and colours from the application as they are now; a later change of either needs
    // a new Styles and a new document.
    Styles(const Transcript& transcript, bool timed)
    {
        const QPalette palette = QGuiApplication::palette();
        const QFont bodyFont = QGuiApplication::font();
        QFont callout = bodyFont;
        // A font set in pixels reports a point size of -1, which the lower bound turns into 1
        // instead of a size Qt refuses. A body of 13 points gives a header of 12.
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
        // Copied once the body has its font and colour, so that a speaker's name differs from the
        // text in weight alone.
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
            // The negative indent takes a line's first row back to 0, where the time stands, and
            // the tab after it jumps to the width. With a width of 80, times begin at 0, and the
            // text and its wrapped rows at 80.
            bodyBlock.setTabPositions({QTextOption::Tab(width, QTextOption::LeftTab)});
            bodyBlock.setLeftMargin(width);
            bodyBlock.setTextIndent(-width);
        }
    }
};

// Adds lines to a document whose first block is still empty.
class LineWriter {
public:
    explicit LineWriter(QTextDocument& document) : m_cursor(&document) {}

    // Starts a line; returns its position.
    qsizetype begin(const QTextBlockFormat& block, const QTextCharFormat& format)
    {
        // An empty document already has one block. The first line takes it over; inserting a block
        // there would leave an empty line on top.
        if (m_first) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(format);
            m_first = false;
        } else {
            m_cursor.insertBlock(block, format);
        }
        return m_cursor.block().position();
    }
    void add(const QString& text, const QTextCharFormat& format) { m_cursor.insertText(text, format); }
    QTextBlock block() const { return m_cursor.block(); }

private:
    QTextCursor m_cursor;
    bool m_first = true;
};

} // namespace

// Replaces the document's content and returns one range for each segment, in the segments' order,
// so that an index found by segment() fits both lists. Times, tabs and speakers count as part of a
// segment's range.
QList<RecordingTranscriptView::SegmentRange> RecordingTranscriptView::write(const Transcript& transcript,
                                                                             QTextDocument& document)
{
    document.clear();
    // One edit: the cursor skips measuring its line after every insertion.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    // One segment with a start is enough to give the whole text a time column.
    const bool timed = std::any_of(transcript.segments.begin(), transcript.segments.end(),
                                   [](const Transcript::Segment& segment) { return segment.start.has_value(); });
    const Styles styles(transcript, timed);
    LineWriter lines(document);
    for (const QString& line : transcript.header) {
        lines.begin(styles.headerBlock, styles.header);
        lines.add(line, styles.header);
    }
    if (!transcript.header.isEmpty())
        lines.begin(styles.gapBlock, styles.gap);
    const std::function<QString(double)> formatStart = transcript.startFormatter();
    QList<SegmentRange> ranges;
    ranges.reserve(transcript.segments.size());
    for (const Transcript::Segment& segment : transcript.segments) {
        lines.begin(styles.bodyBlock, styles.body);
        if (timed) {
            if (segment.start && std::isfinite(*segment.start)) {
                QTextCharFormat time = styles.time;
                time.setAnchorHref(link(*segment.start));
                lines.add(formatStart(*segment.start), time);
            }
            // Written for segments without a usable start too, so that their text lines up with
            // the others.
            lines.add(QStringLiteral("\t"), styles.body);
        }
        if (segment.speaker)
            lines.add(*segment.speaker + QStringLiteral(": "), styles.bold);
        QString text = segment.text;
        // A line break would make insertText() start another block, and the range taken below
        // would then cover only the segment's last piece. Each character is replaced by one space,
        // so "\r\n" becomes two.
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        lines.add(text, styles.body);
        const QTextBlock block = lines.block();
        // A block's length counts its closing separator: "Hi" without a time or speaker has length
        // 3, and the next block begins at its position plus 3.
        ranges.append({segment.start, block.position(), block.length()});
    }
    if (transcript.footer) {
        // With a header and no segments, the gap written after the header already stands above the
        // footer.
        if (!transcript.segments.isEmpty())
            lines.begin(styles.gapBlock, styles.gap);
        lines.begin(styles.headerBlock, styles.header);
        lines.add(*transcript.footer, styles.header);
    }
    edit.endEditBlock();
    return ranges;
}

QString RecordingTranscriptView::link(double start)
{
    // The shortest digits that read back as the same double, so time() gets the very start that
    // was written.
    QString number = QString::number(start, 'g', QLocale::FloatingPointShortest);
    // Written as a double describes itself: "75.0", not "75".
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
        number += QStringLiteral(".0");
    return timePrefix() + number;
}

std::optional<double> RecordingTranscriptView::time(const QString& link)
{
    if (!link.startsWith(timePrefix()))
        return std::nullopt;
    return NumberParsing::parseDouble(QStringView(link).sliced(timePrefix().size()));
}

std::optional<double> RecordingTranscriptView::time(const QUrl& link)
{
    return time(link.toString(QUrl::FullyEncoded));
}

// Walks from the end, so the last segment in the list that has begun wins. Segments without a
// start are passed over. With starts of 0, none, 4 and 9 and time + kLead at 5, the result is 2;
// before the first start there is none.
std::optional<int> RecordingTranscriptView::segment(double time, const QList<SegmentRange>& segments)
{
    for (qsizetype i = segments.size() - 1; i >= 0; --i)
        if (segments[i].start && *segments[i].start <= time + kLead)
            return int(i);
    return std::nullopt;
}

QList<RecordingTranscriptView::Range> RecordingTranscriptView::matches(const QStringList& terms, const QString& text)
{
    // True for an empty list as well, which saves folding a whole text that nothing is searched
    // in.
    if (std::all_of(terms.begin(), terms.end(), [](const QString& term) { return term.isEmpty(); }))
        return {};
    return matches(terms, TextFolding(text));
}

// Takes text already folded, so that a caller can search the same text for other terms without
// folding it again.
QList<RecordingTranscriptView::Range> RecordingTranscriptView::matches(const QStringList& terms,
                                                                       const TextFolding& folded)
{
    QList<Range> found;
    for (const QString& term : terms) {
        if (term.isEmpty())
            continue;
        for (const TextFolding::Range& range : folded.findAll(term))
            found.append({range.start, range.end - range.start});
    }
    // The terms were searched one after another, so their matches come in runs. The view's binary
    // search and its jump to the first match need them in text order. Matches that overlap all
    // stay, and those at one location keep the terms' order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Range& first, const Range& second) { return first.location < second.location; });
    return found;
}

} // namespace pm
