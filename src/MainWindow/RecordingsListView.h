#pragma once
// The sidebar's list: a QListView whose rows are laid out again only when their delegate says
// a height changed. A plain list view lays every row out again after any change of a row's
// data, which at thousands of rows costs a stall per batch of durations and moves the rows in
// view when rows above them grow. Says when other rows come into view, for their delegate to
// measure them before they are drawn. Main thread.

#include <QListView>

namespace pm {

class RecordingsListView : public QListView {
    Q_OBJECT

public:
    explicit RecordingsListView(QWidget* parent = nullptr);

    void doItemsLayout() override;

Q_SIGNALS:
    // The rows were laid out or scrolled; they are drawn later.
    void rowsPlaced();

protected:
    void scrollContentsBy(int dx, int dy) override;
    // The rows' heights follow the width, which a plain list going down ignores.
    void resizeEvent(QResizeEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
};

} // namespace pm
