#include "MainWindow/Sidebar/RecordingsListView.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace pm {

RecordingsListView::RecordingsListView(QWidget* parent)
    : QListView(parent)
{
    setLayoutMode(QListView::Batched);
}

void RecordingsListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles)
{
    // Repaints the rows only: their delegate asks for a layout when one of them changes height.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void RecordingsListView::doItemsLayout()
{
    // Laying out every row of a long list takes far longer than a turn: the rows in view are
    // placed now (and can be put back where they stood), the rest in the turns that follow.
    // A layout whose batches are still to come only starts again at the next turn: a list
    // scrolled down places its rows now, for the rows in view to be put back in their place.
    QElapsedTimer batch;
    batch.start();
    setLayoutMode(m_batching && verticalScrollBar()->value() > 0 ? QListView::SinglePass : QListView::Batched);
    setBatchSize(m_lastRowInView + 1 + kRowsPerTurn);
    // A layout started again while its batches were to come costs as one.
    if (!m_batching)
        m_batchesNs = 0;
    QListView::doItemsLayout();
    notePlaced(batch.nsecsElapsed());
    noteRowsInView();
    Q_EMIT rowsPlaced();
}

void RecordingsListView::timerEvent(QTimerEvent* event)
{
    QElapsedTimer batch;
    batch.start();
    QListView::timerEvent(event);
    if (m_batching)
        notePlaced(batch.nsecsElapsed());
}

void RecordingsListView::notePlaced(qint64 ns)
{
    m_batchesNs += ns;
    m_batching = !isLaidOut();
    if (m_batching)
        return;
    m_layoutCostNs = m_batchesNs;
    Q_EMIT laidOut();
}

bool RecordingsListView::isLaidOut() const
{
    const int rows = model() ? model()->rowCount() : 0;
    return rows == 0 || rectForIndex(model()->index(rows - 1, 0)).isValid();
}

void RecordingsListView::noteRowsInView()
{
    const QRect area = viewport()->rect();
    const QModelIndex last = indexAt(QPoint(area.center().x(), area.bottom()));
    if (last.isValid())
        m_lastRowInView = last.row();
    else if (model())
        m_lastRowInView = std::min(m_lastRowInView, model()->rowCount() - 1);
    const QModelIndex first = indexAt(QPoint(area.center().x(), area.top()));
    m_firstRowInView = first.isValid() ? first.row() : std::min(m_firstRowInView, m_lastRowInView);
}

void RecordingsListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (start <= m_lastRowInView)
        m_lastRowInView += end - start + 1;
    if (start <= m_firstRowInView)
        m_firstRowInView += end - start + 1;
    QListView::rowsInserted(parent, start, end);
}

void RecordingsListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    if (start <= m_lastRowInView)
        m_lastRowInView = std::max(start, m_lastRowInView - (end - start + 1));
    if (start <= m_firstRowInView)
        m_firstRowInView = std::max(start, m_firstRowInView - (end - start + 1));
    QListView::rowsAboutToBeRemoved(parent, start, end);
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
    noteRowsInView();
    Q_EMIT rowsPlaced();
}

} // namespace pm
