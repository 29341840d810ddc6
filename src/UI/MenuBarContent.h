#pragma once
// The tray's menu: the recorder's status line, its actions, the audio sources and automatic
// recording, the account's credit, the windows and Quit. Built again, once per burst, after
// every change of the app model or the settings, and on request when the account changes.
// Owns the menu and its own items; the shared commands' actions stay the commands'. Main thread.

#include <QObject>
#include <QTimer>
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
    // Fills the "Microphone" submenu with the microphone picker's choices.
    using MicrophoneChoices = std::function<void(QMenu& menu)>;

    MenuBarContent(AppModel& model, ParleyminderCommands& commands, MicrophoneChoices microphones,
                   QObject* parent = nullptr);
    ~MenuBarContent() override;

    QMenu& menu() const { return *m_menu; }

    // Builds the menu now from the model, the settings and the account as they stand.
    void rebuild();

public Q_SLOTS:
    // Builds it once the current burst of changes is over.
    void scheduleRebuild();

private:
    void follow(QObject& published);
    void addRecorderItems();
    void addSourceItems();
    void addAccountItems();
    void addWindowItems();

    AppModel& m_model;
    ParleyminderCommands& m_commands;
    MicrophoneChoices m_microphones;
    std::unique_ptr<QMenu> m_menu;
    QTimer m_rebuild;
};

} // namespace pm
