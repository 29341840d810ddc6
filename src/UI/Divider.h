#pragma once
// The thin horizontal line that separates a pane's header from its content. Main thread.

class QFrame;
class QWidget;

namespace pm::Divider {

QFrame* horizontal(QWidget* parent);

} // namespace pm::Divider
