/*
 * Holds the view's place as a top row and an offset into it rather than as a pixel position, so
 * that rows above can change height without moving what is shown. `scrolled` turns a move of the
 * bar into a new place, and `arrange` then measures the rows in sight and writes the place back to
 * the bar. Measuring can change heights at any step, so tops are read again after it.
 */
#include "UI/RowScroller.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pm {

namespace {

// The scroll range a scroll bar can hold.
constexpr double kTallest = 1'000'000'000;

} // namespace

RowScroller::RowScroller(QScrollBar& bar, double inset, Measure measure)
    : m_bar(bar)
    , m_inset(inset)
    , m_measure(std::move(measure))
{
    toTop();
}

void RowScroller::toTop()
{
    m_topRow = 0;
    // A negative offset starts the view above the row, here in the inset.
    m_topOffset = -m_inset;
}

void RowScroller::setTop(qsizetype row, double offset)
{
    m_topRow = row;
    m_topOffset = offset;
}

double RowScroller::rowTop(qsizetype row) const
{
    // With the top row starting at 100 and an offset of 10, a row starting at 130 shows at 20.
    return m_heights.top(row) - m_heights.top(m_topRow) - m_topOffset;
}

double RowScroller::columnY(double viewY) const
{
    return m_heights.top(m_topRow) + m_topOffset + viewY;
}

qsizetype RowScroller::lastRowInSight(int viewHeight) const
{
    return std::max<qsizetype>(0, m_heights.rowAt(columnY(viewHeight)));
}

int RowScroller::contentHeight() const
{
    return int(std::min(kTallest, std::ceil(m_heights.total()) + 2 * m_inset));
}

void RowScroller::arrange(int viewHeight)
{
    // Setting the bar below can call back into `scrolled`, which must not take it for the user's
    // move.
    m_arranging = true;
    const qsizetype rows = m_heights.size();
    m_topRow = std::clamp<qsizetype>(m_topRow, 0, std::max<qsizetype>(0, rows - 1));
    int maximum = 0;
    // Going to the end can bring unmeasured rows into sight, which changes the total again; three
    // passes bound the settling.
    for (int settle = 0; settle < 3 && rows > 0; ++settle) {
        double y = -m_topOffset;
        for (qsizetype row = m_topRow; row < rows && y < viewHeight; ++row) {
            m_measure(row);
            y += m_heights.height(row);
        }
        maximum = std::max(0, contentHeight() - viewHeight);
        // Rows measured shorter than their estimates can leave the view past the end.
        if (m_heights.top(m_topRow) + m_topOffset + m_inset <= maximum)
            break;
        scrollToEnd(viewHeight);
    }
    // The bar counts from above the inset: row 0 with an offset of minus the inset gives 0.
    const int value = rows > 0 ? int(std::lround(m_heights.top(m_topRow) + m_topOffset + m_inset)) : 0;
    m_bar.setRange(0, maximum);
    m_bar.setPageStep(viewHeight);
    m_bar.setValue(std::min(value, maximum));
    m_arranging = false;
}

bool RowScroller::scrolled(int dy, int viewHeight)
{
    if (m_arranging)
        return false;
    // The ends are matched to the bar exactly, whatever the estimates were. In a view 400 high a
    // move of 801 is a jump, and one of 800 still passes row by row.
    if (m_bar.value() == m_bar.maximum())
        scrollToEnd(viewHeight);
    else if (m_bar.value() == 0 || std::abs(dy) > 2 * viewHeight)
        scrollTo(m_bar.value());
    else
        moveBy(-dy);
    return true;
}

void RowScroller::scrollTo(double columnTop)
{
    // Heights in the column start at the first row; the inset lies above it.
    const double y = columnTop - m_inset;
    m_topRow = std::max<qsizetype>(0, m_heights.rowAt(y));
    m_topOffset = y - m_heights.top(m_topRow);
}

void RowScroller::moveBy(double distance)
{
    // Going up, an offset of -5 with a row of 20 above becomes 15 within that row. Going down, an
    // offset of 50 in a row of 30 becomes 20 in the next. A distance of 0 just brings the offset
    // back into its row.
    m_topOffset += distance;
    while (m_topOffset < 0 && m_topRow > 0) {
        --m_topRow;
        m_measure(m_topRow);
        m_topOffset += m_heights.height(m_topRow);
    }
    while (m_topRow + 1 < m_heights.size()) {
        m_measure(m_topRow);
        if (m_topOffset < m_heights.height(m_topRow))
            break;
        m_topOffset -= m_heights.height(m_topRow);
        ++m_topRow;
    }
    if (m_topRow == 0)
        m_topOffset = std::max(m_topOffset, -m_inset);
}

void RowScroller::scrollToEnd(int viewHeight)
{
    if (m_heights.size() == 0)
        return;
    // The last rows measured from the bottom up, the inset below them.
    double room = viewHeight - m_inset;
    qsizetype row = m_heights.size() - 1;
    for (;;) {
        m_measure(row);
        room -= m_heights.height(row);
        if (room <= 0 || row == 0)
            break;
        --row;
    }
    m_topRow = row;
    m_topOffset = -room;
    // When all rows fit, room is left over; the limit keeps them at the top instead of pushing
    // them down to the bottom.
    if (row == 0)
        m_topOffset = std::max(m_topOffset, -m_inset);
}

void RowScroller::reveal(qsizetype first, double top, qsizetype last, double bottom, int viewHeight)
{
    const double shownTop = rowTop(first) + top;
    const double shownBottom = rowTop(last) + bottom;
    if (shownTop >= 0 && shownBottom <= viewHeight)
        return;
    if (shownTop < 0 || shownBottom - shownTop > viewHeight) {
        m_topRow = first;
        m_topOffset = top;
    } else {
        // Its bottom at the view's bottom, the rows above measured on the way up.
        m_topRow = last;
        // Usually negative, such as 20 - 400 = -380; `moveBy(0)` then walks up to the row that
        // really is at the view's top.
        m_topOffset = bottom - viewHeight;
    }
    moveBy(0);
}

} // namespace pm
