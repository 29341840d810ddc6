/*
 * Keeps an answer's rows, their layouts and the selection in step, and paints the rows in sight.
 * setAnswer builds the first rows at once and, if more remain, hands the builder to the loader,
 * whose callback takeRows appends the later batches. Heights are brought up to date after rows are
 * appended and before the view is arranged and repainted. A row is laid out by layOut, and
 * painting, character rectangles and scrolling read that same layout. The selection is kept as two
 * locations in the whole text and cut to each row when painted.
 */
#include "MainWindow/Answers/MarkdownView.h"

#include "Foundation/BackgroundRelease.h"
#include "MainWindow/Answers/MarkdownAccessible.h"
#include "MainWindow/Answers/MarkdownRowLoader.h"
#include "MainWindow/Answers/MarkdownRowStyles.h"
#include "MainWindow/Answers/MarkdownRows.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

Q_LOGGING_CATEGORY(lcAnswerView, "parleyminder.app.answerview")

// The answer read at once when it is shown: most answers are a few kilobytes.
constexpr qsizetype kFirstCharacters = 16 * 1024;
constexpr int kFaintAlpha = 60;
constexpr int kCodeAlpha = 22;

} // namespace

MarkdownView::MarkdownView(QWidget* parent, Opener open)
    : RowTextView(kPadding, parent)
    , m_open(open ? std::move(open) : Opener([](const QUrl& url) { QDesktopServices::openUrl(url); }))
    , m_loader(std::make_unique<MarkdownRowLoader>([this] { takeRows(); }))
{
    setAccessibleName(tr("Answer"));
    MarkdownAccessible::install();
    connect(this, &MarkdownView::anchorClicked, this, &MarkdownView::followLink);
    // The styles come before the first answer, since estimate and layOut read them. There are no
    // rows yet, so restyle leaves out the relayout.
    restyle();
    setAnswer(QString());
}

MarkdownView::~MarkdownView()
{
    releaseRows();
}

void MarkdownView::releaseRows()
{
    // The loader stops before the rows are given up, because takeRows appends to m_rows. A copy
    // still being made may share the rows, and its own pointer keeps them alive.
    m_loader->stop();
    // The rows of a huge answer take the main thread a long turn to free.
    if (m_rows)
        BackgroundRelease::release(std::move(m_rows));
}

QString MarkdownView::answer() const
{
    return m_rows->answer();
}

void MarkdownView::setAnswer(const QString& markdown)
{
    releaseRows();
    // Both ends are locations in the old text and would mark unrelated characters in the new one.
    m_anchor = m_position = 0;
    dropPress();
    scroller().toTop();
    m_rows = std::make_shared<MarkdownRows>(markdown);
    // This builder is later moved into the loader, so the background reading goes on from where
    // the first build stopped instead of starting again.
    MarkdownRowBuilder builder(markdown);
    std::vector<MarkdownRows::Row> first;
    // The first rows are bounded by their characters alone, never by the clock: a short answer is
    // then whole at once however loaded the machine is.
    m_complete = builder.build(first, QDeadlineTimer(QDeadlineTimer::Forever), kFirstCharacters);
    m_rows->append(first);
    relayout();
    arrange();
    viewport()->update();
    if (m_complete)
        return;
    qCDebug(lcAnswerView) << "writes an answer of" << markdown.size() << "characters";
    m_loader->start(std::move(builder));
}

void MarkdownView::takeRows()
{
    MarkdownRowLoader::Batch batch = m_loader->take();
    m_rows->append(batch.rows);
    // Rows are added only at the end here, so heights are appended for them, where setAnswer lays
    // everything out anew.
    appendHeights();
    arrange();
    viewport()->update();
    // The last batch sends both signals, this one first, and isComplete is still false while its
    // receivers run.
    Q_EMIT rowsAdded();
    if (!batch.complete)
        return;
    // Set only after the last append: from now on a large copy shares m_rows with another thread
    // instead of copying rows, so nothing may be added to them any more.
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

qsizetype MarkdownView::rowStart(qsizetype row) const
{
    return m_rows->rowStart(row);
}

qsizetype MarkdownView::rowAt(qsizetype location) const
{
    return m_rows->rowAt(location);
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

void MarkdownView::restyle()
{
    m_styles = std::make_unique<MarkdownRowStyles>(font(), palette());
    verticalScrollBar()->setSingleStep(int(std::ceil(fontMetrics().height())));
    // restyle first runs in the constructor, before there are rows. Later a new font or palette
    // makes the existing layouts stale.
    if (m_rows)
        relayout();
}

double MarkdownView::textWidth() const
{
    // A viewport 1000 wide gives min(1000, 760) - 40 = 720, one 500 wide gives 460, and a very
    // narrow one still gives 1.
    return std::max(1, std::min(viewport()->width(), kLineWidth + 2 * kPadding) - 2 * kPadding);
}

double MarkdownView::estimate(qsizetype row) const
{
    const MarkdownRows::Row& shown = m_rows->row(row);
    return m_styles->estimate(shown, shown.shown, laidWidth());
}

RowTextView::Measured MarkdownView::layOut(qsizetype row)
{
    const MarkdownRows::Row& shown = m_rows->row(row);
    auto laid = std::make_unique<Laid>();
    // A row without text keeps this height and an empty layout, so its textTop and textBottom stay
    // 0.
    double height = m_styles->fixedHeight(shown);
    if (MarkdownRowStyles::hasText(shown)) {
        const QList<InlineMarkdown::Run> runs = m_rows->runs(row);
        QString text;
        for (const InlineMarkdown::Run& run : runs) {
            // Links are kept as offsets in the row's text, taken before the run is added: "see "
            // followed by a linked "docs" gives from 4, length 4.
            if (!run.link.isEmpty())
                laid->links.append({int(text.size()), int(run.text.size()), run.link});
            text += run.text;
        }
        // The first line starts at first and the wrapped ones at rest. With 10 and 34 the tab stop
        // lies 24 into the first line, which puts its text above that of the wrapped lines.
        const MarkdownRowStyles::Lines across = m_styles->lines(shown, laidWidth());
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
        // Rows are drawn again at each repaint, and the cache spares Qt from shaping their text
        // every time.
        laid->layout.setCacheEnabled(true);
        double y = m_styles->spaceAbove(shown);
        laid->textTop = y;
        bool first = true;
        laid->layout.beginLayout();
        for (QTextLine line = laid->layout.createLine(); line.isValid(); line = laid->layout.createLine()) {
            const double x = std::exchange(first, false) ? across.first : across.rest;
            // A deeply indented item in a narrow view may have no width left, and the line still
            // needs some to be laid out.
            line.setLineWidth(std::max(1.0, across.end - x));
            line.setPosition(QPointF(x, y));
            // y starts below the space above the text, so line positions count from the row's top.
            // paintRow, linkAt and characterRect rely on that and don't add the space again.
            y += line.height();
        }
        laid->layout.endLayout();
        laid->textBottom = y;
        // Whole pixels: the rows' tops then meet the scroll bar's values exactly.
        height = std::ceil(y + m_styles->spaceBelow(shown));
    }
    return {std::move(laid), height};
}

void MarkdownView::activateLink(const QString& link)
{
    Q_EMIT anchorClicked(QUrl(link));
}

void MarkdownView::paintEvent(QPaintEvent*)
{
    if (!isMeasured())
        return;
    QPainter painter(viewport());
    const int height = viewport()->height();
    // The top row may begin above the viewport: with 30 pixels of it scrolled past, painting
    // starts at -30.
    double y = -scroller().topOffset();
    for (qsizetype row = scroller().topRow(); row < m_rows->rowCount() && y < height; ++row) {
        paintRow(painter, row, y);
        y += heights().height(row);
    }
}

void MarkdownView::paintRow(QPainter& painter, qsizetype row, double top)
{
    const Laid& laid = this->laid(row);
    const MarkdownRows::Row& shown = m_rows->row(row);
    const double height = heights().height(row);
    const double left = kPadding;
    switch (shown.kind()) {
    case Block::Kind::code: {
        // One rounded box over all the rows of the block: only its first and last rows round.
        const QRectF box(left, top, laidWidth(), height - (shown.last ? MarkdownRowStyles::kBlockSpacing : 0));
        const double radius = MarkdownRowStyles::kCodeRadius;
        // Where the block goes on, the shape reaches one radius beyond the row, so its round
        // corners fall outside the clip and neighbouring rows join with straight edges.
        const QRectF rounded = box.adjusted(0, shown.first ? 0 : -radius, 0, shown.last ? 0 : radius);
        QPainterPath path;
        path.addRoundedRect(rounded, radius, radius);
        // The clip and the antialiasing are for the box alone; restoring the painter keeps them
        // off the text and the rows after it.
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
        painter.fillRect(QRectF(left, top + m_styles->spaceAbove(shown), laidWidth(), 1), m_styles->faint(kFaintAlpha));
        // A rule and a gap have no text to draw, so they leave before the selection is worked out;
        // code and quotes go on to it.
        return;
    case Block::Kind::gap:
        return;
    default:
        break;
    }
    const qsizetype start = m_rows->rowStart(row);
    const qsizetype length = laid.layout.text().size();
    // The selection cut to this row: for a row at 100 with 40 characters, a selection from 90 to
    // 120 gives 100 to 120, marked as 0 to 20. A selection that lies elsewhere leaves from at or
    // past to, and nothing is marked.
    const qsizetype from = std::max(std::min(m_anchor, m_position), start);
    const qsizetype to = std::min(std::max(m_anchor, m_position), start + length);
    QList<QTextLayout::FormatRange> marks;
    if (from < to) {
        QTextCharFormat selected;
        selected.setBackground(palette().brush(QPalette::Highlight));
        selected.setForeground(palette().brush(QPalette::HighlightedText));
        marks.append({int(from - start), int(to - from), selected});
    }
    laid.layout.draw(&painter, QPointF(left, top), marks);
}

QRect MarkdownView::characterRect(qsizetype location)
{
    if (m_rows->rowCount() == 0 || !isMeasured())
        return {};
    const qsizetype row = m_rows->rowAt(location);
    const QTextLayout& layout = laidOut(row).layout;
    // The location of the line break after a row falls just past its text, so it is held to the
    // text's end and gets a rectangle one pixel wide there.
    const int at = int(std::clamp<qsizetype>(location - m_rows->rowStart(row), 0, layout.text().size()));
    const QTextLine line = layout.lineForTextPosition(at);
    if (!line.isValid())
        return {};
    const double left = line.cursorToX(at);
    const double right = at < layout.text().size() ? line.cursorToX(at + 1) : left + 1;
    // In right-to-left text the next cursor position lies to the left, which would make the width
    // negative. At least 1 keeps the rectangle from being empty, which locationBelow takes to mean
    // there is no place.
    const QRectF rect(kPadding + left, scroller().rowTop(row) + line.y(), std::max(1.0, right - left), line.height());
    return rect.toAlignedRect();
}

void MarkdownView::scrollToVisible(qsizetype location, qsizetype length)
{
    if (m_rows->rowCount() == 0 || !isMeasured())
        return;
    // The last character rather than the end: 50 with length 5 gives 54. A length of 0 would give
    // 49 and is raised to the location itself.
    const qsizetype end = std::max(location, location + length - 1);
    const qsizetype first = m_rows->rowAt(location);
    const qsizetype last = m_rows->rowAt(end);
    // The rows' own lines: a folded row can be taller than the view.
    const auto lineOf = [&](qsizetype row, qsizetype at) {
        const QTextLayout& layout = laidOut(row).layout;
        const QTextLine line = layout.lineForTextPosition(
            int(std::clamp<qsizetype>(at - m_rows->rowStart(row), 0, layout.text().size())));
        // A row without lines, such as a rule, is brought into view by its whole height.
        return line.isValid() ? QRectF(line.rect()) : QRectF(0, 0, 0, heights().height(row));
    };
    // Whole pixels: the range's characters are then wholly in view.
    scroller().reveal(first, std::floor(lineOf(first, location).top()), last, std::ceil(lineOf(last, end).bottom()),
                       viewport()->height());
    arrange();
    viewport()->update();
}

} // namespace pm
