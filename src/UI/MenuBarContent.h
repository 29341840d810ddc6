#pragma once
// The tray's menu: the recorder's status line, its actions, the audio sources and automatic
// recording, the account's credit, the windows and Quit. Built once: its items are bound to
// the tray's view model and change in place, so nothing of an earlier state stays behind.
// Items that repeat a command of the application's menus run that command's action. Owns the
// menu, its own items and the view model; the shared commands' actions stay the commands'.
// Main thread.

#include "UI/TrayViewModel.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace pm {

class AppModel;
class ParleyminderCommands;

class MenuBarContent : public QObject {
    Q_OBJECT

public:
    // Makes the "Microphone" submenu the microphone picker, once.
    using MicrophoneChoices = std::function<void(QMenu& menu)>;

    MenuBarContent(AppModel& model, ParleyminderCommands& commands, MicrophoneChoices microphones,
                   QObject* parent = nullptr);
    ~MenuBarContent() override;

    QMenu& menu() const { return *m_menu; }
    TrayViewModel& viewModel() { return m_viewModel; }

    // Brings every item up to date now; the menu asks for it as it opens, rather than a turn of
    // the event loop after a change.
    void update();

private:
    using Values = TrayViewModel::Values;

    void addRecorderItems();
    void addSourceItems(const MicrophoneChoices& microphones);
    void addAccountItems();
    void addWindowItems();
    // An item of this menu that runs `command`, with its shortcut.
    QAction* repeat(QAction* command, const QString& title = {});

    AppModel& m_model;
    ParleyminderCommands& m_commands;
    std::unique_ptr<QMenu> m_menu;
    TrayViewModel m_viewModel;
};

} // namespace pm
