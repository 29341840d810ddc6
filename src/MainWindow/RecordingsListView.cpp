#include "MainWindow/RecordingsListView.h"

#include <QResizeEvent>

namespace pm {

RecordingsListView::RecordingsListView(QWidget* parent)
    : QListView(parent)
{
}

void RecordingsListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles)
{
    // Repaints the rows only: their delegate asks for a layout when one of them changes height.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void RecordingsListView::doItemsLayout()
{
    QListView::doItemsLayout();
    Q_EMIT rowsPlaced();
}

void RecordingsListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}

void RecordingsListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    Q_EMIT rowsPlaced();
}

} // namespace pm
