// MarkdownView's selection, search and links by keyboard.

#include "MainWindow/Answers/MarkdownView.h"

#include "MainWindow/Answers/MarkdownRows.h"
#include "MainWindow/Answers/MarkdownSelection.h"
#include "UI/InlineMarkdown.h"
#include "UI/Pasteboard.h"
#include "UI/RowScroller.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

namespace pm {

namespace {

// How far Tab looks for the next link, in rows: a huge answer's links are never all read at once.
constexpr qsizetype kLinkRows = 256;

// The selection for a copy made on another thread: whole, the rows are shared as they are;
// while rows still come, those selected are copied.
MarkdownSelection::Span copiedSpan(const std::shared_ptr<MarkdownRows>& rows, bool whole, qsizetype from, qsizetype to)
{
    // The locations hold unchanged because the rows are the same ones. The shared pointer keeps
    // them alive if the view takes another answer before the copy is made.
    if (whole)
        return {rows, from, to};
    return MarkdownSelection::span(*rows, from, to);
}

} // namespace

void MarkdownView::select(qsizetype anchor, qsizetype position)
{
    // Callers may step past the ends: movedBy returns -1 for a step back from 0, and it becomes 0
    // here.
    anchor = std::clamp<qsizetype>(anchor, 0, length());
    position = std::clamp<qsizetype>(position, 0, length());
    // An unchanged selection needs no repaint and is not announced to assistive tools.
    if (m_anchor == anchor && m_position == position)
        return;
    m_anchor = anchor;
    m_position = position;
    viewport()->update();
    if (QAccessible::isActive()) {
        // The anchor may lie after the position when selecting backwards, while the event takes
        // the start before the end.
        QAccessibleTextSelectionEvent event(this, int(std::min(anchor, position)), int(std::max(anchor, position)));
        QAccessible::updateAccessibility(&event);
    }
}

void MarkdownView::copy() const
{
    if (m_anchor == m_position)
        return;
    // Done for small copies too, or an older large one could finish later and replace what is
    // written here.
    m_copies.discard();
    const qsizetype from = std::min(m_anchor, m_position);
    const qsizetype to = std::max(m_anchor, m_position);
    // A selection of 1000 rows is still written before copy returns; one of 1001 is made in the
    // background.
    if (MarkdownSelection::rowsCovered(*m_rows, from, to) <= kRowsCopiedAtOnce) {
        Pasteboard::general().write(MarkdownSelection::item(*m_rows, from, to));
        return;
    }
    // Both forms of a whole huge answer take seconds to make.
    m_copies.start<PasteboardItem>(
        [span = copiedSpan(m_rows, m_complete, from, to)](const std::stop_token&) { return MarkdownSelection::item(span); },
        [](const PasteboardItem& item) { Pasteboard::general().write(item); });
}

void MarkdownView::copyToSelectionClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Many platforms have no selection clipboard, and an empty selection leaves its earlier
    // content alone.
    if (!clipboard->supportsSelection() || m_anchor == m_position)
        return;
    // These copies have their own BackgroundWork, so changing the selection doesn't drop an
    // ordinary copy still being made.
    m_selectionCopies.discard();
    const qsizetype from = std::min(m_anchor, m_position);
    const qsizetype to = std::max(m_anchor, m_position);
    if (MarkdownSelection::rowsCovered(*m_rows, from, to) <= kRowsCopiedAtOnce) {
        clipboard->setText(m_rows->text(from, to), QClipboard::Selection);
        return;
    }
    m_selectionCopies.start<QString>(
        [span = copiedSpan(m_rows, m_complete, from, to)](const std::stop_token&) { return MarkdownSelection::text(span); },
        [](const QString& text) { QGuiApplication::clipboard()->setText(text, QClipboard::Selection); });
}

std::optional<QString> MarkdownView::linkAt(const QPoint& point)
{
    // The point is in the viewport, while the rows' heights count from the top of the whole
    // column.
    const double y = scroller().columnY(point.y());
    if (m_rows->rowCount() == 0 || !isMeasured() || y < 0 || y >= heights().total())
        return std::nullopt;
    const qsizetype row = heights().rowAt(y);
    const Laid& laid = this->laid(row);
    const double within = y - heights().top(row);
    for (int i = 0; i < laid.layout.lineCount(); ++i) {
        const QTextLine line = laid.layout.lineAt(i);
        if (within < line.y() || within >= line.y() + line.height())
            continue;
        const double x = point.x() - kPadding;
        // Only the drawn text counts: a point in the indent or in the empty space after a line's
        // end hits no link.
        if (x < line.x() || x >= line.x() + line.naturalTextWidth())
            return std::nullopt;
        // Asks for the character under the point rather than the nearest gap between two, so the
        // right half of a link's last character still belongs to it.
        const int at = line.xToCursor(x, QTextLine::CursorOnCharacter);
        for (const auto& link : laid.links) {
            if (at >= link.from && at < link.from + link.length)
                return link.href;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<MarkdownView::LinkRange> MarkdownView::linkFrom(qsizetype location, bool forward)
{
    const qsizetype rows = m_rows->rowCount();
    // With no rows the start is -1 and the loop doesn't run. Otherwise it stops at either end of
    // the rows or after kLinkRows of them, so finding none doesn't mean the answer has none
    // further on.
    for (qsizetype row = rows > 0 ? m_rows->rowAt(location) : -1, seen = 0; row >= 0 && row < rows && seen < kLinkRows;
         row += forward ? 1 : -1, ++seen) {
        qsizetype at = m_rows->rowStart(row);
        std::optional<LinkRange> found;
        for (const InlineMarkdown::Run& run : m_rows->runs(row)) {
            const qsizetype end = at + run.text.size();
            // Forward, the first link starting at or after the location is kept. Backward, each
            // later match in the row replaces the one before, leaving the nearest. With links at 0
            // to 4 and 10 to 14, going back from 14 finds the second.
            if (!run.link.isEmpty() && (forward ? at >= location && !found : end <= location))
                found = LinkRange{at, end, run.link};
            at = end;
        }
        if (found)
            return found;
    }
    return std::nullopt;
}

void MarkdownView::followLink(const QUrl& url)
{
    // Mouse clicks and Return both arrive here through anchorClicked, so this one test decides for
    // both whether the opener is called.
    if (InlineMarkdown::isOpenable(url))
        m_open(url);
}

qsizetype MarkdownView::lineEdge(qsizetype location, bool end)
{
    const qsizetype row = m_rows->rowAt(location);
    const QTextLayout& layout = laidOut(row).layout;
    const qsizetype start = m_rows->rowStart(row);
    const QTextLine line = layout.lineForTextPosition(int(location - start));
    // A row without text has no line, and its start serves as both edges.
    if (!line.isValid())
        return start;
    // textStart counts within the row: in a row at 100, a line starting at 30 with 25 characters
    // has the edges 130 and 155.
    return start + line.textStart() + (end ? line.textLength() : 0);
}

qsizetype MarkdownView::locationBelow(qsizetype location, double distance)
{
    const QRect shown = characterRect(location);
    // With no rectangle to measure from, the moving end stays where it is.
    if (shown.isEmpty())
        return location;
    const double y = scroller().columnY(shown.center().y()) + distance;
    // A step up from near the top would go below 0, and is held to the column's top.
    return locationAtColumn(shown.left(), std::max(0.0, y));
}

std::optional<qsizetype> MarkdownView::movedBy(QKeyEvent* event)
{
    const double line = fontMetrics().height();
    // A page keeps one line in common with the last: a view 600 high with lines of 20 moves by
    // 580. A very low view still moves a whole line.
    const double page = std::max(line, viewport()->height() - line);
    if (event == QKeySequence::SelectNextChar)
        return m_position + 1;
    if (event == QKeySequence::SelectPreviousChar)
        return m_position - 1;
    if (event == QKeySequence::SelectNextLine)
        return locationBelow(m_position, line);
    if (event == QKeySequence::SelectPreviousLine)
        return locationBelow(m_position, -line);
    if (event == QKeySequence::SelectNextPage)
        return locationBelow(m_position, page);
    if (event == QKeySequence::SelectPreviousPage)
        return locationBelow(m_position, -page);
    if (event == QKeySequence::SelectStartOfLine)
        return lineEdge(m_position, false);
    if (event == QKeySequence::SelectEndOfLine)
        return lineEdge(m_position, true);
    if (event == QKeySequence::SelectStartOfDocument)
        return 0;
    if (event == QKeySequence::SelectEndOfDocument)
        return length();
    return std::nullopt;
}

void MarkdownView::keyPressEvent(QKeyEvent* event)
{
    if (editKey(event))
        return;
    if (const std::optional<qsizetype> moved = movedBy(event)) {
        // Only the moving end changes, so the selection grows or shrinks around its anchor. select
        // brings the location into range, which is why m_position and not moved is scrolled to.
        select(m_anchor, *moved);
        scrollToVisible(m_position, 0);
        copyToSelectionClipboard();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A link reached with Tab opens as a clicked one does.
        const qsizetype from = std::min(m_anchor, m_position);
        const std::optional<LinkRange> link = linkFrom(from, true);
        // The selection must cover the link exactly, as Tab leaves it: for a link at 40 to 48, a
        // selection of 40 to 45 opens nothing. Return is used up either way.
        if (link && link->from == from && link->to == std::max(m_anchor, m_position))
            Q_EMIT anchorClicked(QUrl(link->href));
        return;
    }
    const std::pair<QKeySequence::StandardKey, QAbstractSlider::SliderAction> moves[] = {
        {QKeySequence::MoveToNextLine, QAbstractSlider::SliderSingleStepAdd},
        {QKeySequence::MoveToPreviousLine, QAbstractSlider::SliderSingleStepSub},
        {QKeySequence::MoveToNextPage, QAbstractSlider::SliderPageStepAdd},
        {QKeySequence::MoveToPreviousPage, QAbstractSlider::SliderPageStepSub},
        {QKeySequence::MoveToStartOfDocument, QAbstractSlider::SliderToMinimum},
        {QKeySequence::MoveToEndOfDocument, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [key, action] : moves) {
        // The comparison goes by the platform's own key bindings, so no key codes are named here.
        if (event == key) {
            verticalScrollBar()->triggerAction(action);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool MarkdownView::focusNextPrevChild(bool next)
{
    // Tab goes from link to link, as in a browser, and on out of the view after the last.
    const qsizetype from = next ? std::max(m_anchor, m_position) : std::min(m_anchor, m_position);
    // Searching from the selection's far side in the direction of travel keeps Tab from finding
    // the link it already stands on.
    if (const std::optional<LinkRange> link = linkFrom(from, next)) {
        select(link->from, link->to);
        scrollToVisible(link->from, link->to - link->from);
        // Returning true tells Qt that the key was dealt with, so focus stays in the view.
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

} // namespace pm
