/*
 * Shows a message beside a button that copies the same string, and paints the box behind them
 * itself. The labels and the button are children, drawn after paintEvent and so on top of the
 * fill.
 */
#include "UI/ConsentMessageRow.h"

#include "UI/CaptionText.h"
#include "UI/CopyButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace pm {

ConsentMessageRow::ConsentMessageRow(const QString& message, const RecorderPanelServices& services, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* caption = new QLabel(tr("Let the others know"), this);
    CaptionText::style(caption);
    texts->addWidget(caption);
    auto* text = new QLabel(message, this);
    // Without this, a message that looks like HTML would be rendered as such and differ from what
    // the button copies.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(text);
    layout->addLayout(texts, 1);
    layout->addSpacing(4);
    m_copy = new CopyButton(message, tr("Copy the message, to paste into the call's chat"), services, this);
    // The button shows a symbol without text, so screen readers need a name for it.
    m_copy->setAccessibleName(tr("Copy the message"));
    layout->addWidget(m_copy, 0, Qt::AlignTop);
}

void ConsentMessageRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = palette().color(QPalette::WindowText);
    // Five percent of the text colour darkens a light theme slightly and lightens a dark one.
    fill.setAlphaF(0.05);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace pm
