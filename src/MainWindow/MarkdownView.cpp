/*
 * Shows a Markdown answer as a scrolled column of rows and lays a row out only when it is needed.
 * setAnswer builds the first rows at once and leaves the rest to a loader, whose batches come in
 * through takeRows. A row starts with an estimated height in the scroller, which laidOut replaces
 * with the measured one. arrange then brings width, heights and scroll bar into agreement, and has
 * to follow a change of rows or styles. Selection and hit testing use locations in the whole text,
 * which rowStart ties to positions within a row.
 */
#include "MainWindow/MarkdownView.h"

#include "Foundation/BackgroundRelease.h"
#include "MainWindow/MarkdownAccessible.h"
#include "MainWindow/MarkdownRowLoader.h"
#include "MainWindow/MarkdownRowStyles.h"
#include "MainWindow/MarkdownRows.h"
#include "UI/RowScroller.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

Q_LOGGING_CATEGORY(lcAnswerView, "parleyminder.app.answerview")

// The answer read at once when it is shown: most answers are a few kilobytes.
constexpr qsizetype kFirstCharacters = 16 * 1024;
// Layouts kept beyond the rows in sight, on each side, for scrolling back and forth.
constexpr qsizetype kKeptRows = 64;
// Passed to the styles' faint brush: this one for quote bars and rules, the next for code boxes.
constexpr int kFaintAlpha = 60;
constexpr int kCodeAlpha = 22;

} // namespace

// A row laid out at the column's width, and where its text's lines stand within it.
struct MarkdownView::Laid {
    // The range counts UTF-16 units in the row's laid-out text, not in the whole answer.
    struct Link {
        int from = 0;
        int length = 0;
        QString href;
    };
    QTextLayout layout;
    // Measured from the row's top and without the spacing around the text; both stay 0 for a row
    // without text.
    double textTop = 0;
    double textBottom = 0;
    QList<Link> links;
};

MarkdownView::MarkdownView(QWidget* parent, Opener open)
    : QAbstractScrollArea(parent)
    , m_open(open ? std::move(open) : Opener([](const QUrl& url) { QDesktopServices::openUrl(url); }))
    , m_loader(std::make_unique<MarkdownRowLoader>([this] { takeRows(); }))
    , m_scroller(std::make_unique<RowScroller>(*verticalScrollBar(), kPadding, [this](qsizetype row) { laidOut(row); }))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setAccessibleName(tr("Answer"));
    MarkdownAccessible::install();
    connect(this, &MarkdownView::anchorClicked, this, &MarkdownView::followLink);
    // The styles must exist before rows are estimated. There are no rows yet, so no heights are
    // added here.
    restyle();
    // Gives m_rows its first value, which the accessors read without a check.
    setAnswer(QString());
}

MarkdownView::~MarkdownView()
{
    releaseRows();
}

// Leaves m_rows null, so a caller that keeps the view in use must set new rows straight after, as
// setAnswer does.
void MarkdownView::releaseRows()
{
    // The loader goes first, since its batches are appended to the rows given away below.
    m_loader->stop();
    // The rows of a huge answer take the main thread a long turn to free.
    if (m_rows)
        BackgroundRelease::release(std::shared_ptr<MarkdownRows>(std::move(m_rows)));
}

QString MarkdownView::answer() const
{
    return m_rows->answer();
}

void MarkdownView::setAnswer(const QString& markdown)
{
    releaseRows();
    // What refers to the old rows is reset before new ones come: the selection, the pressed link,
    // the layouts kept by row number and the heights.
    m_anchor = m_position = 0;
    m_pressedLink.reset();
    m_selecting = false;
    m_laid.clear();
    m_scroller->heights().clear();
    m_scroller->toTop();
    m_rows = std::make_unique<MarkdownRows>(markdown);
    // The same builder is later moved to the loader, which goes on where the first rows ended.
    MarkdownRowBuilder builder(markdown);
    std::vector<MarkdownRows::Row> first;
    // The first rows are bounded by their characters alone, never by the clock: a short answer is
    // then whole at once however loaded the machine is.
    m_complete = builder.build(first, QDeadlineTimer(QDeadlineTimer::Forever), kFirstCharacters);
    m_rows->append(first);
    appendHeights();
    arrange();
    viewport()->update();
    // An answer that is whole at once emits neither rowsAdded nor completed, so a caller has to
    // ask isComplete after setting it.
    if (m_complete)
        return;
    qCDebug(lcAnswerView) << "writes an answer of" << markdown.size() << "characters";
    m_loader->start(std::move(builder));
}

// Rows, heights and arrangement are brought up to date before the signals, so a listener finds
// them in agreement. During the last batch's rowsAdded, isComplete is still false; it turns true
// just before completed.
void MarkdownView::takeRows()
{
    MarkdownRowLoader::Batch batch = m_loader->take();
    m_rows->append(batch.rows);
    appendHeights();
    arrange();
    viewport()->update();
    Q_EMIT rowsAdded();
    if (!batch.complete)
        return;
    m_complete = true;
    qCDebug(lcAnswerView) << "wrote the answer," << m_rows->rowCount() << "rows";
    Q_EMIT completed();
}

bool MarkdownView::isComplete() const
{
    return m_complete;
}

qsizetype MarkdownView::rowCount() const
{
    return m_rows->rowCount();
}

QString MarkdownView::rowText(qsizetype row) const
{
    return m_rows->rowText(row);
}

QString MarkdownView::text() const
{
    return text(0, length());
}

QString MarkdownView::text(qsizetype from, qsizetype to) const
{
    return m_rows->text(from, to);
}

qsizetype MarkdownView::length() const
{
    return m_rows->length();
}

// Drops the layouts and goes back to estimated heights, as both depend on the fonts. Arranging and
// repainting are left to the caller.
void MarkdownView::restyle()
{
    m_styles = std::make_unique<MarkdownRowStyles>(font(), palette());
    verticalScrollBar()->setSingleStep(int(std::ceil(fontMetrics().height())));
    m_laid.clear();
    estimateAll();
}

double MarkdownView::columnWidth() const
{
    // The viewport less the padding on both sides, at most kLineWidth; a viewport narrower than
    // the padding gives 1 and not a negative width.
    return std::max(1, std::min(viewport()->width(), kLineWidth + 2 * kPadding) - 2 * kPadding);
}

void MarkdownView::estimateAll()
{
    m_scroller->heights().clear();
    appendHeights();
}

// Adds estimates only for rows that have no height yet, so heights already measured stay. Before a
// width is known it does nothing; arrange estimates all the rows once it has one.
void MarkdownView::appendHeights()
{
    if (m_laidWidth <= 0 || !m_rows)
        return;
    RowHeights& heights = m_scroller->heights();
    for (qsizetype row = heights.size(); row < m_rows->rowCount(); ++row) {
        const MarkdownRows::Row& shown = m_rows->row(row);
        heights.append(m_styles->estimate(shown, shown.shown, m_laidWidth));
    }
}

// Returns the kept layout or makes one, correcting the row's height on the way, so heights read
// before the call may be out of date after it. The reference holds while other rows are added, but
// ends when arrange or restyle drops the layout.
const MarkdownView::Laid& MarkdownView::laidOut(qsizetype row)
{
    if (const auto found = m_laid.find(row); found != m_laid.end())
        return *found->second;
    const MarkdownRows::Row& shown = m_rows->row(row);
    auto laid = std::make_unique<Laid>();
    double height = m_styles->fixedHeight(shown);
    if (MarkdownRowStyles::hasText(shown)) {
        const QList<InlineMarkdown::Run> runs = m_rows->runs(row);
        QString text;
        for (const InlineMarkdown::Run& run : runs) {
            // Noted before the run is appended, so the text's size is the link's start: "See "
            // followed by the link "notes" gives from 4, length 5.
            if (!run.link.isEmpty())
                laid->links.append({int(text.size()), int(run.text.size()), run.link});
            text += run.text;
        }
        const MarkdownRowStyles::Lines across = m_styles->lines(shown, m_laidWidth);
        laid->layout.setText(text);
        laid->layout.setFont(m_styles->font(shown));
        laid->layout.setFormats(m_styles->formats(shown, runs));
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // A list item's marker stands in its column: the tab after it goes to the text's start
        // (tab stops count from the line's start).
        if (across.rest > across.first)
            option.setTabs({QTextOption::Tab(across.rest - across.first, QTextOption::LeftTab)});
        laid->layout.setTextOption(option);
        laid->layout.setCacheEnabled(true);
        double y = m_styles->spaceAbove(shown);
        laid->textTop = y;
        bool first = true;
        laid->layout.beginLayout();
        for (QTextLine line = laid->layout.createLine(); line.isValid(); line = laid->layout.createLine()) {
            // Only the first line starts at the marker's column; wrapped lines start where the
            // item's text does.
            const double x = std::exchange(first, false) ? across.first : across.rest;
            // At least one pixel, for deep indents in a narrow column.
            line.setLineWidth(std::max(1.0, across.end - x));
            line.setPosition(QPointF(x, y));
            y += line.height();
        }
        laid->layout.endLayout();
        laid->textBottom = y;
        // Whole pixels: the rows' tops then meet the scroll bar's values exactly.
        height = std::ceil(y + m_styles->spaceBelow(shown));
    }
    RowHeights& heights = m_scroller->heights();
    // Compared as float, so a height that differs only by rounding is not set again.
    if (heights.height(row) != float(height))
        heights.set(row, height);
    return *m_laid.emplace(row, std::move(laid)).first->second;
}

void MarkdownView::arrange()
{
    // Reached when changing the scroll bar resizes or scrolls the view during a pass. The nested
    // call only asks for another pass, as the outer one is still at work.
    if (m_arranging) {
        m_rearrange = true;
        return;
    }
    m_arranging = true;
    // Showing or hiding the scroll bar changes the width; that comes back as m_rearrange.
    for (int pass = 0; pass < 4; ++pass) {
        // Cleared first, so only a call made during this pass asks for the next. The limit of four
        // ends the loop should the scroll bar's showing and hiding keep changing the width.
        m_rearrange = false;
        const double width = columnWidth();
        // Line breaks depend on the width, so a new one invalidates the layouts and the measured
        // heights alike.
        if (width != m_laidWidth) {
            m_laid.clear();
            m_laidWidth = width;
            estimateAll();
        }
        m_scroller->arrange(viewport()->height());
        if (!m_rearrange)
            break;
    }
    m_arranging = false;
    // Layouts far from sight go: a long answer would otherwise keep every row it ever showed.
    if (qsizetype(m_laid.size()) > 4 * kKeptRows) {
        // Starts above 256 layouts. With rows 500 to 520 in sight, those from 436 to 584 are kept.
        const qsizetype top = m_scroller->topRow();
        const qsizetype last = m_scroller->lastRowInSight(viewport()->height());
        std::erase_if(m_laid, [&](const auto& laid) { return laid.first < top - kKeptRows || laid.first > last + kKeptRows; });
    }
}

void MarkdownView::scrollContentsBy(int, int dy)
{
    if (!m_scroller->scrolled(dy, viewport()->height()))
        return;
    // Rows that come into sight may turn out taller or shorter than estimated, so the column is
    // arranged again before it is painted.
    arrange();
    viewport()->update();
}

void MarkdownView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    arrange();
}

void MarkdownView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange) {
        restyle();
        arrange();
        viewport()->update();
    }
}

void MarkdownView::paintEvent(QPaintEvent*)
{
    // Rows without a height yet cannot be placed, so nothing is painted until the heights have
    // caught up.
    if (m_scroller->heights().size() < m_rows->rowCount())
        return;
    QPainter painter(viewport());
    const int height = viewport()->height();
    // The top row may begin above the viewport: an offset of 12 puts its top at -12.
    double y = -m_scroller->topOffset();
    for (qsizetype row = m_scroller->topRow(); row < m_rows->rowCount() && y < height; ++row) {
        paintRow(painter, row, y);
        // Read after painting, because laying the row out may have corrected its height.
        y += m_scroller->heights().height(row);
    }
}

void MarkdownView::paintRow(QPainter& painter, qsizetype row, double top)
{
    // Comes before the height is read below, which it may change.
    const Laid& laid = laidOut(row);
    const MarkdownRows::Row& shown = m_rows->row(row);
    const double height = m_scroller->heights().height(row);
    const double left = kPadding;
    switch (shown.kind()) {
    case Block::Kind::code: {
        // One rounded box over all the rows of the block: only its first and last rows round.
        const QRectF box(left, top, m_laidWidth, height - (shown.last ? MarkdownRowStyles::kBlockSpacing : 0));
        const double radius = MarkdownRowStyles::kCodeRadius;
        // Where the block goes on above or below, the box is stretched by one radius past the
        // clip, so the round corners are cut off and neighbouring rows join with straight edges.
        const QRectF rounded = box.adjusted(0, shown.first ? 0 : -radius, 0, shown.last ? 0 : radius);
        QPainterPath path;
        path.addRoundedRect(rounded, radius, radius);
        painter.save();
        painter.setClipRect(box);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, m_styles->faint(kCodeAlpha));
        painter.restore();
        break;
    }
    case Block::Kind::quote:
        painter.fillRect(QRectF(left, top + laid.textTop, MarkdownRowStyles::kQuoteBarWidth, laid.textBottom - laid.textTop),
                         m_styles->faint(kFaintAlpha));
        break;
    case Block::Kind::rule:
        painter.fillRect(QRectF(left, top + m_styles->spaceAbove(shown), m_laidWidth, 1), m_styles->faint(kFaintAlpha));
        // Rules and gaps have no text and end here; code and quotes go on to have theirs drawn
        // over the decoration.
        return;
    case Block::Kind::gap:
        return;
    default:
        break;
    }
    const qsizetype start = m_rows->rowStart(row);
    const qsizetype length = laid.layout.text().size();
    // The selection may run backwards, so it is put in order and then cut to this row. With a row
    // of 20 characters starting at 100, a selection from 90 to 105 marks its first 5; a row
    // outside the selection gets from >= to and no mark.
    const qsizetype from = std::max(std::min(m_anchor, m_position), start);
    const qsizetype to = std::min(std::max(m_anchor, m_position), start + length);
    QList<QTextLayout::FormatRange> marks;
    if (from < to) {
        QTextCharFormat selected;
        selected.setBackground(palette().brush(QPalette::Highlight));
        selected.setForeground(palette().brush(QPalette::HighlightedText));
        marks.append({int(from - start), int(to - from), selected});
    }
    // The lines already carry their offsets within the row, so only the row's corner is given.
    laid.layout.draw(&painter, QPointF(left, top), marks);
}

qsizetype MarkdownView::locationAt(const QPoint& point)
{
    return locationAtColumn(point.x(), m_scroller->columnY(point.y()));
}

// Takes y from the top of the whole column, not of the viewport. A point above the column gives
// the start of the text, one below it the end.
qsizetype MarkdownView::locationAtColumn(double x, double y)
{
    const RowHeights& heights = m_scroller->heights();
    if (m_rows->rowCount() == 0 || heights.size() < m_rows->rowCount() || y < 0)
        return 0;
    if (y >= heights.total())
        return length();
    const qsizetype row = heights.rowAt(y);
    const Laid& laid = laidOut(row);
    const int lines = laid.layout.lineCount();
    const qsizetype start = m_rows->rowStart(row);
    // Rules and gaps have no lines, so a point on them gives the row's start.
    if (lines == 0)
        return start;
    const double within = y - heights.top(row);
    // Stops at the last line, so the space below the text counts to that line and the space above
    // it to the first. With line bottoms at 20 and 40, a point at 25 falls on the second.
    int line = 0;
    while (line + 1 < lines && laid.layout.lineAt(line).rect().bottom() <= within)
        ++line;
    return start + laid.layout.lineAt(line).xToCursor(x - kPadding);
}

QRect MarkdownView::characterRect(qsizetype location)
{
    if (m_rows->rowCount() == 0 || m_scroller->heights().size() < m_rows->rowCount())
        return {};
    const qsizetype row = m_rows->rowAt(location);
    const Laid& laid = laidOut(row);
    // A location past the row's laid-out text is moved to its end.
    const int at = int(std::clamp<qsizetype>(location - m_rows->rowStart(row), 0, laid.layout.text().size()));
    const QTextLine line = laid.layout.lineForTextPosition(at);
    // A row without text has no line, which gives an empty rectangle.
    if (!line.isValid())
        return {};
    const double left = line.cursorToX(at);
    // At the end of the text there is no next character to measure to, so the rectangle is one
    // pixel wide.
    const double right = at < laid.layout.text().size() ? line.cursorToX(at + 1) : left + 1;
    const QRectF rect(kPadding + left, m_scroller->rowTop(row) + line.y(), std::max(1.0, right - left), line.height());
    return rect.toAlignedRect();
}

void MarkdownView::scrollToVisible(qsizetype location, qsizetype length)
{
    if (m_rows->rowCount() == 0 || m_scroller->heights().size() < m_rows->rowCount())
        return;
    // The last character of the range, not the one after it: location 10 with length 5 gives 14,
    // and a length of 0 gives 10 itself.
    const qsizetype end = std::max(location, location + length - 1);
    const qsizetype first = m_rows->rowAt(location);
    const qsizetype last = m_rows->rowAt(end);
    // The rows' own lines: a folded row can be taller than the view.
    const auto lineOf = [&](qsizetype row, qsizetype at) {
        const Laid& laid = laidOut(row);
        const QTextLine line = laid.layout.lineForTextPosition(
            int(std::clamp<qsizetype>(at - m_rows->rowStart(row), 0, laid.layout.text().size())));
        // A row without text counts with its full height.
        return line.isValid() ? QRectF(line.rect()) : QRectF(0, 0, 0, m_scroller->heights().height(row));
    };
    // Whole pixels: the range's characters are then wholly in view.
    m_scroller->reveal(first, std::floor(lineOf(first, location).top()), last, std::ceil(lineOf(last, end).bottom()),
                       viewport()->height());
    arrange();
    viewport()->update();
}

} // namespace pm
