#pragma once
// A row of buttons that wraps rather than cutting their texts: leading items at the left and
// trailing items at the right, on one line when all fit at their ideal widths; otherwise the
// leading ones flow onto as many lines as they need, then the trailing ones onto lines of their
// own, aligned right. Owns its items. Main thread.

#include <QLayout>
#include <QList>

namespace pm {

class WrappingRow : public QLayout {
public:
    explicit WrappingRow(QWidget* parent = nullptr);
    ~WrappingRow() override;

    void addLeading(QWidget* widget);
    void addTrailing(QWidget* widget);

    // Added as a leading item.
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    // All items on one line.
    QSize sizeHint() const override;
    // The widest item.
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        bool trailing;
    };
    int gap() const;
    // The height the items take in the rectangle; places them there when asked.
    int arrange(const QRect& rect, bool place) const;

    QList<Entry> m_entries;
};

} // namespace pm
