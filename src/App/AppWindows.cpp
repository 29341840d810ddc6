#include "App/AppWindows.h"

namespace pm {

void AppWindows::openSettings(SettingsNavigation::Tab tab) const
{
    SettingsNavigation::shared().setTab(tab);
    if (showSettings)
        showSettings();
}

} // namespace pm
