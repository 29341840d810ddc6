/*
 * Makes a flat line frame that takes its colour from the palette's Mid role.
 */
#include "UI/Divider.h"

#include <QFrame>

namespace pm::Divider {

QFrame* horizontal(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace pm::Divider
