/*
 * Keeps an Undo and a Redo action in step with an undo manager and places them in a menu bar.
 * Triggering one calls the manager, and the manager's changed signal leads back to update, which
 * sets both titles and enabled states.
 */
#include "MainWindow/Frame/UndoMenuActions.h"

#include "Platform/UndoManager.h"
#include "UI/ParleyminderCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace pm {

UndoMenuActions::UndoMenuActions(UndoManager& undoManager, QObject* parent)
    : QObject(parent)
    , m_undoManager(undoManager)
    , m_undo(new QAction(this))
    , m_redo(new QAction(this))
{
    m_undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    m_redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    connect(m_undo, &QAction::triggered, &undoManager, &UndoManager::undo);
    connect(m_redo, &QAction::triggered, &undoManager, &UndoManager::redo);
    connect(&undoManager, &UndoManager::changed, this, &UndoMenuActions::update);
    // The signal tells only of later changes, so the first titles and states are set here.
    update();
}

UndoMenuActions* UndoMenuActions::install(UndoManager& undoManager, QMenuBar& bar, QObject* parent)
{
    auto* actions = new UndoMenuActions(undoManager, parent);
    QMenu* edit = nullptr;
    for (QAction* item : bar.actions()) {
        // Matched by object name, since the visible title is translated.
        if (item->menu() && item->menu()->objectName() == QLatin1String(ParleyminderCommands::kEditMenuName))
            edit = item->menu();
    }
    if (!edit) {
        edit = bar.addMenu(tr("&Edit"));
        edit->setObjectName(QString::fromLatin1(ParleyminderCommands::kEditMenuName));
    }
    // Null for an empty menu, in which case insertActions appends; the separator is needed only
    // when other items follow.
    QAction* first = edit->actions().value(0);
    edit->insertActions(first, {actions->undo(), actions->redo()});
    if (first)
        edit->insertSeparator(first);
    return actions;
}

QString UndoMenuActions::undoTitle(const QString& actionName)
{
    return actionName.isEmpty() ? tr("Undo") : tr("Undo %1").arg(actionName);
}

QString UndoMenuActions::redoTitle(const QString& actionName)
{
    return actionName.isEmpty() ? tr("Redo") : tr("Redo %1").arg(actionName);
}

void UndoMenuActions::update()
{
    // With nothing to undo the name is left empty, which gives the plain title.
    m_undo->setText(undoTitle(m_undoManager.canUndo() ? m_undoManager.undoActionName() : QString()));
    m_redo->setText(redoTitle(m_undoManager.canRedo() ? m_undoManager.redoActionName() : QString()));
    m_undo->setEnabled(m_undoManager.canUndo());
    m_redo->setEnabled(m_undoManager.canRedo());
}

} // namespace pm
