/*
 * Scales the widget's current point size, so styling the same widget twice shrinks it twice.
 */
#include "UI/CaptionText.h"

#include <QWidget>

namespace pm::CaptionText {

QFont font(QFont base)
{
    base.setPointSizeF(base.pointSizeF() * kScale);
    return base;
}

void style(QWidget* widget)
{
    widget->setFont(font(widget->font()));
    widget->setForegroundRole(QPalette::PlaceholderText);
}

} // namespace pm::CaptionText
