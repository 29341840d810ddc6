#include "UI/PanelSurface.h"

#include <QPainter>

namespace pm::PanelSurface {

void paint(QPainter& painter, const QRectF& rect, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = palette.color(QPalette::WindowText);
    border.setAlphaF(0.08);
    painter.setPen(QPen(border, 1));
    painter.setBrush(palette.color(QPalette::Window));
    // Inset by half the line, so that the whole line lies inside the window.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.restore();
}

} // namespace pm::PanelSurface
