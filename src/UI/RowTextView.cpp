/*
 * Shows text as rows that are laid out only when needed, and handles scrolling, selection, links
 * and copying over them. `laidOut` makes a row's layout on demand and corrects its estimated
 * height, and `arrange` brings width, layouts and scroll bar into agreement after a change. Mouse
 * points go through the scroller to a place in the column and from there to a location in the
 * whole text, which is what the selection is made of.
 */
#include "UI/RowTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace pm {

namespace {

// Layouts kept beyond the rows in sight, on each side, for scrolling back and forth.
constexpr qsizetype kKeptRows = 64;

} // namespace

// The scroller only stores the lambda while it is being constructed; no row is laid out until the
// first `arrange`.
RowTextView::RowTextView(double inset, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_inset(inset)
    , m_scroller(*verticalScrollBar(), inset, [this](qsizetype row) { laidOut(row); })
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button held wouldn't arrive and the cursor couldn't change
    // over links.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
}

RowTextView::~RowTextView() = default;

QString RowTextView::selectedText() const
{
    // The anchor lies after the position when the selection was dragged backwards.
    const auto [anchor, position] = selection();
    return text(std::min(anchor, position), std::max(anchor, position));
}

void RowTextView::selectAll()
{
    select(0, length());
    copyToSelectionClipboard();
}

void RowTextView::copyToSelectionClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have this second clipboard. An empty selection leaves its
    // contents alone.
    if (!clipboard->supportsSelection())
        return;
    const QString selected = selectedText();
    if (!selected.isEmpty())
        clipboard->setText(selected, QClipboard::Selection);
}

void RowTextView::dropPress()
{
    m_pressedLink.reset();
    m_selecting = false;
}

// False tells the caller that the key is still unhandled.
bool RowTextView::editKey(QKeyEvent* event)
{
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else
        return false;
    return true;
}

// The row must already have a height, if only an estimate. Don't hold the reference across
// `relayout` or `arrange`, which may drop the layout.
const RowTextView::RowLayout& RowTextView::laidOut(qsizetype row)
{
    if (const auto found = m_laid.find(row); found != m_laid.end())
        return *found->second;
    Measured measured = layOut(row);
    RowHeights& heights = m_scroller.heights();
    // Heights are stored as float, so a double such as 18.1 has to be rounded before comparing or
    // it would look changed every time.
    if (heights.height(row) != float(measured.height))
        heights.set(row, measured.height);
    return *m_laid.emplace(row, std::move(measured.laid)).first->second;
}

void RowTextView::relayout()
{
    // Only layouts and heights go; the scroller keeps its top row and offset, so the reader stays
    // near the same text.
    m_laid.clear();
    m_scroller.heights().clear();
    appendHeights();
}

void RowTextView::appendHeights()
{
    // Before the first `arrange` there is no width to estimate with. Later calls add only rows
    // that have no height yet, leaving measured ones as they are.
    if (m_laidWidth <= 0)
        return;
    RowHeights& heights = m_scroller.heights();
    heights.reserve(std::max(rowsExpected(), rowCount()));
    for (qsizetype row = heights.size(); row < rowCount(); ++row)
        heights.append(estimate(row));
}

void RowTextView::arrange()
{
    // A call from within a pass only asks for another pass, so layouts aren't replaced while the
    // outer call is using them. The limit of four ends the case where the scroll bar's coming and
    // going would keep changing the width.
    if (m_arranging) {
        m_rearrange = true;
        return;
    }
    m_arranging = true;
    // Showing or hiding the scroll bar changes the width; that comes back as m_rearrange.
    for (int pass = 0; pass < 4; ++pass) {
        m_rearrange = false;
        const double width = textWidth();
        if (width != m_laidWidth) {
            m_laidWidth = width;
            relayout();
        }
        beforeArranging();
        m_scroller.arrange(viewport()->height());
        if (!m_rearrange)
            break;
    }
    m_arranging = false;
    // Layouts far from sight go: a long text would otherwise keep every row it ever showed.
    if (qsizetype(m_laid.size()) > 4 * kKeptRows) {
        // Runs once more than 256 layouts are kept. With rows 1000 to 1040 in sight, rows 936 to
        // 1104 stay.
        const qsizetype top = m_scroller.topRow();
        const qsizetype last = m_scroller.lastRowInSight(viewport()->height());
        std::erase_if(m_laid, [&](const auto& laid) { return laid.first < top - kKeptRows || laid.first > last + kKeptRows; });
    }
}

qsizetype RowTextView::locationAt(const QPoint& point)
{
    return locationAtColumn(point.x(), m_scroller.columnY(point.y()));
}

// `y` counts from the first row's top, while `x` is the view's and still includes the inset. Above
// the text gives 0, and at or below its end gives the length.
qsizetype RowTextView::locationAtColumn(double x, double y)
{
    const RowHeights& shown = heights();
    if (rowCount() == 0 || !isMeasured() || y < 0)
        return 0;
    if (y >= shown.total())
        return length();
    const qsizetype row = shown.rowAt(y);
    // Laying the row out may change its own height but not its top, so `row` and the sum taken for
    // `within` still agree.
    const QTextLayout& layout = laidOut(row).layout;
    const int lines = layout.lineCount();
    const qsizetype start = rowStart(row);
    if (lines == 0)
        return start;
    const double within = y - shown.top(row);
    int line = 0;
    while (line + 1 < lines && layout.lineAt(line).rect().bottom() <= within)
        ++line;
    return start + layout.lineAt(line).xToCursor(x - m_inset);
}

void RowTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    arrange();
}

void RowTextView::scrollContentsBy(int, int dy)
{
    // False means the scroller set the bar itself during `arrange`, which is already at work.
    if (!m_scroller.scrolled(dy, viewport()->height()))
        return;
    arrange();
    viewport()->update();
}

void RowTextView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::StyleChange) {
        restyle();
        arrange();
        viewport()->update();
    }
}

void RowTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_pressedAt = point;
    // A press on a link leaves the selection alone until it is known whether a click or a drag
    // follows.
    m_pressedLink = linkAt(point);
    if (m_pressedLink)
        return;
    const qsizetype location = locationAt(point);
    // Shift keeps the old anchor and moves only the other end.
    select(event->modifiers() & Qt::ShiftModifier ? selection().first : location, location);
    m_selecting = true;
}

void RowTextView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        viewport()->setCursor(linkAt(point) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        return;
    }
    if (m_pressedLink && (point - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Dragging from a link selects, as from any other text.
        m_pressedLink.reset();
        // The selection starts where the button went down, not where the drag was recognised.
        const qsizetype location = locationAt(m_pressedAt);
        select(location, location);
        m_selecting = true;
    }
    if (!m_selecting)
        return;
    // Dragging past the top or the bottom scrolls on.
    QScrollBar* bar = verticalScrollBar();
    // The further out the pointer, the faster it scrolls: 12 pixels above the top moves the bar by
    // 12 for each move event.
    if (point.y() < 0)
        bar->setValue(bar->value() + point.y());
    else if (point.y() > viewport()->height())
        bar->setValue(bar->value() + point.y() - viewport()->height());
    // The bar has already moved, so the clamped point finds the text now at the view's edge.
    select(selection().first, locationAt(QPoint(point.x(), std::clamp(point.y(), 0, viewport()->height() - 1))));
}

void RowTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // The link opens only if the button is released over the same link; the press is forgotten
    // either way.
    if (const std::optional<QString> pressed = std::exchange(m_pressedLink, std::nullopt)) {
        if (linkAt(event->position().toPoint()) == pressed)
            activateLink(*pressed);
        return;
    }
    // Copied once when the drag ends rather than at every move.
    if (std::exchange(m_selecting, false))
        copyToSelectionClipboard();
}

void RowTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || rowCount() == 0 || linkAt(event->position().toPoint()))
        return;
    // The word under the pointer, within its row.
    const qsizetype location = locationAt(event->position().toPoint());
    const qsizetype row = rowAt(location);
    const QString shown = rowText(row);
    const qsizetype start = rowStart(row);
    const auto isWord = [&](qsizetype at) { return at >= 0 && at < shown.size() && shown[at].isLetterOrNumber(); };
    // The location lies between two characters, so the search goes both ways from it. In "call me
    // now", 6 widens to 5 and 7, which selects "me". With no letter or digit on either side the
    // selection is empty.
    qsizetype from = location - start;
    qsizetype to = from;
    while (isWord(from - 1))
        --from;
    while (isWord(to))
        ++to;
    select(start + from, start + to);
    copyToSelectionClipboard();
}

void RowTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copying = menu.addAction(tr("Copy"), this, [this] { copy(); });
    const auto [anchor, position] = selection();
    copying->setEnabled(anchor != position);
    menu.addAction(tr("Select All"), this, &RowTextView::selectAll);
    menu.exec(event->globalPos());
}

} // namespace pm
