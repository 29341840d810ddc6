/*
 * Draws a button whose look follows its CopyState. A click hands the text to the state, whose
 * change signal runs showState; that renews the tooltip and schedules a repaint, in which the
 * symbol and colour are chosen from the state again.
 */
#include "UI/CopyButton.h"

#include "UI/CopyState.h"
#include "UI/RecorderPanelServices.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QPainter>

namespace pm {

namespace {

constexpr int kCopySymbolSize = 13;

} // namespace

// The pasteboard in `services` is dereferenced here, so it must be set. The state is a child of
// the button and is deleted with it.
CopyButton::CopyButton(const QString& text, const QString& help, const RecorderPanelServices& services,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_text(text)
    , m_help(help)
    , m_state(new CopyState(*services.pasteboard, services.countdowns, this))
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, m_state, [this] { m_state->copy(m_text); });
    connect(m_state, &CopyState::copiedChanged, this, &CopyButton::showState);
    // The signal reports changes alone, so the first tooltip has to be set here.
    showState();
}

QString CopyButton::systemImage() const
{
    return m_state->copied() ? "checkmark"_symbol : "doc.on.doc"_symbol;
}

QSize CopyButton::sizeHint() const
{
    return {kSide, kSide};
}

void CopyButton::showState()
{
    setToolTip(m_state->copied() ? tr("Copied") : m_help);
    update();
}

void CopyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = m_state->copied() ? SystemColors::green() : palette().color(QPalette::PlaceholderText);
    const QPixmap picture = Symbol::pixmap(systemImage(), color, kCopySymbolSize, devicePixelRatioF());
    const QSizeF size = picture.deviceIndependentSize();
    // Centred by the size in logical pixels, whatever the screen's scale: a picture 13 wide starts
    // at (24 - 13) / 2 = 5.5.
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), picture);
}

} // namespace pm
