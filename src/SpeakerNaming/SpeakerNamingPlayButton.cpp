/*
 * Derives the button's whole appearance from the sample, the player's clip and the label through
 * look(), and keeps the result in m_look. A clip change or setSample() refreshes m_look, whose
 * update runs apply() for the enabled state, tooltip and accessible name and then asks for a
 * repaint. Progress is not part of the look: paintEvent() reads it from the player, so a progress
 * step costs just a repaint.
 */
#include "SpeakerNaming/SpeakerNamingPlayButton.h"

#include "SpeakerNaming/ClipPlayer.h"
#include "UI/Symbol.h"

#include <QPainter>
#include <QPainterPath>

namespace pm {

namespace {

constexpr double kRingWidth = 2.5;
constexpr int kButtonSymbol = 13;
// The triangle looks centred a point right of the circle's centre.
constexpr int kPlayNudge = 1;

} // namespace

// A playing look is enabled by `hasSample` too; isPlaying() needs a sample to be true, so the
// button stays pressable while it shows stop.
SpeakerNamingPlayButton::Look SpeakerNamingPlayButton::look(const QString& speaker, bool hasSample, bool playing)
{
    if (playing)
        return {hasSample, true, "stop.fill"_symbol, tr("Stop"), tr("Stop the sample")};
    //: %1 = the speaker's label
    const QString play = tr("Play a sample of %1").arg(speaker);
    return {hasSample, false, "play.fill"_symbol, play, play};
}

SpeakerNamingPlayButton::SpeakerNamingPlayButton(ClipPlayer& player, QString speaker, QWidget* parent)
    : QAbstractButton(parent)
    , m_player(&player)
    , m_speaker(std::move(speaker))
    , m_look([this] { return look(m_speaker, m_sample.has_value(), isPlaying()); })
{
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::PointingHandCursor);
    m_look.follow(&player, &ClipPlayer::clipChanged);
    connect(&m_look, &ViewModelBase::updated, this, [this] { apply(shown()); });
    connect(&player, &ClipPlayer::progressChanged, this, qOverload<>(&QWidget::update));
    apply(shown());
}

void SpeakerNamingPlayButton::setSample(std::optional<SpeakerSample> sample)
{
    m_sample = std::move(sample);
    // No signal tells of a new sample: the button shows it at once, to be pressed before the next turn.
    m_look.update();
}

// The sample's segment index is compared with the clip's id, so a clip of another segment leaves
// this button idle. The m_player test covers a player destroyed before the button: the QPointer
// then reads null.
bool SpeakerNamingPlayButton::isPlaying() const
{
    return m_sample && m_player && m_player->clip() && m_player->clip()->id == m_sample->segmentIndex;
}

QSize SpeakerNamingPlayButton::sizeHint() const
{
    return {kDiameter, kDiameter};
}

void SpeakerNamingPlayButton::apply(const Look& look)
{
    setEnabled(look.enabled);
    setToolTip(look.help);
    setAccessibleName(look.accessibleName);
    update();
}

// Limits presses to the circle: with diameter 34 the squared radius is 289, so the corner (0, 0),
// at 17² + 17² = 578 from the centre, misses.
bool SpeakerNamingPlayButton::hitButton(const QPoint& position) const
{
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= (kDiameter / 2.0) * (kDiameter / 2.0);
}

void SpeakerNamingPlayButton::paintEvent(QPaintEvent*)
{
    const Look& look = shown();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor primary = palette().color(QPalette::WindowText);
    QColor fill = look.playing ? accent : primary;
    fill.setAlphaF(look.playing ? 0.15f : 0.08f);
    const QRectF circle(0, 0, kDiameter, kDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);

    if (look.playing && m_player && m_player->progress() > 0) {
        QPen pen(accent, kRingWidth);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double inset = kRingWidth / 2;
        // Qt counts angles anticlockwise from 3 o'clock in 1/16 degrees.
        const int span = -int(std::lround(m_player->progress() * 360 * 16));
        // Starts at 12 o'clock and, the span being negative, runs clockwise: progress 0.25 gives
        // -1440, a quarter turn to 3 o'clock.
        painter.drawArc(circle.adjusted(inset, inset, -inset, -inset), 90 * 16, span);
    }

    QColor symbolColor = look.playing ? accent : primary;
    if (!isEnabled())
        symbolColor = palette().color(QPalette::Disabled, QPalette::WindowText);
    const QPixmap picture = Symbol::pixmap(look.symbol, symbolColor, kButtonSymbol, devicePixelRatioF());
    // The pixmap's size is in device pixels: 26 pixels at a ratio of 2 count as 13 here.
    const QSizeF size = QSizeF(picture.size()) / picture.devicePixelRatio();
    QPointF topLeft = circle.center() - QPointF(size.width() / 2, size.height() / 2);
    if (!look.playing)
        topLeft.rx() += kPlayNudge;
    painter.drawPixmap(topLeft, picture);
}

} // namespace pm
