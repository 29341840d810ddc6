/*
 * Sets the tab first, because showSettings() takes none and opens on the one last set.
 */
#include "App/AppWindows.h"

namespace pm {

void AppWindows::openSettings(SettingsNavigation::Tab tab)
{
    SettingsNavigation::shared().setTab(tab);
    showSettings();
}

} // namespace pm
