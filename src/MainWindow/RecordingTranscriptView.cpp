/*
 * Shows a transcript as rows, of which only those near sight are laid out while the others count
 * with estimated heights. A new transcript goes through showTranscript() to makeSlice(), which
 * builds rows in short turns of the event loop, and each turn ends in arrange(), which lays out
 * what is in sight and sets the scroll bar. The scroll position is m_topRow and m_topOffset; the
 * bar's value is derived from them. Segments, matches and the selection share character positions
 * in the whole text. Layouts and heights hold for one width and one set of styles and are dropped
 * when either changes.
 */
#include "MainWindow/RecordingTranscriptView.h"

#include "Foundation/BackgroundRelease.h"
#include "MainWindow/TranscriptAccessible.h"
#include "UI/Pasteboard.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pm {

namespace {

Q_LOGGING_CATEGORY(lcTranscriptView, "parleyminder.app.transcriptview")

// The platform's find highlight.
QColor findHighlight()
{
    return QColor(255, 230, 0);
}

// Layouts kept beyond the rows in sight, on each side, for scrolling back and forth.
constexpr qsizetype kKeptRows = 64;
// The scroll range a scroll bar can hold.
constexpr double kTallest = 1'000'000'000;

size_t index(TranscriptLines::Line line)
{
    return size_t(line);
}

} // namespace

// A row laid out at the column's width.
struct RecordingTranscriptView::Laid {
    // Its positions count from the row's first character and its top left corner; those who use it
    // add the row's start, its top and kInset.
    QTextLayout layout;
    // The characters of the row's time link.
    qsizetype link = 0;
};

RecordingTranscriptView::RecordingTranscriptView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pasteboard(&Pasteboard::general())
{
    // Before the accessible name is set: setting it makes the interface kept for the view's life.
    TranscriptAccessible::install();
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Without tracking, moves arrive only while a button is held, and the pointer wouldn't change
    // over a time.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setAccessibleName(tr("Transcript"));
    // Each slice starts the timer again only while rows are left, so the making ends by itself.
    m_making.setSingleShot(true);
    connect(&m_making, &QTimer::timeout, this, &RecordingTranscriptView::makeSlice);
}

RecordingTranscriptView::~RecordingTranscriptView()
{
    releaseLines();
}

void RecordingTranscriptView::releaseLines()
{
    // The rows and the transcript of a huge text take the main thread a long turn to free.
    if (m_lines)
        BackgroundRelease::release(std::shared_ptr<TranscriptLines>(std::move(m_lines)));
}

QList<RecordingTranscriptView::SegmentRange> RecordingTranscriptView::segments() const
{
    return m_lines ? m_lines->segments() : QList<SegmentRange>();
}

bool RecordingTranscriptView::isComplete() const
{
    // An empty view counts as complete, as nothing is left to wait for.
    return !m_lines || m_lines->isComplete();
}

void RecordingTranscriptView::update(const Transcript& transcript, std::optional<double> playbackTime,
                                     const QStringList& searchTerms)
{
    // Goes first, since a new transcript clears the wanted time and terms. Rows finished within
    // this call are followed and highlighted below; otherwise the last slice does it with the
    // values kept here.
    showTranscript(transcript);
    m_wantedTime = playbackTime;
    m_wantedTerms = searchTerms;
    if (isComplete()) {
        follow(playbackTime);
        highlight(searchTerms);
    }
}

void RecordingTranscriptView::showTranscript(const Transcript& transcript)
{
    // Updates that only move the playback time end here, keeping the rows, the selection and the
    // scroll position.
    if (m_lines && m_lines->transcript() == transcript)
        return;
    // Matches and their folded text belong to the text they were found in.
    m_terms.clear();
    m_matches.clear();
    m_folding.reset();
    m_wantedTime.reset();
    m_wantedTerms.clear();
    m_writesOn = false;
    // When the lines can go on, the selection, the playing segment and the scroll position stay as
    // they are; only the search starts anew.
    if (m_lines && m_lines->continueWith(transcript)) {
        qCDebug(lcTranscriptView) << "goes on to" << transcript.segments.size() << "segments";
    } else {
        qCDebug(lcTranscriptView) << "writes a transcript of" << transcript.segments.size() << "segments";
        if (m_lines)
            m_keptTop = std::pair(m_topRow, m_topOffset);
        releaseLines();
        m_lines = std::make_unique<TranscriptLines>(transcript);
        m_playing.reset();
        m_caret = TextCaret();
        m_pressedLink.reset();
        m_selecting = false;
        m_topRow = 0;
        // A negative offset in the first row shows the inset above it: rowTop(0) is then kInset.
        m_topOffset = -kInset;
        restyle();
    }
    makeSlice();
}

// Needs m_lines. Afterwards no row has a height, and the width of 0 makes the next arrange() see a
// changed width and estimate them all again.
void RecordingTranscriptView::restyle()
{
    m_styles = std::make_unique<TranscriptTextStyles>(m_lines->transcript(), m_lines->isTimed());
    for (const auto line : {TranscriptLines::Line::header, TranscriptLines::Line::gap, TranscriptLines::Line::body,
                            TranscriptLines::Line::footer}) {
        const QFontMetricsF metrics(m_styles->font(line));
        // The two figures estimate() works from, taken once for each kind of line because they are
        // used for every row.
        m_metrics[index(line)] = {metrics.height(), metrics.averageCharWidth()};
    }
    verticalScrollBar()->setSingleStep(int(std::ceil(m_metrics[index(TranscriptLines::Line::body)].line)));
    m_laid.clear();
    m_laidWidth = 0;
    m_heights.clear();
}

// Builds one slice of rows and brings the view up to date with it. The time and the search wait
// for the last slice, as a match or the playing segment may lie in rows still to come.
void RecordingTranscriptView::makeSlice()
{
    // The rows' heights are estimated within the slice's time too, a step of rows at a time.
    const QDeadlineTimer deadline(m_sliceMs);
    // A text's first slice ends once it has the rows that fit in sight: they show at once, and
    // the termination signal and input are served before the rest.
    const double lineHeight = std::max(1.0, m_metrics[index(TranscriptLines::Line::body)].line);
    // In a view 600 high with lines of 20, the first slice stops at 31 rows more than there were.
    // Later slices are bounded by time alone.
    const qsizetype enough = m_writesOn ? std::numeric_limits<qsizetype>::max()
                                        : m_lines->rowCount() + qsizetype(viewport()->height() / lineHeight) + 1;
    bool complete = false;
    // Tested at the end, so that even a slice whose time is up at once adds a step and the text
    // gets finished.
    do {
        complete = m_lines->buildStep();
        appendHeights();
    } while (!complete && !deadline.hasExpired() && m_lines->rowCount() < enough);
    // Before the repaint, because paintEvent() draws nothing while rows lack heights.
    arrange();
    viewport()->update();
    if (!complete) {
        // Said once a text, for diagnostics and tests: it is being written, with rows still to come.
        if (!std::exchange(m_writesOn, true))
            qCDebug(lcTranscriptView) << "has more rows to write";
        // A timer of 0 comes back through the event loop, which lets waiting input and painting in
        // between two slices.
        m_making.start(0);
        return;
    }
    qCDebug(lcTranscriptView) << "wrote the transcript";
    follow(m_wantedTime);
    highlight(m_wantedTerms);
}

// Marks the segment playing at this time and keeps it in sight. Only segments already written are
// looked at, and a time before the first start, or none, takes the mark away without scrolling.
void RecordingTranscriptView::follow(std::optional<double> time)
{
    const std::optional<int> found = time ? segment(*time, m_lines->transcript().segments, segmentCount()) : std::nullopt;
    if (!found) {
        if (m_playing) {
            m_playing.reset();
            viewport()->update();
        }
        return;
    }
    if (m_playing == found)
        return;
    const SegmentRange was = m_playing ? segmentRange(*m_playing) : SegmentRange();
    // Asked before m_playing changes. If the old line is out of sight, the reader has scrolled
    // elsewhere and is left there; if it is in sight, or none was playing, the view goes along.
    const bool scrolls = !m_playing || showsRange(was.location, was.length);
    m_playing = found;
    viewport()->update();
    const SegmentRange playing = segmentRange(*found);
    if (scrolls)
        scrollToVisible(playing.location, playing.length);
}

void RecordingTranscriptView::highlight(const QStringList& terms)
{
    // Without this, each update during playback would scroll back to the first match.
    if (terms == m_terms)
        return;
    m_terms = terms;
    m_matches.clear();
    if (std::any_of(terms.begin(), terms.end(), [](const QString& term) { return !term.isEmpty(); })) {
        // Folded at the first search and kept for further terms; showTranscript() drops it along
        // with the text it belongs to.
        if (!m_folding)
            m_folding.emplace(text());
        m_matches = matches(terms, *m_folding);
    }
    m_longestMatch = 0;
    // highlights() needs this length to know how far above the view a match can begin and still
    // reach into it.
    for (const Range& match : std::as_const(m_matches))
        m_longestMatch = std::max(m_longestMatch, match.length);
    if (!m_matches.isEmpty())
        scrollToVisible(m_matches.first().location, m_matches.first().length);
    viewport()->update();
}

int RecordingTranscriptView::columnWidth() const
{
    // A readable column at the left inset, however wide the window.
    return std::max(kNarrowestColumn, std::min(kWidestColumn, viewport()->width() - 2 * kInset)) + 2 * kInset;
}

// Guesses a row's height without laying it out. With 200 characters of 7 pixels in a width of 400,
// 1400 / 400 is 3.5, so 4 rows; at 20 each that makes 80, plus the spacing if the row ends its
// line. laidOut() puts the measured height in its place.
double RecordingTranscriptView::estimate(qsizetype row) const
{
    const TranscriptLines::Line line = m_lines->line(row);
    const Metrics& metrics = m_metrics[index(line)];
    const bool indented = line == TranscriptLines::Line::body;
    // Body text has only the room right of the time column; the lower bound avoids dividing by
    // zero or less.
    const double width = std::max(1.0, m_laidWidth - (indented ? m_styles->timeColumn : 0));
    const bool ends = m_lines->endsLine(row);
    // The end of a row that ends its line includes the line break, which takes no width.
    const qsizetype characters = m_lines->rowEnd(row) - m_lines->rowStart(row) - (ends ? 1 : 0);
    const double rows = std::max(1.0, std::ceil(double(characters) * metrics.character / width));
    return std::ceil(rows * metrics.line + (ends ? m_styles->spacing(line) : 0));
}

void RecordingTranscriptView::estimateAll()
{
    m_heights.clear();
    appendHeights();
}

void RecordingTranscriptView::appendHeights()
{
    // No width is known until arrange() has run, and it then estimates all the rows there are.
    if (m_laidWidth <= 0)
        return;
    // Goes on from the last height there is, so that each slice pays only for its own rows.
    for (qsizetype row = m_heights.size(); row < m_lines->rowCount(); ++row)
        m_heights.append(estimate(row));
}

// Lays a row out at the current width, or returns the layout kept for it. The reference holds
// until the row is dropped from m_laid, which arrange() and restyle() can do, so it mustn't be
// carried across a call to them. Laying out can also change m_heights.
const RecordingTranscriptView::Laid& RecordingTranscriptView::laidOut(qsizetype row)
{
    if (const auto found = m_laid.find(row); found != m_laid.end())
        return *found->second;
    const TranscriptLines::Line line = m_lines->line(row);
    TranscriptLines::Row shown = m_lines->row(row);
    auto laid = std::make_unique<Laid>();
    QList<QTextLayout::FormatRange> formats;
    for (const TranscriptLines::Span& span : std::as_const(shown.spans)) {
        formats.append({int(span.from), int(span.length), m_styles->format(span.part)});
        if (span.part == TranscriptLines::Part::time)
            laid->link = span.length;
    }
    laid->layout.setText(shown.text);
    laid->layout.setFont(m_styles->font(line));
    laid->layout.setFormats(formats);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const double column = line == TranscriptLines::Line::body ? m_styles->timeColumn : 0;
    if (column > 0) {
        option.setTabs({QTextOption::Tab(column, QTextOption::LeftTab)});
        option.setTabStopDistance(column);
    }
    laid->layout.setTextOption(option);
    laid->layout.setCacheEnabled(true);
    // Wrapped rows and the further rows of a folded line continue under the text, not the time.
    bool first = m_lines->beginsLine(row);
    double y = 0;
    laid->layout.beginLayout();
    for (QTextLine text = laid->layout.createLine(); text.isValid(); text = laid->layout.createLine()) {
        const double x = first ? 0 : column;
        first = false;
        // The first row spans the full width and the others what is left of it: with a column of
        // 70 in 600, the first begins at 0 and the rest at 70 with 530.
        text.setLineWidth(std::max(1.0, m_laidWidth - x));
        text.setPosition(QPointF(x, y));
        y += text.height();
    }
    laid->layout.endLayout();
    // Whole pixels: the rows' tops then meet the scroll bar's values exactly.
    const double height = std::ceil(y + (m_lines->endsLine(row) ? m_styles->spacing(line) : 0));
    if (m_heights.height(row) != float(height))
        m_heights.set(row, height);
    return *m_laid.emplace(row, std::move(laid)).first->second;
}

const QTextLayout& RecordingTranscriptView::layoutOf(qsizetype row)
{
    return laidOut(row).layout;
}

// Where a row's top lies in the viewport, negative above it. With the top row at 1000, an offset
// of 15 and the row at 1040, this gives 25. Only the difference of two tops counts, so wrong
// estimates above the view don't shift what is shown.
double RecordingTranscriptView::rowTop(qsizetype row) const
{
    return m_heights.top(row) - m_heights.top(m_topRow) - m_topOffset;
}

// The reverse of rowTop(): 25 in the viewport is 1040 in the text with the same numbers.
double RecordingTranscriptView::textY(double viewportY) const
{
    return m_heights.top(m_topRow) + m_topOffset + viewportY;
}

int RecordingTranscriptView::contentHeight() const
{
    // Capped before the conversion, since a larger double might not fit an int.
    return int(std::min(kTallest, std::ceil(m_heights.total()) + 2 * kInset));
}

void RecordingTranscriptView::scrollTo(double textTop)
{
    // Heights in the text start at the first row; the top inset lies above it.
    const double y = textTop - kInset;
    m_topRow = std::max<qsizetype>(0, m_heights.rowAt(y));
    // A value of 0 becomes row 0 with an offset of -kInset, which is the very top with its inset.
    m_topOffset = y - m_heights.top(m_topRow);
}

// Brings layouts, heights and scroll bar in line with the top row, the width and the rows built so
// far. It runs after each change to one of them and works without a transcript too, giving a range
// of 0.
void RecordingTranscriptView::arrange()
{
    if (m_arranging) {
        // Setting the bar's range below can resize the viewport and lead back here. The inner call
        // only leaves a note, and the outer one makes another pass.
        m_rearrange = true;
        return;
    }
    m_arranging = true;
    QScrollBar* bar = verticalScrollBar();
    // Showing or hiding the scroll bar changes the width; that comes back as m_rearrange.
    for (int pass = 0; pass < 4; ++pass) {
        m_rearrange = false;
        const double width = columnWidth() - 2 * kInset;
        if (m_lines && width != m_laidWidth) {
            // Other line breaks mean other heights throughout. The top row and its offset stay, so
            // the reader keeps about the same place.
            m_laid.clear();
            m_laidWidth = width;
            estimateAll();
        }
        const qsizetype rows = m_lines ? m_lines->rowCount() : 0;
        if (m_keptTop && (m_keptTop->first < rows || isComplete())) {
            m_topRow = std::min(m_keptTop->first, std::max<qsizetype>(0, rows - 1));
            m_topOffset = m_keptTop->second;
            m_keptTop.reset();
        }
        m_topRow = std::clamp<qsizetype>(m_topRow, 0, std::max<qsizetype>(0, rows - 1));
        const int height = viewport()->height();
        int maximum = 0;
        // Measuring the rows in sight changes the total height and with it the maximum. If the
        // view then reaches past the end, it moves to the end, and the rows now in sight are
        // measured in another round.
        for (int settle = 0; settle < 3 && rows > 0; ++settle) {
            double y = -m_topOffset;
            for (qsizetype row = m_topRow; row < rows && y < height; ++row) {
                laidOut(row);
                y += m_heights.height(row);
            }
            maximum = std::max(0, contentHeight() - height);
            // In the scroll bar's terms, which count the top inset: row 0 at an offset of -kInset
            // is 0.
            const double top = m_heights.top(m_topRow) + m_topOffset + kInset;
            if (top <= maximum || m_keptTop)
                break;
            scrollToEnd();
        }
        const int value = rows > 0 ? int(std::lround(m_heights.top(m_topRow) + m_topOffset + kInset)) : 0;
        bar->setRange(0, maximum);
        bar->setPageStep(height);
        // Calls scrollContentsBy(), which does nothing while m_arranging is set; otherwise it
        // would take this for scrolling by the user and move the rows.
        bar->setValue(std::min(value, maximum));
        if (!m_rearrange)
            break;
    }
    m_arranging = false;
    // Layouts far from sight go: a long transcript would otherwise keep every row it ever showed.
    if (m_lines && qsizetype(m_laid.size()) > 4 * kKeptRows) {
        const qsizetype last = m_heights.rowAt(textY(viewport()->height()));
        // With rows 500 to 530 in sight, 436 to 594 stay. Their measured heights remain in
        // m_heights after the layouts are gone.
        std::erase_if(m_laid, [&](const auto& laid) {
            return laid.first < m_topRow - kKeptRows || laid.first > last + kKeptRows;
        });
    }
}

// Qt passes the old value less the new one, so scrolling down by 40 arrives as -40 and moves the
// rows by 40. arrange() then sets the bar to where the measured rows really are.
void RecordingTranscriptView::scrollContentsBy(int, int dy)
{
    if (m_arranging)
        return;
    const QScrollBar* bar = verticalScrollBar();
    // A step or a page moves on from the rows shown, measuring each row it passes, so that no
    // line is skipped; a jump goes where the estimated heights put it.
    if (bar->value() == bar->maximum())
        scrollToEnd();
    else if (bar->value() == 0 || std::abs(dy) > 2 * viewport()->height())
        scrollTo(bar->value());
    else
        moveBy(-dy);
    arrange();
    viewport()->update();
}

// Moves the offset and then carries it over whole rows until it lies within the top row. From 10
// in row 5, moving by -30 gives -20; row 4 with a height of 24 turns that into 4. Moving by 0 just
// puts an offset outside its row right.
void RecordingTranscriptView::moveBy(double distance)
{
    m_topOffset += distance;
    while (m_topOffset < 0 && m_topRow > 0) {
        --m_topRow;
        laidOut(m_topRow);
        m_topOffset += m_heights.height(m_topRow);
    }
    while (m_topRow + 1 < m_lines->rowCount()) {
        // Measured before the comparison, as an estimate too small would skip part of the row.
        laidOut(m_topRow);
        if (m_topOffset < m_heights.height(m_topRow))
            break;
        m_topOffset -= m_heights.height(m_topRow);
        ++m_topRow;
    }
    if (m_topRow == 0)
        m_topOffset = std::max<double>(m_topOffset, -kInset);
}

// Finds the top row from the end. With a height of 300, an inset of 10 and rows of 100, the room
// goes 290, 190, 90, -10: the third row from the end becomes the top row, with its first 10 pixels
// out of sight.
void RecordingTranscriptView::scrollToEnd()
{
    if (m_lines->rowCount() == 0)
        return;
    // The last rows measured from the bottom up, the bottom inset below them.
    double room = viewport()->height() - kInset;
    qsizetype row = m_lines->rowCount() - 1;
    for (;;) {
        laidOut(row);
        room -= m_heights.height(row);
        if (room <= 0 || row == 0)
            break;
        --row;
    }
    m_topRow = row;
    m_topOffset = -room;
    if (row == 0)
        m_topOffset = std::max<double>(m_topOffset, -kInset);
}

void RecordingTranscriptView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    arrange();
}

void RecordingTranscriptView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    const QEvent::Type type = event->type();
    if (m_lines && (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange)) {
        const std::pair kept(m_topRow, m_topOffset);
        // The styles hold fonts and colours, so they are made again and all layouts with them.
        // Heights are missing from here until arrange() has filled them in.
        restyle();
        m_topRow = kept.first;
        m_topOffset = kept.second;
        arrange();
        viewport()->update();
    }
}

// Scrolls as little as needed to show a range of characters, and not at all if it is in sight. A
// range above the view, or one taller than the view, gets its first line at the top; one below
// gets its last line at the bottom.
void RecordingTranscriptView::scrollToVisible(qsizetype location, qsizetype length)
{
    if (!m_lines || m_lines->rowCount() == 0)
        return;
    const qsizetype first = m_lines->rowAt(location);
    // The last character of the range, not the one after it, which could belong to the next row.
    // An empty range stands for its location.
    const qsizetype end = std::max(location, location + length - 1);
    const qsizetype last = m_lines->rowAt(end);
    // The rows' own lines: a row of a folded line can be taller than the view.
    const auto lineOf = [&](qsizetype row, qsizetype at) {
        const QTextLayout& layout = laidOut(row).layout;
        const QTextLine line = layout.lineForTextPosition(int(std::min<qsizetype>(at - m_lines->rowStart(row),
                                                                                   layout.text().size())));
        // The line's height as the row measures it, in whole pixels.
        return line.isValid() ? QRectF(line.x(), line.y(), line.width(), line.height()) : QRectF();
    };
    const double topWithin = lineOf(first, location).top();
    const double bottomWithin = lineOf(last, end).bottom();
    // Read after both rows are laid out, since that can change the heights these tops are added up
    // from.
    const double top = rowTop(first) + topWithin;
    const double bottom = rowTop(last) + bottomWithin;
    const double height = viewport()->height();
    if (top >= 0 && bottom <= height)
        return;
    if (top < 0 || bottom - top > height) {
        m_topRow = first;
        m_topOffset = topWithin;
    } else {
        // Its bottom at the view's bottom, the rows above measured on the way up.
        m_topRow = last;
        m_topOffset = bottomWithin - height;
    }
    // With its bottom at 40 within the row and a view of 600, the offset is -560; this walks up to
    // the row that really is at the top.
    moveBy(0);
    arrange();
    viewport()->update();
}

// True if part of the range is in sight; touching an edge isn't enough. Rows not laid out count
// with their estimates, and while heights are missing the answer is false.
bool RecordingTranscriptView::showsRange(qsizetype location, qsizetype length) const
{
    if (!m_lines || m_lines->rowCount() == 0 || m_heights.size() < m_lines->rowCount())
        return false;
    const qsizetype first = m_lines->rowAt(location);
    const qsizetype last = m_lines->rowAt(std::max(location, location + length - 1));
    const double top = rowTop(first);
    const double bottom = rowTop(last) + m_heights.height(last);
    return top < viewport()->height() && bottom > 0;
}

QList<RecordingTranscriptView::Highlight> RecordingTranscriptView::highlights() const
{
    QList<Highlight> drawn;
    if (m_playing) {
        const SegmentRange line = segmentRange(*m_playing);
        drawn.append({Highlight::Kind::playing, {line.location, line.length}});
    }
    if (m_matches.isEmpty() || !m_lines || m_lines->rowCount() == 0)
        return drawn;
    const qsizetype start = m_lines->rowStart(m_topRow);
    const qsizetype end = m_lines->rowEnd(std::max<qsizetype>(0, m_heights.rowAt(textY(viewport()->height()))));
    // Starts early enough for a match that begins above the view and reaches into it. With the
    // view at 1000 and a longest match of 12, the search begins at 988: one of 12 at 995 is drawn,
    // one of 5 at 990 ends before the view and is passed over.
    auto match = std::lower_bound(m_matches.cbegin(), m_matches.cend(), start - m_longestMatch,
                                  [](const Range& range, qsizetype at) { return range.location < at; });
    for (; match != m_matches.cend() && match->location < end; ++match)
        if (match->location + match->length > start)
            drawn.append({Highlight::Kind::match, *match});
    return drawn;
}

void RecordingTranscriptView::paintEvent(QPaintEvent*)
{
    // Between new rows and the arrange() that follows, heights can be missing, and nothing could
    // be placed.
    if (!m_lines || m_heights.size() < m_lines->rowCount())
        return;
    QPainter painter(viewport());
    const QList<Highlight> drawn = highlights();
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(kPlayingAlpha);
    QTextCharFormat playing;
    playing.setBackground(accent);
    QTextCharFormat match;
    match.setBackground(findHighlight());
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const qsizetype selectionStart = m_caret.selectionStart();
    const qsizetype selectionEnd = m_caret.selectionEnd();
    const int height = viewport()->height();
    double y = -m_topOffset;
    for (qsizetype row = m_topRow; row < m_lines->rowCount() && y < height; ++row) {
        const Laid& laid = laidOut(row);
        const qsizetype start = m_lines->rowStart(row);
        const qsizetype length = laid.layout.text().size();
        QList<QTextLayout::FormatRange> marks;
        // Cuts a range of the text to this row and counts it from the row's start. In a row of 50
        // characters from 100, the range 140 to 170 becomes 10 characters from 40.
        const auto mark = [&](qsizetype from, qsizetype to, const QTextCharFormat& format) {
            from = std::max(from, start);
            to = std::min(to, start + length);
            if (from < to)
                marks.append({int(from - start), int(to - from), format});
        };
        // Matches are drawn over the playing line, and the selection over both.
        for (const Highlight& highlight : drawn)
            mark(highlight.range.location, highlight.range.location + highlight.range.length,
                 highlight.kind == Highlight::Kind::playing ? playing : match);
        mark(selectionStart, selectionEnd, selected);
        laid.layout.draw(&painter, QPointF(kInset, y), marks);
        y += m_heights.height(row);
    }
    paintFocus(painter);
}

// The character position nearest to a point of the viewport. Above the text it is 0 and below it
// the text's end, so a drag that leaves the text selects up to there.
qsizetype RecordingTranscriptView::locationAt(const QPoint& point)
{
    if (!m_lines || m_lines->rowCount() == 0)
        return 0;
    const double y = textY(point.y());
    if (y < 0)
        return 0;
    if (y >= m_heights.total())
        return m_lines->length();
    const qsizetype row = m_heights.rowAt(y);
    const Laid& laid = laidOut(row);
    const double within = y - m_heights.top(row);
    const int lines = laid.layout.lineCount();
    if (lines == 0)
        return m_lines->rowStart(row);
    int line = 0;
    // Stops at the last line in any case, so the spacing under a paragraph belongs to the line
    // above it.
    while (line + 1 < lines && laid.layout.lineAt(line).rect().bottom() <= within)
        ++line;
    return m_lines->rowStart(row) + laid.layout.lineAt(line).xToCursor(point.x() - kInset);
}

// The start of the segment whose time is at this point, if there is one. Only the time's own
// characters on the row's first line count, not the rest of the time column.
std::optional<double> RecordingTranscriptView::linkAt(const QPoint& point)
{
    if (!m_lines || m_lines->rowCount() == 0)
        return std::nullopt;
    const double y = textY(point.y());
    if (y < 0 || y >= m_heights.total())
        return std::nullopt;
    const qsizetype row = m_heights.rowAt(y);
    const Laid& laid = laidOut(row);
    if (laid.link == 0 || laid.layout.lineCount() == 0)
        return std::nullopt;
    const QTextLine line = laid.layout.lineAt(0);
    const double within = y - m_heights.top(row);
    const double x = point.x() - kInset;
    if (within < line.y() || within >= line.y() + line.height() || x < line.cursorToX(0)
        || x >= line.cursorToX(int(laid.link)))
        return std::nullopt;
    // Only rows with a time get this far, and reading the segment without a check relies on such
    // rows having one.
    return m_lines->transcript().segments[*m_lines->segment(row)].start;
}

void RecordingTranscriptView::select(qsizetype anchor, qsizetype position)
{
    // Positions outside the text move to its ends: -5 and 900 in a text of 300 select 0 to 300.
    anchor = std::clamp<qsizetype>(anchor, 0, length());
    position = std::clamp<qsizetype>(position, 0, length());
    if (m_caret.anchor() == anchor && m_caret.position() == position && !m_caret.link())
        return;
    m_caret.select(anchor, position);
    caretMoved(false);
}

QString RecordingTranscriptView::text() const
{
    return text(0, length());
}

QString RecordingTranscriptView::text(qsizetype from, qsizetype to) const
{
    return m_lines ? m_lines->text(from, to) : QString();
}

QString RecordingTranscriptView::selectedText() const
{
    return m_lines ? m_lines->text(m_caret.selectionStart(), m_caret.selectionEnd()) : QString();
}

void RecordingTranscriptView::selectAll()
{
    if (m_lines)
        select(0, m_lines->length());
    copyToSelectionClipboard();
}

void RecordingTranscriptView::copy() const
{
    const QString selected = selectedText();
    if (!selected.isEmpty())
        m_pasteboard->writeString(selected);
}

void RecordingTranscriptView::copyToSelectionClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString selected = selectedText();
    // The selection clipboard is the one X11 pastes with the middle button. An empty selection
    // leaves its content alone.
    if (clipboard->supportsSelection() && !selected.isEmpty())
        clipboard->setText(selected, QClipboard::Selection);
}

QRect RecordingTranscriptView::characterRect(qsizetype location)
{
    return rangeRect(location, 1);
}

// The rectangle in viewport coordinates, possibly out of sight. A range that wraps gives only its
// part on the first line, because cursorToX() stops at the line's end. It is at least a pixel
// wide, also for an empty range.
QRect RecordingTranscriptView::rangeRect(qsizetype location, qsizetype length)
{
    if (!m_lines || m_lines->rowCount() == 0)
        return {};
    const qsizetype row = m_lines->rowAt(location);
    const Laid& laid = laidOut(row);
    const int at = int(location - m_lines->rowStart(row));
    const QTextLine line = laid.layout.lineForTextPosition(at);
    if (!line.isValid())
        return {};
    const double left = line.cursorToX(at);
    const double right = line.cursorToX(int(at + length));
    const QRectF rect(kInset + left, rowTop(row) + line.y(), std::max(1.0, right - left), line.height());
    return rect.toAlignedRect();
}

void RecordingTranscriptView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_pressedAt = point;
    // A press on a time only remembers it and leaves the selection alone. Whether it plays or
    // selects is decided by the release or by the drag.
    m_pressedLink = linkAt(point);
    if (m_pressedLink)
        return;
    const qsizetype location = locationAt(point);
    // With Shift the old anchor stays and the selection grows or shrinks to the new place.
    select(event->modifiers() & Qt::ShiftModifier ? m_caret.anchor() : location, location);
    m_selecting = true;
}

void RecordingTranscriptView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        viewport()->setCursor(linkAt(point) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        return;
    }
    if (m_pressedLink && (point - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Dragging from a time selects, as from any other text.
        m_pressedLink.reset();
        // From where the button went down, not from where the drag was noticed, so that no
        // characters are missed.
        const qsizetype location = locationAt(m_pressedAt);
        select(location, location);
        m_selecting = true;
    }
    if (!m_selecting)
        return;
    // Dragging past the top or the bottom scrolls on.
    QScrollBar* bar = verticalScrollBar();
    // The further outside the pointer, the faster it goes: 15 pixels past the edge scroll by 15
    // with each move.
    if (point.y() < 0)
        bar->setValue(bar->value() + point.y());
    else if (point.y() > viewport()->height())
        bar->setValue(bar->value() + point.y() - viewport()->height());
    // After the scrolling, which moves the rows, so that the selection ends at the row now at the
    // edge.
    select(m_caret.anchor(), locationAt(QPoint(point.x(), std::clamp(point.y(), 0, viewport()->height() - 1))));
}

void RecordingTranscriptView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    if (const std::optional<double> pressed = std::exchange(m_pressedLink, std::nullopt)) {
        // Plays only if the button is let go over a time with the same start as the one pressed;
        // sliding off it cancels.
        if (linkAt(event->position().toPoint()) == pressed && m_playFrom)
            m_playFrom(*pressed);
        return;
    }
    if (std::exchange(m_selecting, false))
        copyToSelectionClipboard();
}

void RecordingTranscriptView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_lines || m_lines->rowCount() == 0 || linkAt(event->position().toPoint()))
        return;
    // The word under the pointer, within its row.
    const qsizetype location = locationAt(event->position().toPoint());
    const qsizetype row = m_lines->rowAt(location);
    const QString shown = m_lines->row(row).text;
    const qsizetype start = m_lines->rowStart(row);
    const auto isWord = [&](qsizetype at) { return at >= 0 && at < shown.size() && shown[at].isLetterOrNumber(); };
    qsizetype from = location - start;
    qsizetype to = from;
    // In "Hello, world", a double click at 9 selects 7 to 12. Between two characters that are
    // neither letters nor digits, the selection stays empty.
    while (isWord(from - 1))
        --from;
    while (isWord(to))
        ++to;
    select(start + from, start + to);
    copyToSelectionClipboard();
}

void RecordingTranscriptView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copying = menu.addAction(tr("Copy"), this, &RecordingTranscriptView::copy);
    copying->setEnabled(m_caret.hasSelection());
    menu.addAction(tr("Select All"), this, &RecordingTranscriptView::selectAll);
    menu.exec(event->globalPos());
}

bool RecordingTranscriptView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (linkAt(help->pos()))
            QToolTip::showText(help->globalPos(), timeHelp(), viewport());
        else
            QToolTip::hideText();
        // Handled in either case; moving from a time to plain text takes the tip away.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace pm
