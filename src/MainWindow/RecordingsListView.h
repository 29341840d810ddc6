#pragma once
// The sidebar's list: a QListView whose rows are laid out again only when their delegate says
// a height changed. A plain list view lays every row out again after any change of a row's
// data, which at thousands of rows costs a stall per batch of durations and moves the rows in
// view when rows above them grow. Main thread.

#include <QListView>

namespace pm {

class RecordingsListView : public QListView {
    Q_OBJECT

public:
    explicit RecordingsListView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
};

} // namespace pm
