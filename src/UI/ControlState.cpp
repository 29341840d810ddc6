/*
 * Sets both properties on each call, so no earlier help text lingers.
 */
#include "UI/ControlState.h"

#include <QWidget>

namespace pm {

void ControlState::applyTo(QWidget* control) const
{
    control->setEnabled(enabled);
    control->setToolTip(help);
}

} // namespace pm
