#include "UI/ScrollAnchor.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace pm {

ScrollAnchor::ScrollAnchor(QAbstractItemView& view)
    : m_view(view)
{
    // A hidden list has no rows in view, and lays its rows out when it shows.
    if (!view.isVisible())
        return;
    const QRect area = view.viewport()->rect();
    for (int y = area.top(); y <= area.bottom();) {
        const QModelIndex index = view.indexAt(QPoint(area.center().x(), y));
        const QRect row = view.visualRect(index);
        if (!index.isValid() || row.bottom() < y)
            break;
        m_rows.append({index, row.top()});
        y = row.bottom() + 1;
    }
}

void ScrollAnchor::restore() const
{
    for (const auto& [row, top] : m_rows) {
        if (!row.isValid())
            continue;
        // Asking where the row is lays the rows out first, when the view has put that off since
        // the change, and gives the scroll bar its new range.
        if (m_view.verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
            m_view.scrollTo(row, QAbstractItemView::PositionAtTop);
        } else {
            const int now = m_view.visualRect(row).top();
            QScrollBar& bar = *m_view.verticalScrollBar();
            bar.setValue(bar.value() + now - top);
        }
        return;
    }
    if (!m_rows.isEmpty())
        m_view.scrollToTop();
}

} // namespace pm
