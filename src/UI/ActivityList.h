#pragma once
// The Activity window's list of entries in day sections: selection kept in the window model,
// a context menu to copy and show details, double-click to toggle details, Ctrl+C to copy,
// the model told which rows are in view, the rows in view kept in place while others leave and
// arrive, and the newest row followed when the model asks, once the new rows are in. Owns its
// item model and delegate; main thread.

#include "UI/ScrollAnchor.h"

#include <QSet>
#include <QTreeView>
#include <optional>

class QMenu;

namespace pm {

class ActivityListModel;
class ActivityLogViewModel;

class ActivityList : public QTreeView {
    Q_OBJECT

public:
    explicit ActivityList(ActivityLogViewModel& viewModel, QWidget* parent = nullptr);

    ActivityListModel& listModel() const { return *m_model; }
    // The context menu for the ids; none when there are none.
    QMenu* contextMenu(const QSet<QUuid>& ids, QWidget* parent);
    // The entries whose rows are in view now.
    QSet<QUuid> idsOnScreen() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void takeModelSelection();
    void giveSelection();
    void relayout();
    void notePlace();
    void keepPlace();
    void followNewestLater();
    void noteRowsOnScreen();
    void noteRowsOnScreenLater();
    QSet<QUuid> actedOn(const QModelIndex& index) const;

    ActivityLogViewModel& m_viewModel;
    ActivityListModel* m_model;
    bool m_isSyncingSelection = false;
    bool m_isRowsNotePending = false;
    bool m_isFollowPending = false;
    // The rows in view while the shown entries change.
    std::optional<ScrollAnchor> m_place;
};

} // namespace pm
