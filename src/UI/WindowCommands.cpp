/*
 * Filters the events of the whole application from construction to destruction and adds the shared
 * actions to each top-level widget as it is shown, unless it is a dialog, popup or tooltip. Events
 * are watched, not consumed.
 */
#include "UI/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace pm {

WindowCommands::WindowCommands(QList<QAction*> actions, QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{
    qApp->installEventFilter(this);
}

WindowCommands::~WindowCommands()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || qobject_cast<QDialog*>(window) || type == Qt::Popup || type == Qt::ToolTip)
        return false;
    // Adding an action a widget already has changes nothing.
    window->addActions(m_actions);
    return false;
}

} // namespace pm
