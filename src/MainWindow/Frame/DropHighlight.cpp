/*
 * Paints a translucent tint and a centred badge whose strength follows one number, m_opacity. A
 * change of the drop target starts fade(), the animation writes each step into m_opacity, and each
 * step asks for a repaint.
 */
#include "MainWindow/Frame/DropHighlight.h"

#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace pm {

DropHighlight::DropHighlight(DroppedAudioFiles& dropped, QWidget* parent) : QWidget(parent), m_dropped(dropped)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kFadeMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(&m_dropped, &DroppedAudioFiles::isTargetedChanged, this, &DropHighlight::fade);
    // Starts at the final value without a fade, in case files are already over the window.
    m_opacity = targetOpacity(m_dropped);
}

double DropHighlight::targetOpacity(const DroppedAudioFiles& dropped)
{
    return dropped.isTargeted() ? 1.0 : 0.0;
}

void DropHighlight::fade()
{
    m_animation->stop();
    // Starts from the opacity reached so far: a drag that leaves at 0.4 fades from 0.4 to 0,
    // without jumping to 1 first.
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(targetOpacity(m_dropped));
    m_animation->start();
}

void DropHighlight::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(float(kTintOpacity));
    painter.fillRect(rect(), tint);
    // The 112-pixel badge starts 56 left of and above the centre; the 44-pixel symbol below is
    // centred in it the same way, with 22.
    const QRect badge(rect().center() - QPoint(kBadgeSize / 2, kBadgeSize / 2), QSize(kBadgeSize, kBadgeSize));
    QPainterPath shape;
    shape.addRoundedRect(badge, kBadgeRadius, kBadgeRadius);
    painter.fillPath(shape, palette().color(QPalette::Window));
    const QRect symbol(badge.center() - QPoint(kSymbolSize / 2, kSymbolSize / 2), QSize(kSymbolSize, kSymbolSize));
    SymbolIcons::icon("waveform.badge.plus"_symbol).paint(&painter, symbol);
}

} // namespace pm
