/*
 * Measures and places items through one function, arrange(): heightForWidth() runs it without
 * moving anything and setGeometry() runs it for real, so the promised height and the final
 * positions follow the same line breaks. Empty items, such as hidden widgets, are left out of
 * both. Adding or taking an entry invalidates the layout, so that Qt asks for the sizes again.
 */
#include "UI/WrappingRow.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace pm {

namespace {

// One line of the row: items from the left edge and items from the right edge.
struct Line {
    QList<QLayoutItem*> left;
    QList<QLayoutItem*> right;
};

int itemWidth(const QLayoutItem* item, int width)
{
    // An item wider than the row is cut to it: a hint of 300 in a row of 200 takes 200.
    return std::min(item->sizeHint().width(), width);
}

// Greedy lines: an item starts a new line when it would pass the width.
QList<QList<QLayoutItem*>> flow(const QList<QLayoutItem*>& items, int width, int gap)
{
    QList<QList<QLayoutItem*>> result;
    int used = 0;
    for (QLayoutItem* item : items) {
        const int wanted = itemWidth(item, width);
        // With width 100, gap 10 and items of 40, 40 and 30, used goes from -10 to 40 to 90; the
        // third would reach 130, so it opens a new line. Starting at -gap cancels the gap before a
        // line's first item.
        if (result.isEmpty() || used + gap + wanted > width) {
            result.append(QList<QLayoutItem*>());
            used = -gap;
        }
        result.last().append(item);
        used += gap + wanted;
    }
    return result;
}

int widthOf(const QList<QLayoutItem*>& items, int width, int gap)
{
    int total = 0;
    for (const QLayoutItem* item : items)
        total += itemWidth(item, width) + gap;
    return items.isEmpty() ? 0 : total - gap;
}

int heightOf(const Line& line)
{
    int height = 0;
    for (const QList<QLayoutItem*>* side : {&line.left, &line.right})
        for (const QLayoutItem* item : *side)
            height = std::max(height, item->sizeHint().height());
    return height;
}

} // namespace

WrappingRow::WrappingRow(QWidget* parent)
    : QLayout(parent)
{
    // arrange() fills the whole rectangle without subtracting margins, so they must stay zero.
    setContentsMargins(0, 0, 0, 0);
}

WrappingRow::~WrappingRow()
{
    // Deletes the layout items; a QWidgetItem doesn't own its widget, which stays with its parent.
    for (const Entry& entry : m_entries)
        delete entry.item;
}

void WrappingRow::addLeading(QWidget* widget)
{
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), false});
    invalidate();
}

void WrappingRow::addTrailing(QWidget* widget)
{
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), true});
    invalidate();
}

void WrappingRow::addItem(QLayoutItem* item)
{
    m_entries.append({item, false});
    invalidate();
}

QLayoutItem* WrappingRow::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem* WrappingRow::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    // The caller owns the item from here on; the destructor no longer sees it.
    QLayoutItem* taken = m_entries.takeAt(index).item;
    invalidate();
    return taken;
}

int WrappingRow::count() const
{
    return int(m_entries.size());
}

int WrappingRow::gap() const
{
    // A negative spacing means that none is set. A style may answer with a negative value too, and
    // then 6 applies.
    if (spacing() >= 0)
        return spacing();
    const QWidget* owner = parentWidget();
    const int metric = owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : -1;
    return metric >= 0 ? metric : 6;
}

QSize WrappingRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const Entry& entry : m_entries) {
        if (entry.item->isEmpty())
            continue;
        const QSize size = entry.item->sizeHint();
        width += (shown++ ? gap() : 0) + size.width();
        height = std::max(height, size.height());
    }
    return {width, height};
}

QSize WrappingRow::minimumSize() const
{
    QSize widest;
    for (const Entry& entry : m_entries)
        if (!entry.item->isEmpty())
            widest = widest.expandedTo(entry.item->minimumSize());
    return widest;
}

Qt::Orientations WrappingRow::expandingDirections() const
{
    // Asks for spare width, so that trailing items can sit at the far edge.
    return Qt::Horizontal;
}

bool WrappingRow::hasHeightForWidth() const
{
    return true;
}

int WrappingRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void WrappingRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRow::arrange(const QRect& rect, bool place) const
{
    QList<QLayoutItem*> leading;
    QList<QLayoutItem*> trailing;
    for (const Entry& entry : m_entries)
        if (!entry.item->isEmpty())
            (entry.trailing ? trailing : leading).append(entry.item);
    const int space = gap();
    const int width = std::max(rect.width(), 1);
    QList<Line> lines;
    // The hint counts both groups and the gap between them, so on a shared line they can't
    // overlap.
    if (sizeHint().width() <= width) {
        lines.append({leading, trailing});
    } else {
        for (const QList<QLayoutItem*>& items : flow(leading, width, space))
            lines.append({items, {}});
        for (const QList<QLayoutItem*>& items : flow(trailing, width, space))
            lines.append({{}, items});
    }
    int y = rect.y();
    for (const Line& line : lines) {
        const int height = heightOf(line);
        if (place) {
            int x = rect.x();
            for (const QList<QLayoutItem*>* side : {&line.left, &line.right}) {
                // Starts the right side so that its last item ends at the edge: items of 30 and 20
                // with gap 6 take 56, so in a row of 200 they start at 144.
                if (side == &line.right)
                    x = rect.x() + width - widthOf(line.right, width, space);
                for (QLayoutItem* item : *side) {
                    const QSize size(itemWidth(item, width), item->sizeHint().height());
                    // Centres the item in its line: one 20 high in a line of 30 sits 5 below the
                    // top.
                    item->setGeometry(QRect(QPoint(x, y + (height - size.height()) / 2), size));
                    x += size.width() + space;
                }
            }
        }
        y += height + space;
    }
    // Takes off the gap added after the last line: two lines of 30 with gap 6 bring y to 72 and
    // give 66.
    return lines.isEmpty() ? 0 : y - space - rect.y();
}

} // namespace pm
