/*
 * Fills a faint rounded rectangle behind a notice and hands out the box layout that make()
 * installs, for callers to add their parts to.
 */
#include "MainWindow/Recorder/NoticeBackground.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace pm {

NoticeBackground::NoticeBackground(QWidget* parent)
    : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

NoticeBackground* NoticeBackground::make(bool vertical, QWidget* parent)
{
    auto* notice = new NoticeBackground(parent);
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, notice);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->setSpacing(10);
    return notice;
}

QBoxLayout* NoticeBackground::content() const
{
    // The cast is unchecked and relies on make(), which installs a QBoxLayout. An instance made
    // with the public constructor alone has no layout until it is given one, and gets null here.
    return static_cast<QBoxLayout*>(layout());
}

void NoticeBackground::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The text colour, faint: it stays visible on light and dark palettes alike.
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.06);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(shape, fill);
    QFrame::paintEvent(event);
}

} // namespace pm
