/*
 * Gives callers a padded row to fill through row(), and paints a translucent rounded shape behind
 * whatever they put there.
 */
#include "MainWindow/RecordingPage/StatusBox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace pm {

namespace {

constexpr int kBoxHorizontalPadding = 12;
constexpr int kBoxVerticalPadding = 8;
constexpr int kBoxSpacing = 8;
constexpr qreal kBoxRadius = 8;
constexpr qreal kBoxFillOpacity = 0.5;

} // namespace

StatusBox::StatusBox(QWidget* parent) : QFrame(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(kBoxHorizontalPadding, kBoxVerticalPadding, kBoxHorizontalPadding, kBoxVerticalPadding);
    m_row->setSpacing(kBoxSpacing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void StatusBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read from the palette at each paint, so a change of colours shows at the next one.
    QColor fill = palette().color(QPalette::Midlight);
    fill.setAlphaF(kBoxFillOpacity);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
    painter.fillPath(shape, fill);
    // The frame comes after the fill, which would otherwise cover it.
    QFrame::paintEvent(event);
}

} // namespace pm
