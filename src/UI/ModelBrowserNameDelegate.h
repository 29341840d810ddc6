#pragma once
// Draws the model browser's model column in two lines: the name, and below it the provider
// and route in a smaller, dimmer font. Paints only; the texts come from the table model.
// Main thread.

#include <QStyledItemDelegate>

namespace pm {

class ModelBrowserNameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QFont captionFont(const QFont& font);
    // Both lines and the margins, in the table's font.
    static int rowHeight(const QFont& font);
};

} // namespace pm
