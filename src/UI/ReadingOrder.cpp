/*
 * Finds the next Tab stop by building the whole order anew on each call, so widgets shown, hidden
 * or added in between are accounted for. The window's focus chain is sorted into areas, the areas
 * are joined, and next() steps through the result.
 */
#include "UI/ReadingOrder.h"

#include <QWidget>

namespace pm::ReadingOrder {

namespace {

bool takesTab(const QWidget& widget)
{
    // A widget with a focus proxy passes its focus on, so it is no stop itself.
    return (widget.focusPolicy() & Qt::TabFocus) && widget.isVisible() && widget.isEnabled()
           && !widget.focusProxy();
}

int areaOf(const QList<QWidget*>& areas, const QWidget* widget)
{
    for (int i = 0; i < areas.size(); ++i) {
        if (areas.at(i) && (areas.at(i) == widget || areas.at(i)->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

// Every control that takes Tab, area by area, each in the window's focus order.
QList<QWidget*> controls(QWidget& window, const QList<QWidget*>& areas)
{
    QList<QList<QWidget*>> byArea(areas.size());
    // The focus chain is a ring; coming back to the window ends the walk.
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain()) {
        const int area = areaOf(areas, widget);
        if (area >= 0 && takesTab(*widget))
            byArea[area].append(widget);
    }
    QList<QWidget*> all;
    for (const QList<QWidget*>& area : byArea)
        all += area;
    return all;
}

} // namespace

QWidget* next(QWidget& window, const QList<QWidget*>& areas, QWidget* from, bool forward)
{
    const QList<QWidget*> all = controls(window, areas);
    const qsizetype at = all.indexOf(from);
    if (at < 0 || all.isEmpty())
        return nullptr;
    // Going back adds size - 1 instead of subtracting 1, which avoids a negative index: of 5
    // controls, index 0 leads to (0 + 4) % 5 = 4.
    const qsizetype step = forward ? 1 : all.size() - 1;
    return all.at((at + step) % all.size());
}

} // namespace pm::ReadingOrder
