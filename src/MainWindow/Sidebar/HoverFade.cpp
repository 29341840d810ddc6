/*
 * Turns a row's hover changes into a number that glides between 0 and 1, asking for a repaint at
 * each step.
 */
#include "MainWindow/Sidebar/HoverFade.h"

#include "MainWindow/Sidebar/RowHover.h"

#include <QVariantAnimation>

namespace pm {

HoverFade::HoverFade(RowHover& hover, std::function<void()> repaint, QObject* parent)
    : QObject(parent), m_repaint(std::move(repaint)), m_animation(new QVariantAnimation(this)),
      m_opacity(hover.isHovered() ? 1 : 0)
{
    m_animation->setDuration(kMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        m_repaint();
    });
    connect(&hover, &RowHover::isHoveredChanged, this, [this, &hover] { fadeTo(hover.isHovered() ? 1 : 0); });
}

void HoverFade::fadeTo(qreal target)
{
    // Starts from the present strength, so a pointer leaving at 0.6 fades from 0.6 to 0 without a
    // jump to 1 first.
    m_animation->stop();
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(target);
    m_animation->start();
}

} // namespace pm
