/*
 * Lays out a single child at its ideal width, or at the offered width when that is smaller. size()
 * works this out for the hint, the maximum and the height for a width, and setGeometry() applies
 * the same limit to the real rectangle.
 */
#include "UI/UpToIdealWidth.h"

#include <QWidget>

namespace pm {

UpToIdealWidth::UpToIdealWidth(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

UpToIdealWidth::~UpToIdealWidth()
{
    qDeleteAll(m_items);
}

QSize UpToIdealWidth::size(std::optional<int> offeredWidth) const
{
    const QLayoutItem* only = child();
    if (!only)
        return {0, 0};
    const QSize ideal = only->sizeHint();
    // With an ideal of 200 by 20, an offer of 300 gives 200 by 20; an offer of 150 gives 150 by
    // the child's height for that width, or 20 if its height doesn't depend on it.
    if (!offeredWidth || *offeredWidth >= ideal.width())
        return ideal;
    return {*offeredWidth, only->hasHeightForWidth() ? only->heightForWidth(*offeredWidth) : ideal.height()};
}

void UpToIdealWidth::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* UpToIdealWidth::itemAt(int index) const
{
    // Null for an index out of range, which is how Qt finds the end of a layout.
    return m_items.value(index);
}

QLayoutItem* UpToIdealWidth::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // From here the caller owns the item, and the destructor no longer deletes it.
    QLayoutItem* taken = m_items.takeAt(index);
    invalidate();
    return taken;
}

int UpToIdealWidth::count() const
{
    return int(m_items.size());
}

QSize UpToIdealWidth::sizeHint() const
{
    return size(std::nullopt);
}

QSize UpToIdealWidth::minimumSize() const
{
    const QLayoutItem* only = child();
    return only ? only->minimumSize() : QSize(0, 0);
}

QSize UpToIdealWidth::maximumSize() const
{
    return {size(std::nullopt).width(), QLAYOUTSIZE_MAX};
}

bool UpToIdealWidth::hasHeightForWidth() const
{
    const QLayoutItem* only = child();
    return only && only->hasHeightForWidth();
}

int UpToIdealWidth::heightForWidth(int width) const
{
    return size(width).height();
}

Qt::Orientations UpToIdealWidth::expandingDirections() const
{
    return {};
}

void UpToIdealWidth::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Spare width stays empty on the right.
    if (QLayoutItem* only = child())
        only->setGeometry({rect.topLeft(), QSize(std::min(rect.width(), only->sizeHint().width()), rect.height())});
}

} // namespace pm
