#include "UI/ShellSurfaces.h"

#include "App/AppModel.h"
#include "UI/TrayIcon.h"
#include "UI/ParleyminderCommands.h"

namespace pm {

ShellSurfaces::ShellSurfaces(AppModel& model, Services services)
{
    ParleyminderCommands::Services commands = ParleyminderCommands::Services::standard();
    commands.windows = services.windows;
    commands.account = services.account;
    commands.quit = services.quit;
    commands.checkForUpdates = services.checkForUpdates;
    m_commands = std::make_unique<ParleyminderCommands>(model, services.focused, std::move(commands));
    m_content = std::make_unique<MenuBarContent>(model, *m_commands, std::move(services.microphones));
    m_item = std::make_unique<TrayIcon>(model, *m_content, [windows = services.windows] {
        if (windows)
            windows->showMainWindow();
    });
}

ShellSurfaces::~ShellSurfaces() = default;

void ShellSurfaces::applicationLaunched()
{
    m_item->applicationLaunched();
}

} // namespace pm
