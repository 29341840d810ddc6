/*
 * Lays out a symbol and a label once in the constructor and paints the rounded tint behind them.
 * The text has no setter, so another message needs a new widget.
 */
#include "SpeakerNaming/SpeakerNamingNotice.h"

#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pm {

namespace {

constexpr int kNoticeMargin = 10;
constexpr int kNoticeSymbol = 16;
constexpr double kNoticeCorner = 8;

} // namespace

SpeakerNamingNotice::SpeakerNamingNotice(const QString& text, QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kNoticeMargin, kNoticeMargin, kNoticeMargin, kNoticeMargin);
    layout->setSpacing(8);
    QLabel* symbol = Symbol::label("exclamationmark.triangle.fill"_symbol, SystemColors::orange(), kNoticeSymbol, this);
    layout->addWidget(symbol, 0, Qt::AlignTop);
    auto* label = new QLabel(text, this);
    // Plain text shows a message with "<" in it as written instead of reading it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    //: the severity read before the notice's text
    setAccessibleName(tr("Warning") + QStringLiteral(": ") + text);
}

// Replaces the frame's own painting, so no frame border is drawn; the child labels paint on top
// afterwards.
void SpeakerNamingNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = SystemColors::orange();
    tint.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), kNoticeCorner, kNoticeCorner);
}

} // namespace pm
