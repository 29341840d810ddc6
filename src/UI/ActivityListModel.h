#pragma once
// The Activity list's rows as a Qt item model: one top-level row per day section, titled, and
// under it one row per shown entry, in log order. The oldest rows leaving and rows that only
// join the end are removed and inserted, so the view keeps its place and selection; anything
// else resets. Reads the window model it is given; main thread.

#include "Activity/ActivityDay.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPair>
#include <QUuid>

namespace pm {

class ActivityLogViewModel;

class ActivityListModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ActivityListModel(const ActivityLogViewModel& viewModel, QObject* parent = nullptr);

    // The entry a row shows; none for a day's row or an invalid index.
    const ActivityEntry* entry(const QModelIndex& index) const;
    QModelIndex indexOf(const QUuid& id) const;
    bool isDay(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void follow();
    void removeDroppedStart(const QList<ActivityDay>& days);
    void indexRows();
    bool onlyJoinsTheEnd(const QList<ActivityDay>& days) const;
    void insertAtTheEnd(const QList<ActivityDay>& days);
    quintptr entryTag(int day) const;
    int dayOf(const QModelIndex& entry) const;

    const ActivityLogViewModel& m_viewModel;
    QList<ActivityDay> m_days;
    QHash<QUuid, QPair<int, int>> m_rows;  // entry id → (day, row in the day)
    quintptr m_firstDay = 0;               // the number of the first day listed
};

} // namespace pm
