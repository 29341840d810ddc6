#pragma once
// The tray item (a StatusNotifierItem through QSystemTrayIcon): shown while the setting
// showInMenuBar is on, its symbol and tooltip following the recorder, all bound to the tray's
// view model; its menu opened at the pointer on a click. With no tray host the launch shows a
// window instead. Owns the icon; the menu and the view model are the content's. Main thread.

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

namespace pm {

class AppModel;
class MenuBarContent;

class TrayIcon : public QObject {
    Q_OBJECT

public:
    // Shown at launch when no tray host answers: the main window, or while it doesn't
    // exist (not given), the Mini Recorder.
    TrayIcon(AppModel& model, MenuBarContent& content, std::function<void()> showMainWindow,
                QObject* parent = nullptr);
    ~TrayIcon() override;

    // Once launching has finished.
    void applicationLaunched();

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    AppModel& m_model;
    MenuBarContent& m_content;
    std::function<void()> m_showMainWindow;
    QSystemTrayIcon m_icon;
};

} // namespace pm
