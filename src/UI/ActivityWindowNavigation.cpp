/*
 * Stores the new tab before signalling, so listeners read the new value, and stays silent when the
 * tab is unchanged.
 */
#include "UI/ActivityWindowNavigation.h"

namespace pm {

void ActivityWindowNavigation::setTab(Tab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

} // namespace pm
