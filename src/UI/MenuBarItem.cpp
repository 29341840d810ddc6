/*
 * Keeps the tray icon in step with the app model: state, meeting and transcription changes redraw
 * icon and tooltip, and the menu bar setting shows or hides it. A click opens the content's menu
 * at the pointer. Where there is no system tray, applicationLaunched opens a window instead.
 */
#include "UI/MenuBarItem.h"

#include "App/AppModel.h"
#include "UI/MenuBarContent.h"
#include "UI/MenuBarLabel.h"

#include <QCursor>
#include <QMenu>

namespace pm {

MenuBarItem::MenuBarItem(AppModel& model, MenuBarContent& content, std::function<void()> showMainWindow,
                         QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_content(content)
    , m_showMainWindow(std::move(showMainWindow))
{
    // The icon shows this menu for a context click by itself but does not own it.
    m_icon.setContextMenu(&m_content.menu());
    connect(&m_icon, &QSystemTrayIcon::activated, this, &MenuBarItem::activated);
    for (auto changed : {&AppModel::stateChanged, &AppModel::currentMeetingChanged})
        connect(&m_model, changed, this, &MenuBarItem::updateLabel);
    connect(&m_model, &AppModel::transcriptionChanged, this, &MenuBarItem::updateLabel);
    connect(&m_model.settings(), &AppSettings::showInMenuBarChanged, this, &MenuBarItem::updateVisibility);
    updateLabel();
    updateVisibility();
}

MenuBarItem::~MenuBarItem() = default;

void MenuBarItem::applicationLaunched()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Without a callback the panel stands in; the check keeps togglePanel from closing one already
    // open.
    if (m_showMainWindow)
        m_showMainWindow();
    else if (!m_model.isPanelVisible())
        m_model.togglePanel();
}

void MenuBarItem::updateLabel()
{
    m_icon.setIcon(MenuBarLabel::icon(m_model));
    m_icon.setToolTip(MenuBarLabel::accessibleText(m_model));
}

void MenuBarItem::updateVisibility()
{
    m_icon.setVisible(m_model.settings().showInMenuBar());
}

void MenuBarItem::activated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        m_content.menu().popup(QCursor::pos());
}

} // namespace pm
