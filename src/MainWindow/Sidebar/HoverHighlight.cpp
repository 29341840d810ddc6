/*
 * Feeds a row widget's pointer events into its RowHover through an event filter, and separately
 * paints the hover background through a static function that needs no instance.
 */
#include "MainWindow/Sidebar/HoverHighlight.h"

#include "MainWindow/Sidebar/RowHover.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace pm {

namespace {

constexpr qreal kHighlightCornerRadius = 6;

} // namespace

HoverHighlight::HoverHighlight(RowHover& hover, QWidget* row) : QObject(row), m_hover(hover)
{
    row->setAttribute(Qt::WA_Hover);
    row->installEventFilter(this);
}

bool HoverHighlight::eventFilter(QObject* watched, QEvent* event)
{
    // Plain and hover events both count, so one crossing may set the same state twice.
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
        m_hover.setHovered(true);
    else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
        m_hover.setHovered(false);
    // The event is passed on to the base, so the row still handles it itself.
    return QObject::eventFilter(watched, event);
}

void HoverHighlight::paint(QPainter& painter, const QRect& row, const QPalette& palette, qreal opacity, bool selected)
{
    if (!showsBackground(opacity > 0, selected))
        return;
    // At half strength the alpha is 0.07 * 0.5 = 0.035; a strength outside 0 to 1 is clamped.
    QColor fill = palette.color(QPalette::Text);
    // A faint wash of the text colour reads as a hover in light and dark themes alike.
    fill.setAlphaF(0.07 * std::clamp<qreal>(opacity, 0, 1));
    QPainterPath path;
    path.addRoundedRect(QRectF(row.adjusted(kInset, 0, -kInset, 0)), kHighlightCornerRadius, kHighlightCornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    painter.restore();
}

} // namespace pm
