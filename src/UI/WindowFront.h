#pragma once
// Brings a top-level window to the front as the windows menu or a link asks for it: shown,
// restored when minimized, raised and given the focus. Stateless; main thread.

class QWidget;

namespace pm::WindowFront {

void bring(QWidget& window);

} // namespace pm::WindowFront
