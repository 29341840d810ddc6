#include "UI/ShellSurfaces.h"

#include "App/AppModel.h"
#include "Library/AudioImporter.h"
#include "MainWindow/TranscribeAudioFilesPanel.h"
#include "UI/MenuBarItem.h"
#include "UI/ParleyminderCommands.h"

namespace pm {

ShellSurfaces::ShellSurfaces(AppModel& model, Services services)
{
    AppSettings* settings = &model.settings();
    m_importer = std::make_unique<AudioImporter>([settings] { return settings->outputFolder(); });
    ParleyminderCommands::Services commands = ParleyminderCommands::Services::standard();
    commands.windows = services.windows;
    if (!commands.windows.transcribeAudioFiles) {
        AudioImporter* importer = m_importer.get();
        commands.windows.transcribeAudioFiles = [importer] { TranscribeAudioFilesPanel::open(nullptr, *importer); };
    }
    commands.account = services.account;
    commands.quit = services.quit;
    m_commands = std::make_unique<ParleyminderCommands>(model, services.focused, std::move(commands));
    m_content = std::make_unique<MenuBarContent>(model, *m_commands, std::move(services.microphones));
    m_item = std::make_unique<MenuBarItem>(model, *m_content, services.windows.showMainWindow);
}

ShellSurfaces::~ShellSurfaces() = default;

void ShellSurfaces::applicationLaunched()
{
    m_item->applicationLaunched();
}

} // namespace pm
