#pragma once
// A layout for one child that keeps it as wide as it likes to be, but never wider than offered:
// around model pickers and segmented route controls, which would otherwise stretch across a
// window. Further children are kept but not laid out. Main thread.

#include <QLayout>
#include <QList>
#include <optional>

namespace pm {

class UpToIdealWidth : public QLayout {
public:
    explicit UpToIdealWidth(QWidget* parent = nullptr);
    ~UpToIdealWidth() override;

    // The child's ideal size; at an offered width below its ideal width, its size at that width.
    QSize size(std::optional<int> offeredWidth) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    QLayoutItem* child() const { return m_items.isEmpty() ? nullptr : m_items.first(); }

    QList<QLayoutItem*> m_items;
};

} // namespace pm
