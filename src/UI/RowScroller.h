#pragma once
// Where a view that lays out only the rows in sight stands in a long column of rows: the rows'
// heights (measured, or estimated until they come into sight), the row at the view's top and
// how far into it the view starts, kept in step with the view's vertical scroll bar. A step or
// a page moves on from the rows shown, measuring each row it passes, so that no line is
// skipped; a jump goes where the heights put it. The view lays rows out and measures them.
// Owns the heights; main thread.

#include "UI/RowHeights.h"

#include <functional>

class QScrollBar;

namespace pm {

class RowScroller {
public:
    // Lays the row out, when it isn't yet, and sets its height among the heights.
    using Measure = std::function<void(qsizetype row)>;

    // `inset`: the space above the first row and below the last.
    RowScroller(QScrollBar& bar, double inset, Measure measure);

    RowHeights& heights() { return m_heights; }
    const RowHeights& heights() const { return m_heights; }
    qsizetype topRow() const { return m_topRow; }
    double topOffset() const { return m_topOffset; }

    // Back to the column's start.
    void toTop();
    // The row at the view's top and how far into it the view starts.
    void setTop(qsizetype row, double offset);
    // A row's top in the view, and the height in the column at a height in the view.
    double rowTop(qsizetype row) const;
    double columnY(double viewY) const;
    // The last row at least partly in a view of the height.
    qsizetype lastRowInSight(int viewHeight) const;
    int contentHeight() const;

    // Measures the rows in sight and sets the scroll bar's range, page and value.
    void arrange(int viewHeight);
    // Follows the scroll bar's move by `dy`; false while arranging, when the move is the
    // scroller's own.
    bool scrolled(int dy, int viewHeight);
    // Scrolls as little as brings the stretch from `top` within row `first` to `bottom` within
    // row `last` into a view of the height; its top when it is taller than the view.
    void reveal(qsizetype first, double top, qsizetype last, double bottom, int viewHeight);

private:
    void scrollTo(double columnTop);
    // Moves the top row on by the distance, measuring the rows passed.
    void moveBy(double distance);
    void scrollToEnd(int viewHeight);

    QScrollBar& m_bar;
    double m_inset;
    Measure m_measure;
    RowHeights m_heights;
    qsizetype m_topRow = 0;
    double m_topOffset = 0;
    bool m_arranging = false;
};

} // namespace pm
