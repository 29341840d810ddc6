#pragma once
// The order Tab takes through a window made of areas read one after the other (the main
// window: the sidebar, then the detail pane from its top, then the toolbar): each area's
// controls in the window's own focus order, the areas in the order given, wrapping round. A
// control inside two areas belongs to the first, so a field can read before the rest of its
// area. Widgets made later keep their place in their area. Stateless; main thread.

#include <QList>

class QWidget;

namespace pm::ReadingOrder {

// The control Tab (forward) or Shift+Tab moves to from `from`; none when `from` is in no area.
QWidget* next(QWidget& window, const QList<QWidget*>& areas, QWidget* from, bool forward);

} // namespace pm::ReadingOrder
