/*
 * Publishes through publishValue, so setting the same visibility again signals nothing.
 */
#include "App/PanelStatus.h"

#include "App/PublishedValue.h"

namespace pm {

void PanelStatus::setVisible(bool visible)
{
    publishValue(*this, m_visible, visible, &PanelStatus::visibleChanged);
}

} // namespace pm
