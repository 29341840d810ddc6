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

SpeakerNamingPlayButton::SpeakerNamingPlayButton(ClipPlayer& player, QString speaker, QWidget* parent)
    : QAbstractButton(parent), m_player(&player), m_speaker(std::move(speaker))
{
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::PointingHandCursor);
    connect(&player, &ClipPlayer::clipChanged, this, &SpeakerNamingPlayButton::refresh);
    connect(&player, &ClipPlayer::progressChanged, this, qOverload<>(&QWidget::update));
    refresh();
}

void SpeakerNamingPlayButton::setSample(std::optional<SpeakerSample> sample)
{
    m_sample = std::move(sample);
    refresh();
}

bool SpeakerNamingPlayButton::isPlaying() const
{
    return m_sample && m_player && m_player->clip() && m_player->clip()->id == m_sample->segmentIndex;
}

QSize SpeakerNamingPlayButton::sizeHint() const
{
    return {kDiameter, kDiameter};
}

void SpeakerNamingPlayButton::refresh()
{
    setEnabled(m_sample.has_value());
    const bool playing = isPlaying();
    //: %1 = the speaker's label
    const QString play = tr("Play a sample of %1").arg(m_speaker);
    setToolTip(playing ? tr("Stop") : play);
    setAccessibleName(playing ? tr("Stop the sample") : play);
    update();
}

bool SpeakerNamingPlayButton::hitButton(const QPoint& position) const
{
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= (kDiameter / 2.0) * (kDiameter / 2.0);
}

void SpeakerNamingPlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool playing = isPlaying();
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor primary = palette().color(QPalette::WindowText);
    QColor fill = playing ? accent : primary;
    fill.setAlphaF(playing ? 0.15f : 0.08f);
    const QRectF circle(0, 0, kDiameter, kDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);

    if (playing && m_player->progress() > 0) {
        QPen pen(accent, kRingWidth);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double inset = kRingWidth / 2;
        // Qt counts angles anticlockwise from 3 o'clock in 1/16 degrees.
        const int span = -int(std::lround(m_player->progress() * 360 * 16));
        painter.drawArc(circle.adjusted(inset, inset, -inset, -inset), 90 * 16, span);
    }

    QColor symbolColor = playing ? accent : primary;
    if (!isEnabled())
        symbolColor = palette().color(QPalette::Disabled, QPalette::WindowText);
    const QString name = playing ? "stop.fill"_symbol : "play.fill"_symbol;
    const QPixmap picture = Symbol::pixmap(name, symbolColor, kButtonSymbol, devicePixelRatioF());
    const QSizeF size = QSizeF(picture.size()) / picture.devicePixelRatio();
    QPointF topLeft = circle.center() - QPointF(size.width() / 2, size.height() / 2);
    if (!playing)
        topLeft.rx() += kPlayNudge;
    painter.drawPixmap(topLeft, picture);
}

} // namespace pm
