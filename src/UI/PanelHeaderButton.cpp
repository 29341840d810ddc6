/*
 * Draws a symbol centred on a tinted circle, inside a fixed square that takes the clicks. Colours
 * are read from the palette at each paint, so they follow a theme change.
 */
#include "UI/PanelHeaderButton.h"

#include "UI/Symbol.h"

#include <QPainter>

namespace pm {

namespace {

constexpr int kHeaderSymbolSize = 9;

} // namespace

PanelHeaderButton::PanelHeaderButton(const QString& systemImage, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemImage(systemImage)
{
    setFixedSize(kHitArea, kHitArea);
    // Reached with Tab; a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize PanelHeaderButton::sizeHint() const
{
    return {kHitArea, kHitArea};
}

void PanelHeaderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin is (28 - 18) / 2 = 5, so the circle spans 5 to 23 both ways.
    const QRectF circle((kHitArea - kCircle) / 2.0, (kHitArea - kCircle) / 2.0, kCircle, kCircle);
    QColor fill = palette().color(QPalette::WindowText);
    // The text colour at 10 % opacity, doubled while pressed.
    fill.setAlphaF(isDown() ? 0.2 : 0.1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    const QPixmap symbol =
        Symbol::pixmap(m_systemImage, palette().color(QPalette::PlaceholderText), kHeaderSymbolSize, devicePixelRatioF());
    // Centring needs logical units: at a pixel ratio of 2, a pixmap 18 pixels wide counts as 9.
    const QSizeF size = symbol.deviceIndependentSize();
    painter.drawPixmap(circle.center() - QPointF(size.width() / 2, size.height() / 2), symbol);
}

} // namespace pm
