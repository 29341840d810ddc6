#pragma once
// The Undo and Redo items of the main window's Edit menu: named after the undo manager's
// next steps ("Undo Rename"), enabled while there is one, Ctrl+Z and Ctrl+Shift+Z. Owns its
// two actions (children of the given parent); the undo manager is the window's. Main thread.

#include <QObject>
#include <QString>

class QAction;
class QMenuBar;

namespace pm {

class UndoManager;

class UndoMenuActions : public QObject {
    Q_OBJECT

public:
    UndoMenuActions(UndoManager& undoManager, QObject* parent);

    // Puts both first in the bar's Edit menu, made when the bar has none.
    static UndoMenuActions* install(UndoManager& undoManager, QMenuBar& bar, QObject* parent);

    static QString undoTitle(const QString& actionName);
    static QString redoTitle(const QString& actionName);

    QAction* undo() const { return m_undo; }
    QAction* redo() const { return m_redo; }

private:
    void update();

    UndoManager& m_undoManager;
    QAction* m_undo;
    QAction* m_redo;
};

} // namespace pm
