/*
 * Connects a QSystemTrayIcon to the content's menu and view model, which must outlive this object.
 * Symbol, tooltip and visibility arrive through bindings, while launch and clicks are handled
 * directly.
 */
#include "UI/TrayIcon.h"

#include "App/AppModel.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "UI/MenuBarContent.h"

#include <QCursor>
#include <QMenu>

namespace pm {

TrayIcon::TrayIcon(AppModel& model, MenuBarContent& content, std::function<void()> showMainWindow,
                         QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_content(content)
    , m_showMainWindow(std::move(showMainWindow))
{
    m_icon.setContextMenu(&m_content.menu());
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    using Values = TrayViewModel::Values;
    ViewModel<Values>& values = m_content.viewModel().values();
    values.bind(&m_icon, &Values::label, [this](const TrayViewModel::Label& label) {
        m_icon.setIcon(SymbolIcons::icon(label.symbol));
        m_icon.setToolTip(label.toolTip);
    });
    values.bind(&m_icon, &Values::shown, [this](bool shown) { m_icon.setVisible(shown); });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::applicationLaunched()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // The panel can only be toggled, so its visibility is checked first: toggling a visible one
    // would hide it.
    if (m_showMainWindow)
        m_showMainWindow();
    else if (!m_model.isPanelVisible())
        m_model.togglePanel();
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click is handled here; the context menu set in the constructor answers the
    // other button.
    if (reason == QSystemTrayIcon::Trigger)
        m_content.menu().popup(QCursor::pos());
}

} // namespace pm
