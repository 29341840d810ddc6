#pragma once
// The sidebar's list: a QListView whose rows are laid out again only when their delegate says
// a height changed. A plain list view lays every row out again after any change of a row's
// data, which at thousands of rows costs a stall per batch of durations and moves the rows in
// view when rows above them grow. A layout places the rows down to those in view at once and
// the rest a batch per turn. Says when other rows come into view, for their delegate to
// measure them before they are drawn. Main thread.

#include <QElapsedTimer>
#include <QListView>

namespace pm {

class RecordingsListView : public QListView {
    Q_OBJECT

public:
    explicit RecordingsListView(QWidget* parent = nullptr);

    void doItemsLayout() override;
    // Whether a layout's batches are still to come.
    bool isLayingOut() const { return m_batching; }
    // The time the last whole layout took, its batches together.
    qint64 layoutCostNs() const { return m_layoutCostNs; }
    // Whether the row was in view when the rows were last laid out or scrolled; asks for no
    // layout, which a row's place would.
    bool wasInView(int row) const { return row >= m_firstRowInView && row <= m_lastRowInView; }

    // Rows laid out in one turn beyond those in view.
    static constexpr int kRowsPerTurn = 1000;

Q_SIGNALS:
    // The rows were laid out or scrolled; they are drawn later.
    void rowsPlaced();
    // A layout placed its last rows.
    void laidOut();

protected:
    void scrollContentsBy(int dx, int dy) override;
    // The rows' heights follow the width, which a plain list going down ignores.
    void resizeEvent(QResizeEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void noteRowsInView();
    bool isLaidOut() const;
    // Notes whether the layout's last batch is placed, with the time this batch took.
    void notePlaced(qint64 ns);

    // The rows' batches are still to come.
    bool m_batching = false;
    // The batches of the layout on its way so far, and those of the last whole one.
    qint64 m_batchesNs = 0;
    qint64 m_layoutCostNs = 0;
    // The first and last row in view when last laid out or scrolled, following rows that come
    // and go above them: the rows down to the last are the ones to place before the list is drawn.
    int m_lastRowInView = 0;
    int m_firstRowInView = 0;
};

} // namespace pm
