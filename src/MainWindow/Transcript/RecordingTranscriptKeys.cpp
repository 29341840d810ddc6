// The transcript view from the keyboard: the caret's moves over its rows, Tab through the time
// links, Enter or Space to play from the focused one, and the focus drawn.

#include "MainWindow/Transcript/RecordingTranscriptView.h"

#include "MainWindow/Transcript/TranscriptAccessible.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pm {

namespace {

// The width of the focus frame and of the ring around the focused time.
constexpr double kFocusWidth = 2;

} // namespace

// The caret's questions answered from the rows made so far, each laid out as it is reached.
class RecordingTranscriptView::CaretLayout final : public TextCaret::Layout {
public:
    explicit CaretLayout(RecordingTranscriptView& view) : m_view(view), m_lines(*view.m_lines) {}

    qsizetype length() const override { return m_lines.length(); }

    qsizetype step(qsizetype from, bool forward, bool words) override
    {
        const auto mode = words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
        const qsizetype row = m_lines.rowAt(from);
        const QTextLayout& layout = m_view.laidOut(row).layout;
        const qsizetype start = m_lines.rowStart(row);
        const qsizetype shown = layout.text().size();
        const qsizetype at = from - start;
        if (forward)
            return at >= shown ? m_lines.rowEnd(row) : start + layout.nextCursorPosition(int(at), mode);
        if (at > shown)
            return start + shown;
        if (at > 0)
            return start + layout.previousCursorPosition(int(at), mode);
        if (row == 0)
            return 0;
        // Back over the line break that ends the row above, or into the row a long line was folded from.
        if (m_lines.endsLine(row - 1))
            return from - 1;
        const QTextLayout& above = m_view.laidOut(row - 1).layout;
        return m_lines.rowStart(row - 1) + above.previousCursorPosition(int(above.text().size()), mode);
    }

    qsizetype lineEdge(qsizetype from, bool end) override
    {
        const Place found = placeOf(from);
        if (!found.line.isValid())
            return from;
        const qsizetype start = m_lines.rowStart(found.row);
        if (!end)
            return start + found.line.textStart();
        qsizetype edge = found.line.textStart() + found.line.textLength();
        // A wrapped line's end is where the next one starts: the caret stays on it before its last space.
        const QString& shown = found.layout->text();
        if (found.line.lineNumber() + 1 < found.layout->lineCount() && edge > found.line.textStart()
            && shown[edge - 1].isSpace())
            --edge;
        return start + edge;
    }

    double place(qsizetype position) override
    {
        const Place found = placeOf(position);
        return found.line.isValid() ? found.line.cursorToX(int(found.at)) : 0;
    }

    qsizetype lineAway(qsizetype from, double place, bool down) override
    {
        const Place found = placeOf(from);
        if (!found.line.isValid())
            return from;
        qsizetype row = found.row;
        int line = found.line.lineNumber() + (down ? 1 : -1);
        if (line < 0) {
            if (row == 0)
                return 0;
            --row;
            line = m_view.laidOut(row).layout.lineCount() - 1;
        } else if (line >= found.layout->lineCount()) {
            if (row + 1 >= m_lines.rowCount())
                return length();
            ++row;
            line = 0;
        }
        const QTextLayout& layout = m_view.laidOut(row).layout;
        if (line < 0 || line >= layout.lineCount())
            return m_lines.rowStart(row);
        return m_lines.rowStart(row) + layout.lineAt(line).xToCursor(place);
    }

    qsizetype pageAway(qsizetype from, double place, bool down) override
    {
        // The view scrolls a page and the caret keeps its place on screen; where the view can't
        // scroll as far, the caret goes on by the rest.
        m_view.scrollToVisible(from, 0);
        const QRect caret = m_view.characterRect(from);
        const qsizetype row = m_lines.rowAt(from);
        const double before = m_view.scroller().rowTop(row);
        m_view.verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                                       : QAbstractSlider::SliderPageStepSub);
        const int height = m_view.viewport()->height();
        const double moved = before - m_view.scroller().rowTop(row);
        const double y = caret.center().y() - moved + (down ? height : -height);
        const qsizetype to = m_view.locationAt(
            QPoint(int(kInset + place), std::clamp(int(y), 0, std::max(0, height - 1))));
        if (down ? to <= from : to >= from)
            return down ? length() : 0;
        return to;
    }

    std::optional<TextCaret::Range> link(qsizetype from, bool forward) override
    {
        const qsizetype segments = m_lines.segmentCount();
        if (!m_lines.isTimed() || segments == 0)
            return std::nullopt;
        // The first segment whose line starts at or after the position.
        qsizetype low = 0;
        qsizetype high = segments;
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (m_lines.segmentRange(middle).location < from)
                low = middle + 1;
            else
                high = middle;
        }
        for (qsizetype segment = forward ? low : low - 1; segment >= 0 && segment < segments;
             segment += forward ? 1 : -1)
            if (const qsizetype time = m_lines.timeLength(segment); time > 0)
                return TextCaret::Range{m_lines.segmentRange(segment).location, time};
        return std::nullopt;
    }

private:
    // The row, its layout and the line on screen that hold a position.
    struct Place {
        qsizetype row = 0;
        const QTextLayout* layout = nullptr;
        qsizetype at = 0;
        QTextLine line;
    };

    Place placeOf(qsizetype position)
    {
        Place found;
        found.row = m_lines.rowAt(position);
        found.layout = &m_view.laidOut(found.row).layout;
        // Past the last line break the caret stands at the end of the last row.
        found.at = std::min<qsizetype>(position - m_lines.rowStart(found.row), found.layout->text().size());
        found.line = found.layout->lineForTextPosition(int(found.at));
        return found;
    }

    RecordingTranscriptView& m_view;
    const TranscriptLines& m_lines;
};

void RecordingTranscriptView::keyPressEvent(QKeyEvent* event)
{
    if (editKey(event))
        return;
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (m_caret.link() && plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        playFocusedLink();
        return;
    }
    const std::optional<TextCaret::Move> move = TextCaret::move(*event);
    if (!move || !m_lines) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    CaretLayout layout(*this);
    m_caret.apply(*move, layout);
    caretMoved(true);
    if (move->extend)
        copyToSelectionClipboard();
}

bool RecordingTranscriptView::focusNextPrevChild(bool next)
{
    if (hasFocus() && m_lines && m_lines->rowCount() > 0) {
        // Coming in by Tab, or with the caret scrolled out of sight, the times in sight come first.
        if (!m_caret.link() && (std::exchange(m_tabbedIn, false) || !showsRange(m_caret.position(), 1))) {
            const QPoint edge = next ? QPoint(0, 0) : QPoint(viewport()->width(), viewport()->height() - 1);
            const qsizetype seen = locationAt(edge);
            m_caret.select(seen, seen);
        }
        CaretLayout layout(*this);
        const bool found = m_caret.focusLink(next, layout);
        caretMoved(found);
        if (found)
            return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void RecordingTranscriptView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_tabbedIn = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    viewport()->update();
}

void RecordingTranscriptView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

std::optional<double> RecordingTranscriptView::focusedTime() const
{
    const std::optional<Range>& link = m_caret.link();
    if (!link || !m_lines)
        return std::nullopt;
    return m_lines->transcript().segments[*m_lines->segment(m_lines->rowAt(link->location))].start;
}

void RecordingTranscriptView::playFocusedLink()
{
    if (const std::optional<double> seconds = focusedTime(); seconds && m_playFrom)
        m_playFrom(*seconds);
}

QString RecordingTranscriptView::timeHelp() const
{
    return m_styles ? m_styles->format(TranscriptLines::Part::time).toolTip() : QString();
}

void RecordingTranscriptView::caretMoved(bool reveal)
{
    m_tabbedIn = false;
    const std::optional<Range>& link = m_caret.link();
    const qsizetype position = m_caret.position();
    QScrollBar* bar = verticalScrollBar();
    // At the text's ends the insets around it come into view too.
    if (reveal && link)
        scrollToVisible(link->location, link->length);
    else if (reveal && position == 0)
        bar->setValue(0);
    else if (reveal && position == length())
        bar->setValue(bar->maximum());
    else if (reveal)
        scrollToVisible(position, 0);
    viewport()->update();
    TranscriptAccessible::caretMoved(*this);
}

void RecordingTranscriptView::paintFocus(QPainter& painter)
{
    if (!hasFocus())
        return;
    const QColor accent = palette().color(QPalette::Highlight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, kFocusWidth));
    painter.setBrush(Qt::NoBrush);
    const double half = kFocusWidth / 2;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(half, half, -half, -half));
    if (const std::optional<Range>& link = m_caret.link()) {
        const QRectF drawn = rangeRect(link->location, link->length);
        painter.drawRoundedRect(drawn.adjusted(-3, -1, 3, 1), 3, 3);
        return;
    }
    const qsizetype position = m_caret.position();
    if (!showsRange(position, 1))
        return;
    const qsizetype row = m_lines->rowAt(position);
    const QTextLayout& layout = laidOut(row).layout;
    const int at = int(std::min<qsizetype>(position - m_lines->rowStart(row), layout.text().size()));
    const QTextLine line = layout.lineForTextPosition(at);
    if (!line.isValid())
        return;
    // In the text's colour: the layout's own caret inverts what is under it, grey on grey.
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const QPointF top(std::round(kInset + line.cursorToX(at)), scroller().rowTop(row) + line.y());
    painter.fillRect(QRectF(top, QSizeF(width, line.height())), palette().text());
}

} // namespace pm
