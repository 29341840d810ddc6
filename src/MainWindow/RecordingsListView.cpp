#include "MainWindow/RecordingsListView.h"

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

} // namespace pm
