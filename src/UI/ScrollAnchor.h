#pragma once
// Keeps a list's rows where they stand on screen through a partial change of its model (rows
// leaving and arriving, not a reset): notes the rows in view and their heights before the change
// and, once it is made, puts the first of them still listed back at its height. Holds the rows as
// persistent indexes; borrows the view. Main thread.

#include <QList>
#include <QPersistentModelIndex>
#include <utility>

class QAbstractItemView;

namespace pm {

class ScrollAnchor {
public:
    // The rows in the view's viewport now; none while it is hidden. The view must outlive the anchor.
    explicit ScrollAnchor(QAbstractItemView& view);

    // Scrolls once the view has laid out the change. A list that scrolls by whole rows brings
    // that row to its top; when none of the rows is left, the list shows its first rows.
    void restore() const;

private:
    QAbstractItemView& m_view;
    QList<std::pair<QPersistentModelIndex, int>> m_rows;   // each row in view and its top
};

} // namespace pm
