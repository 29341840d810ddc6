#pragma once
// Lends the application's own commands (Settings, Quit, Activity, the Mini Recorder …) to every
// window of the program as it is shown, so that their shortcuts work in the Settings, Activity
// and update windows and in the Mini Recorder, not only where the menu bar is. Dialogs and
// popups are left alone: a sheet keeps its own keys. Holds the actions, not their windows;
// main thread.

#include <QList>
#include <QObject>

class QAction;

namespace pm {

class WindowCommands : public QObject {
    Q_OBJECT

public:
    // Watches the application for windows being shown while it lives.
    WindowCommands(QList<QAction*> actions, QObject* parent = nullptr);
    ~WindowCommands() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QAction*> m_actions;
};

} // namespace pm
