#pragma once
// Draws the rows of the Activity list: a day's title, or one entry on a line of disclosure,
// level symbol, time, category and the text column (the message wrapped in full, the details
// on one cut line or, expanded, in full in a fixed-width font). Row heights follow the width.
// The disclosure toggles the entry's details. Reads the window model; main thread.

#include <QStyledItemDelegate>

namespace pm {

class ActivityLogViewModel;
class ActivityListModel;
struct ActivityEntry;

class ActivityRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kDisclosureWidth = 20;
    static constexpr int kLevelWidth = 16;
    static constexpr int kCategoryWidth = 92;
    static constexpr int kSpacing = 8;
    static constexpr int kVerticalPadding = 2;

    ActivityRowDelegate(ActivityLogViewModel& viewModel, const ActivityListModel& list, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the disclosure of a row drawn in the rectangle sits.
    static QRect disclosureRect(const QRect& row);

private:
    struct Layout;
    Layout layout(const ActivityEntry& entry, const QStyleOptionViewItem& option) const;
    void paintDay(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintEntry(QPainter* painter, const QStyleOptionViewItem& option, const ActivityEntry& entry) const;

    ActivityLogViewModel& m_viewModel;
    const ActivityListModel& m_list;
};

} // namespace pm
