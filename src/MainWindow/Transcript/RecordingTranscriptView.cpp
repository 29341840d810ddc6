/*
 * Shows a transcript as rows of text laid out on demand, and keeps playback, search matches, the
 * selection and the time links in step with it. A new transcript passed to update() has its rows
 * made by makeSlice(), which runs once directly and then from a zero timer until the rows are made
 * and searched; an unchanged one just follows the time and searches. Row heights start as
 * estimate() and become exact through layOut(). Painting reads m_playing, m_matches and the caret,
 * so a change to them has to be followed by a viewport update.
 */
#include "MainWindow/Transcript/RecordingTranscriptView.h"

#include "Foundation/BackgroundRelease.h"
#include "MainWindow/Transcript/TranscriptAccessible.h"
#include "UI/Pasteboard.h"

#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLoggingCategory>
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

// Matches stand out in yellow in every palette: the highlight colour already marks the
// selection and, faintly, the playing line.
QColor matchColour()
{
    return QColor(255, 230, 0);
}

// The enumerator's value is the line kind's place in m_metrics, which restyle() fills and
// estimate() reads.
size_t index(TranscriptLines::Line line)
{
    return size_t(line);
}

} // namespace

RecordingTranscriptView::RecordingTranscriptView(Services services, QWidget* parent)
    : RowTextView(kInset, parent)
    , m_playFrom(std::move(services.playFrom))
    , m_pasteboard(services.pasteboard ? *services.pasteboard : Pasteboard::general())
{
    // Before the accessible name is set: setting it makes the interface kept for the view's life.
    TranscriptAccessible::install();
    // The viewport doesn't paint a background of its own, so what lies behind it shows through.
    viewport()->setAutoFillBackground(false);
    setAccessibleName(tr("Transcript"));
    // Single shot: a slice starts the next one itself while work is left, so an idle view has no
    // timer running.
    m_making.setSingleShot(true);
    connect(&m_making, &QTimer::timeout, this, &RecordingTranscriptView::makeSlice);
}

RecordingTranscriptView::~RecordingTranscriptView()
{
    releaseLines();
}

// Leaves m_lines null, so it has to run before a new text is assigned: the assignment would
// otherwise free the old one on the main thread.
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

// No text counts as complete: nothing is waiting to be made.
bool RecordingTranscriptView::isComplete() const
{
    return !m_lines || m_lines->isComplete();
}

void RecordingTranscriptView::update(const Transcript& transcript, std::optional<double> playbackTime,
                                     const QStringList& searchTerms)
{
    const bool makes = showTranscript(transcript);
    // Set after showTranscript(), which clears it for a new text. While rows are still being made
    // the time is just remembered here, and the last building slice follows it.
    m_wantedTime = playbackTime;
    if (makes) {
        // The slices search the rows as they make them, and follow the time once they are all made.
        m_search = TranscriptMatches(searchTerms);
        makeSlice();
        return;
    }
    // The time is followed before the search, as in makeSlice(), so when both scroll, the first
    // match has the last word.
    if (isComplete())
        follow(playbackTime);
    search(searchTerms);
}

// Returns whether there are rows to make; false means the same transcript is already held and
// nothing was touched. On true the caller has to run makeSlice(), since no row is made here.
bool RecordingTranscriptView::showTranscript(const Transcript& transcript)
{
    if (m_lines && m_lines->transcript() == transcript)
        return false;
    // Matches belong to the text they were found in.
    m_search = TranscriptMatches();
    m_searchShown = false;
    m_matches.clear();
    m_longestMatch = 0;
    m_wantedTime.reset();
    m_writesOn = false;
    // When the lines held can go on to the new transcript, the rows made, the caret, the playing
    // segment and the scroll position stay. Otherwise they all start afresh.
    if (m_lines && m_lines->continueWith(transcript)) {
        qCDebug(lcTranscriptView) << "goes on to" << transcript.segments.size() << "segments";
    } else {
        qCDebug(lcTranscriptView) << "writes a transcript of" << transcript.segments.size() << "segments";
        // Read before toTop() loses it: the top row and the offset into it, which
        // beforeArranging() restores once the new text has enough rows.
        if (m_lines)
            m_keptTop = std::pair(scroller().topRow(), scroller().topOffset());
        releaseLines();
        m_lines = std::make_unique<TranscriptLines>(transcript);
        m_playing.reset();
        m_caret = TextCaret();
        dropPress();
        scroller().toTop();
        restyle();
    }
    return true;
}

// Needs m_lines, as the styles depend on the transcript and on whether it is timed. The metrics
// are taken from the new fonts before relayout(), because estimate() works from them.
void RecordingTranscriptView::restyle()
{
    if (!m_lines)
        return;
    m_styles = std::make_unique<TranscriptTextStyles>(m_lines->transcript(), m_lines->isTimed());
    for (const auto line : {TranscriptLines::Line::header, TranscriptLines::Line::gap, TranscriptLines::Line::body,
                            TranscriptLines::Line::footer}) {
        const QFontMetricsF metrics(m_styles->font(line));
        m_metrics[index(line)] = {metrics.height(), metrics.averageCharWidth()};
    }
    // One step of the scroll bar is one body line, rounded up to a whole pixel.
    verticalScrollBar()->setSingleStep(int(std::ceil(m_metrics[index(TranscriptLines::Line::body)].line)));
    relayout();
}

// Makes rows and searches them until the time is up, then hands over to the timer. It also runs
// over a complete text whose search is too long to do at once; then `builds` is false and nothing
// is arranged or followed.
void RecordingTranscriptView::makeSlice()
{
    // The rows' heights are estimated within the slice's time too, a step of rows at a time, and
    // the search keeps up with the rows made.
    const QDeadlineTimer deadline(m_sliceMs);
    const bool builds = !m_lines->isComplete();
    // A text's first slice ends once it has the rows that fit in sight: they show at once, and
    // the termination signal and input are served before the rest.
    const double lineHeight = std::max(1.0, m_metrics[index(TranscriptLines::Line::body)].line);
    // A viewport 600 high with lines of 20 lets the first slice go on to 31 more rows than there
    // were. Later slices have m_writesOn set and are bounded by time alone.
    const qsizetype enough = m_writesOn ? std::numeric_limits<qsizetype>::max()
                                        : m_lines->rowCount() + qsizetype(viewport()->height() / lineHeight) + 1;
    bool building = builds;
    bool searching = false;
    // The body runs before the deadline is checked, so a slice gets at least one step done however
    // short its time. Once building has ended the row limit no longer applies, and the search may
    // use the time that is left.
    do {
        if (building) {
            building = !m_lines->buildStep();
            appendHeights();
        }
        searching = m_search.step(*m_lines);
    } while ((building || searching) && !deadline.hasExpired() && (!building || m_lines->rowCount() < enough));
    if (builds) {
        arrange();
        viewport()->update();
    }
    // Returning here holds back the playing segment and the matches until the last row is made, so
    // the view doesn't scroll to them while the text still grows.
    if (building) {
        // Said once a text, for diagnostics and tests: it is being written, with rows still to come.
        if (!std::exchange(m_writesOn, true))
            qCDebug(lcTranscriptView) << "has more rows to write";
        m_making.start(0);
        return;
    }
    if (builds) {
        qCDebug(lcTranscriptView) << "wrote the transcript";
        follow(m_wantedTime);
    }
    // m_searchShown keeps a further slice from showing the same matches again, which would scroll
    // back to the first one.
    if (searching)
        m_making.start(0);
    else if (!m_searchShown)
        showMatches();
}

// Marks the segment playing at `time`; no time, or one before the first segment, clears the mark.
// Segments are looked up among the segmentCount() first ones of the transcript.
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
    // Scrolls along only if the segment played until now is in sight, or none was: a reader who
    // has scrolled elsewhere isn't pulled back.
    const bool scrolls = !m_playing || showsRange(was.location, was.length);
    m_playing = found;
    viewport()->update();
    const SegmentRange playing = segmentRange(*found);
    if (scrolls)
        scrollToVisible(playing.location, playing.length);
}

// The same terms again do nothing, so repeated updates during playback don't scroll back to the
// first match. A short text is searched to its end here; one longer than kAtOnce goes to the
// slices, with no matches drawn until they finish.
void RecordingTranscriptView::search(const QStringList& terms)
{
    if (terms == m_search.terms())
        return;
    m_search = TranscriptMatches(terms);
    m_searchShown = false;
    // While rows are being made, the slices search them as they come.
    if (!isComplete())
        return;
    m_matches.clear();
    m_longestMatch = 0;
    viewport()->update();
    if (length() > TranscriptMatches::kAtOnce) {
        m_making.start(0);
        return;
    }
    while (m_search.step(*m_lines))
        continue;
    showMatches();
}

void RecordingTranscriptView::showMatches()
{
    m_searchShown = true;
    m_matches = m_search.ranges();
    m_longestMatch = m_search.longest();
    // The matches are the search's too: a non-const look would copy them all.
    if (!m_matches.isEmpty())
        scrollToVisible(m_matches.constFirst().location, m_matches.constFirst().length);
    viewport()->update();
}

// In a viewport too narrow for the narrowest column the result is wider than the viewport.
int RecordingTranscriptView::columnWidth() const
{
    // A readable column at the left inset, however wide the window.
    return std::max(kNarrowestColumn, std::min(kWidestColumn, viewport()->width() - 2 * kInset)) + 2 * kInset;
}

// Guesses a row's height from its character count, without laying it out. 200 characters averaging
// 7 wide in a width of 500 make 2.8, so 3 lines; at 18 a line that is 54, plus the spacing if the
// row ends its line. The line break isn't counted, and an empty row still gets one line.
double RecordingTranscriptView::estimate(qsizetype row) const
{
    const TranscriptLines::Line line = m_lines->line(row);
    const Metrics& metrics = m_metrics[index(line)];
    const bool indented = line == TranscriptLines::Line::body;
    const double width = std::max(1.0, laidWidth() - (indented ? m_styles->timeColumn : 0));
    const bool ends = m_lines->endsLine(row);
    const qsizetype characters = m_lines->rowEnd(row) - m_lines->rowStart(row) - (ends ? 1 : 0);
    const double rows = std::max(1.0, std::ceil(double(characters) * metrics.character / width));
    return std::ceil(rows * metrics.line + (ends ? m_styles->spacing(line) : 0));
}

// Builds the row's layout and its exact height. The time's length is kept in `link`, which
// linkAt() measures from the row's start.
RowTextView::Measured RecordingTranscriptView::layOut(qsizetype row)
{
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
    // The tab stop puts the text after the time at the same column where wrapped lines begin.
    if (column > 0) {
        option.setTabs({QTextOption::Tab(column, QTextOption::LeftTab)});
        option.setTabStopDistance(column);
    }
    laid->layout.setTextOption(option);
    // Keeps the shaped text after endLayout(), as painting and caret geometry ask for it again and
    // again.
    laid->layout.setCacheEnabled(true);
    // Wrapped rows and the further rows of a folded line continue under the text, not the time.
    bool first = m_lines->beginsLine(row);
    double y = 0;
    laid->layout.beginLayout();
    for (QTextLine text = laid->layout.createLine(); text.isValid(); text = laid->layout.createLine()) {
        const double x = first ? 0 : column;
        first = false;
        // The width comes before height() is read: a line has no text, and so no proper height,
        // until it is set. Continued lines are narrower by the column they are moved in.
        text.setLineWidth(std::max(1.0, laidWidth() - x));
        text.setPosition(QPointF(x, y));
        y += text.height();
    }
    laid->layout.endLayout();
    // Whole pixels: the rows' tops then meet the scroll bar's values exactly.
    return {std::move(laid), std::ceil(y + (m_lines->endsLine(row) ? m_styles->spacing(line) : 0))};
}

// Puts a replaced text's scroll position back as soon as its row exists. If the new text ends
// sooner, the last row is taken: row 400 kept, 250 rows made, gives row 249.
void RecordingTranscriptView::beforeArranging()
{
    const qsizetype rows = rowCount();
    if (m_keptTop && (m_keptTop->first < rows || isComplete())) {
        scroller().setTop(std::min(m_keptTop->first, std::max<qsizetype>(0, rows - 1)), m_keptTop->second);
        m_keptTop.reset();
    }
}

void RecordingTranscriptView::scrollToVisible(qsizetype location, qsizetype length)
{
    if (!m_lines || m_lines->rowCount() == 0)
        return;
    const qsizetype first = m_lines->rowAt(location);
    // The last position inside the range: location 10 with length 5 ends at 14, and with length 0
    // at 10 itself.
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
    scroller().reveal(first, lineOf(first, location).top(), last, lineOf(last, end).bottom(), viewport()->height());
    arrange();
    viewport()->update();
}

// Judged by whole rows: a range counts as shown when any part of its rows is in sight, even if its
// own line isn't.
bool RecordingTranscriptView::showsRange(qsizetype location, qsizetype length) const
{
    if (!m_lines || m_lines->rowCount() == 0 || !isMeasured())
        return false;
    const qsizetype first = m_lines->rowAt(location);
    const qsizetype last = m_lines->rowAt(std::max(location, location + length - 1));
    const double top = scroller().rowTop(first);
    const double bottom = scroller().rowTop(last) + heights().height(last);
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
    const qsizetype start = m_lines->rowStart(scroller().topRow());
    const qsizetype end = m_lines->rowEnd(scroller().lastRowInSight(viewport()->height()));
    // A match may start above the rows in sight and reach into them, so the look begins earlier by
    // the longest match: for rows from 1000 and a longest match of 12, at 988. Those ending by
    // 1000 are dropped below. The matches have to be sorted by location.
    auto match = std::lower_bound(m_matches.cbegin(), m_matches.cend(), start - m_longestMatch,
                                  [](const Range& range, qsizetype at) { return range.location < at; });
    for (; match != m_matches.cend() && match->location < end; ++match)
        if (match->location + match->length > start)
            drawn.append({Highlight::Kind::match, *match});
    return drawn;
}

void RecordingTranscriptView::paintEvent(QPaintEvent*)
{
    if (!m_lines || !isMeasured())
        return;
    QPainter painter(viewport());
    const QList<Highlight> drawn = highlights();
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(kPlayingAlpha);
    QTextCharFormat playing;
    playing.setBackground(accent);
    QTextCharFormat match;
    match.setBackground(matchColour());
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const qsizetype selectionStart = m_caret.selectionStart();
    const qsizetype selectionEnd = m_caret.selectionEnd();
    const int height = viewport()->height();
    // The top row may be partly scrolled out, so drawing starts above the viewport by that offset.
    double y = -scroller().topOffset();
    for (qsizetype row = scroller().topRow(); row < m_lines->rowCount() && y < height; ++row) {
        const Laid& laid = static_cast<const Laid&>(laidOut(row));
        const qsizetype start = m_lines->rowStart(row);
        const qsizetype length = laid.layout.text().size();
        QList<QTextLayout::FormatRange> marks;
        // Clips a range of the text to this row and makes it relative to it: in a row of 40
        // characters from 100, the range 130 to 150 becomes 10 characters from 30. A range over
        // several rows is thus marked piece by piece.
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
        y += heights().height(row);
    }
    paintFocus(painter);
}

// The time link under a point of the viewport, none beside it. Just the row's first line is
// tested, from its start to the end of the time.
std::optional<QString> RecordingTranscriptView::linkAt(const QPoint& point)
{
    if (!m_lines || m_lines->rowCount() == 0)
        return std::nullopt;
    const double y = scroller().columnY(point.y());
    if (y < 0 || y >= heights().total())
        return std::nullopt;
    const qsizetype row = heights().rowAt(y);
    const Laid& laid = static_cast<const Laid&>(laidOut(row));
    if (laid.link == 0 || laid.layout.lineCount() == 0)
        return std::nullopt;
    const QTextLine line = laid.layout.lineAt(0);
    const double within = y - heights().top(row);
    const double x = point.x() - kInset;
    if (within < line.y() || within >= line.y() + line.height() || x < line.cursorToX(0)
        || x >= line.cursorToX(int(laid.link)))
        return std::nullopt;
    // The row has a time span here, so its segment is dereferenced without a check.
    const std::optional<double> start = m_lines->transcript().segments[*m_lines->segment(row)].start;
    return start ? std::optional(link(*start)) : std::nullopt;
}

// A link that time() can't read, such as one of another scheme, is ignored.
void RecordingTranscriptView::activateLink(const QString& link)
{
    if (const std::optional<double> seconds = time(link); seconds && m_playFrom)
        m_playFrom(*seconds);
}

void RecordingTranscriptView::select(qsizetype anchor, qsizetype position)
{
    anchor = std::clamp<qsizetype>(anchor, 0, length());
    position = std::clamp<qsizetype>(position, 0, length());
    // With a time link focused the same range still goes on, so that the caret's state is set
    // anew.
    if (m_caret.anchor() == anchor && m_caret.position() == position && !m_caret.link())
        return;
    m_caret.select(anchor, position);
    // No reveal: selecting leaves the scroll position alone, but repaints and tells the accessible
    // interface.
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

void RecordingTranscriptView::copy() const
{
    const QString selected = selectedText();
    // An empty selection leaves what is on the pasteboard as it was.
    if (!selected.isEmpty())
        m_pasteboard.writeString(selected);
}

QRect RecordingTranscriptView::characterRect(qsizetype location)
{
    return rangeRect(location, 1);
}

// In viewport coordinates, on the line that holds `location`. At least one pixel wide, so a
// position with no character after it, as at a line's end, still has a place.
QRect RecordingTranscriptView::rangeRect(qsizetype location, qsizetype length)
{
    if (!m_lines || m_lines->rowCount() == 0)
        return {};
    const qsizetype row = m_lines->rowAt(location);
    const QTextLine line = laidOut(row).layout.lineForTextPosition(int(location - m_lines->rowStart(row)));
    if (!line.isValid())
        return {};
    const int at = int(location - m_lines->rowStart(row));
    const double left = line.cursorToX(at);
    const double right = line.cursorToX(int(at + length));
    const QRectF rect(kInset + left, scroller().rowTop(row) + line.y(), std::max(1.0, right - left), line.height());
    return rect.toAlignedRect();
}

bool RecordingTranscriptView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (linkAt(help->pos()))
            QToolTip::showText(help->globalPos(), timeHelp(), viewport());
        else
            QToolTip::hideText();
        // The tool tip event is handled either way; away from a time, a tip still showing is taken
        // down.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace pm
