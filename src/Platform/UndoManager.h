#pragma once
// The platform's undo manager: handlers registered for an action are its undo; what a
// handler registers while undoing becomes the redo, and while redoing the next undo; a
// handler that finishes its step in the background registers later, where it would have then.
// Owns the registered groups of handlers and their action names. Main thread.

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace pm {

class UndoManager : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);

    // Registers the handler that reverts what was just done, for the target it belongs to.
    // Outside a group, registrations made in one turn of the event loop form one group
    // (unless groupsByEvent is off: then each is a group of its own). A registration
    // outside undo and redo clears the redo stack.
    void registerUndo(const void* target, Handler handler);

    // Where a registration made once a step started by a handler has ended in the background
    // belongs: taken in the handler, it keeps the stack and the place the handler would have
    // registered on; taken outside undo and redo, it stands for a registration made then.
    struct Later {
        enum class Stack { undo, redo, now } stack = Stack::now;
        std::size_t position = 0;
        quint64 clears = 0;
    };
    Later later() const;
    // Registers the handler as a step of its own with this name, where `later` was taken; a
    // redo is dropped when a registration or a removal has cleared the redo stack since, an
    // undo when removeAllActions() has. Outside undo and redo, it is registerUndo then setActionName.
    void registerUndo(const Later& later, const void* target, Handler handler, const QString& actionName);

    // Names the group being built, else the top group of the stack being registered on.
    void setActionName(const QString& name);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_groupingLevel; }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }

    void disableUndoRegistration() { ++m_registrationDisabled; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_registrationDisabled == 0; }

    bool canUndo() const;
    bool canRedo() const;
    QString undoActionName() const;
    QString redoActionName() const;
    bool isUndoing() const { return m_mode == Mode::undoing; }
    bool isRedoing() const { return m_mode == Mode::redoing; }

    // Runs the top group's handlers, newest first. When a handler throws, the step is
    // dropped, whatever it registered is dropped too, and the exception goes on to the caller.
    void undo();
    void redo();

    void removeAllActions();
    void removeAllActions(const void* target);

Q_SIGNALS:
    // The stacks or their action names changed: menus read the names again.
    void changed();

private:
    enum class Mode { normal, undoing, redoing };

    struct Action {
        const void* target;
        Handler handler;
    };

    struct Group {
        QString actionName;
        std::vector<Action> actions;
    };

    void run(std::vector<Group>& from, Mode mode);
    void runHandlers(const Group& group);
    void openImplicitGroup();
    void closeImplicitGroup();
    bool closeOpenImplicitGroup();
    void push(Group group);
    std::vector<Group>& registrationStack();
    static void removeTarget(std::vector<Group>& stack, const void* target);

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    std::optional<Group> m_openGroup;
    int m_groupingLevel = 0;
    bool m_implicitGroupOpen = false;
    bool m_implicitCloseScheduled = false;
    bool m_groupsByEvent = true;
    int m_registrationDisabled = 0;
    quint64 m_undoClears = 0;   // removeAllActions() calls
    quint64 m_redoClears = 0;   // those, and registrations outside undo and redo
    Mode m_mode = Mode::normal;
};

} // namespace pm
