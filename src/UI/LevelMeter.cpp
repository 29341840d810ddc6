/*
 * Draws an audio level as a bar that glides to each new value. setLevel() starts an animation
 * whose steps update the shown fraction, redrawIfMoved() decides which steps deserve a repaint,
 * and paintEvent() records what was drawn and when, which the next decision is measured against.
 * An accessibility interface, created through a factory, gives screen readers a text in place of
 * the moving number.
 */
#include "UI/LevelMeter.h"

#include "UI/SystemColors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

constexpr double kOrangeAbove = 0.9;
constexpr int kHeight = 6;

double clamped(double fraction)
{
    return std::clamp(fraction, 0.0, 1.0);
}

class MeterAccessible : public QAccessibleWidget {
public:
    explicit MeterAccessible(LevelMeter* meter)
        : QAccessibleWidget(meter, QAccessible::Indicator)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return LevelMeter::accessibilityValue(static_cast<LevelMeter*>(widget())->level());
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* meterAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("pm::LevelMeter") && object && object->isWidgetType())
        return new MeterAccessible(static_cast<LevelMeter*>(object));
    return nullptr;
}

} // namespace

LevelMeter::LevelMeter(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    // Accessibility factories are application-wide, so the first meter's installation serves the
    // later ones too.
    static const bool installed = [] {
        QAccessible::installFactory(meterAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(kAnimationMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        redrawIfMoved(false);
    });
    // The last step may come within 33 ms of the previous paint; without this forced check the bar
    // could rest short of its end.
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { redrawIfMoved(true); });
}

void LevelMeter::redrawIfMoved(bool evenBeforeTheNextFrame)
{
    // The animation steps at the display's rate; a level bar needs far fewer frames, and each
    // frame costs a paint and a flush. Steps that move the bar's end by less than a pixel are
    // not drawn at all.
    const bool moves = std::lround(m_shown * width()) != std::lround(m_drawn * width());
    // The timer is invalid until the first paint, which therefore never waits.
    const bool frameDue = !m_sinceDrawn.isValid() || m_sinceDrawn.elapsed() >= kFrameMilliseconds;
    if (moves && (frameDue || evenBeforeTheNextFrame))
        update();
}

double LevelMeter::fraction(float level)
{
    // The floor keeps the logarithm finite: level 0 counts as −120 dB and gives −1. Level 0.001 is
    // −60 dB and gives 0; level 0.5 is about −6.02 dB and gives just under 0.9, still green.
    return (20.0 * std::log10(std::max(static_cast<double>(level), 0.000001)) + 60.0) / 60.0;
}

QColor LevelMeter::color(double fraction)
{
    return fraction > kOrangeAbove ? SystemColors::orange() : SystemColors::green();
}

QString LevelMeter::accessibilityValue(float level)
{
    return level > 0.001f ? tr("Receiving audio") : tr("Silent");
}

void LevelMeter::setLevel(float level)
{
    if (level == m_level)
        return;
    m_level = level;
    m_animation->stop();
    // Starting from the fraction shown now keeps the bar from jumping when a level arrives in
    // mid-animation.
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(clamped(fraction(level)));
    m_animation->start();
    QAccessibleValueChangeEvent event(this, accessibilityValue(level));
    QAccessible::updateAccessibility(&event);
}

QSize LevelMeter::sizeHint() const
{
    return {120, kHeight};
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    // Recorded here rather than where the update is requested, so that repaints with another
    // cause, such as a resize, count as well.
    m_drawn = m_shown;
    m_sinceDrawn.restart();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    const qreal radius = track.height() / 2;
    QColor faint = palette().color(QPalette::WindowText);
    faint.setAlphaF(0.1);
    painter.setBrush(faint);
    painter.drawRoundedRect(track, radius, radius);
    if (m_shown <= 0)
        return;
    QRectF filled = track;
    filled.setWidth(track.width() * m_shown);
    // The colour follows the level being moved to, not the width shown, so it changes at the first
    // repaint while the bar is still on its way.
    painter.setBrush(color(fraction(m_level)));
    painter.drawRoundedRect(filled, radius, radius);
}

} // namespace pm
