#pragma once
// What drives the application from outside its windows, put together: the command set, the
// tray menu and item. Owns them all; the windows, the account, the microphone choices and the
// quit are injected. Main thread.

#include "App/AccountActions.h"
#include "App/AppWindows.h"
#include "UI/MenuBarContent.h"

#include <functional>
#include <memory>

namespace pm {

class AppModel;
class FocusedRecording;
class TrayIcon;
class ParleyminderCommands;

class ShellSurfaces {
public:
    struct Services {
        AppWindows* windows = nullptr;  // none: the commands and the tray open no window
        AccountActions account;
        FocusedRecording* focused = nullptr;
        MenuBarContent::MicrophoneChoices microphones;
        std::function<void()> checkForUpdates;
        std::function<void()> quit;
    };

    ShellSurfaces(AppModel& model, Services services);
    ~ShellSurfaces();

    // For the main window's menu bar.
    ParleyminderCommands& commands() const { return *m_commands; }

    // Once launching has finished: with no tray host, a window instead.
    void applicationLaunched();

private:
    std::unique_ptr<ParleyminderCommands> m_commands;
    std::unique_ptr<MenuBarContent> m_content;
    std::unique_ptr<TrayIcon> m_item;
};

} // namespace pm
