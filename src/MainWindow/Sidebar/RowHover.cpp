/*
 * Stores the hover flag and announces only real changes of it.
 */
#include "MainWindow/Sidebar/RowHover.h"

namespace pm {

void RowHover::setHovered(bool hovered)
{
    if (m_isHovered == hovered)
        return;
    m_isHovered = hovered;
    Q_EMIT isHoveredChanged();
}

} // namespace pm
