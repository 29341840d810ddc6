#pragma once
// The Mini Recorder's background: a rectangle with 16 px rounded corners in the window colour,
// edged by a 1 px line of the text colour at 8 %. Stateless; main thread.

#include <QPalette>
#include <QRectF>

class QPainter;

namespace pm::PanelSurface {

inline constexpr qreal kCornerRadius = 16;

void paint(QPainter& painter, const QRectF& rect, const QPalette& palette);

} // namespace pm::PanelSurface
