#pragma once
// A scrolling column of rows of differing heights, of which only those in sight exist: a list
// may hold a hundred thousand rows, and a widget per row would take gigabytes and seconds. A row
// is made when it scrolls into sight and deleted when it leaves, unless it holds the focus; the
// height it had is kept for the scroll bar, and a row never seen counts at the mean height of
// the first rows made at the list's width. Rows show their own state: the list only places
// them. Main thread.

#include "UI/RowHeights.h"

#include <QAbstractScrollArea>
#include <QList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace pm {

class LazyRowList : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Makes the row at an index, as a child of the given parent.
    using Make = std::function<QWidget*(qsizetype index, QWidget* parent)>;

    LazyRowList(qsizetype count, Make make, int margin, int spacing, QWidget* parent = nullptr);
    ~LazyRowList() override;

    // As tall as the rows up to this height, then scrolling: for a list within a longer form.
    // Without it the list takes the height it is given.
    void fitRowsUpTo(int height);

    qsizetype count() const { return qsizetype(m_measured.size()); }
    // The rows of the kind that exist, in the list's order; rows of other kinds are left out.
    template <typename Row>
    QList<Row*> rowsOf() const
    {
        QList<Row*> made;
        for (const auto& [index, row] : m_rows) {
            if (auto* kind = qobject_cast<Row*>(row))
                made.append(kind);
        }
        return made;
    }
    // The rows that exist, in the list's order.
    QList<QWidget*> rows() const { return rowsOf<QWidget>(); }
    // Scrolls until the row at the index is in sight, making it.
    void scrollTo(qsizetype index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Makes, measures and places the rows in sight; deletes those out of it.
    void arrange();
    int measure(QWidget* row) const;
    // At another width every height is measured again, the estimate too; the row at the top of
    // the view stays there.
    void measureAgain(int width);
    // The first row reaching below `top`, and where it starts.
    std::pair<qsizetype, qint64> firstInSight(int top) const;
    qint64 topOf(qsizetype index) const;
    int heightOf(qsizetype index) const;
    int estimate() const;
    qsizetype contentHeight() const;
    void remember(qsizetype index, int height);
    // Every row not measured at this width counts at the estimate.
    void estimateUnmeasured();
    void followFocus(QWidget* focused);
    // Tab goes from row to row in the list's order, whichever row was made first.
    void orderFocus();

    Make m_make;
    int m_margin;
    int m_spacing;
    int m_fitUpTo = -1;
    int m_width = -1;
    // Each row's height and the spacing after it, the estimate's until measured at the width.
    RowHeights m_heights;
    std::vector<bool> m_measured;
    qint64 m_knownSum = 0;
    qsizetype m_knownCount = 0;
    int m_estimate = -1;  // the height of a row never measured, once rows were
    std::map<qsizetype, QWidget*> m_rows;
    QMetaObject::Connection m_focusFollowing;
    bool m_arranging = false;
    int m_hintHeight = -1;
};

} // namespace pm
