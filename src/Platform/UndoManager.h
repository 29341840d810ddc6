#pragma once
// The platform's undo manager: handlers registered for an action are its undo; what a
// handler registers while undoing becomes the redo, and while redoing the next undo.
// Owns the registered groups of handlers and their action names. Main thread.

#include <QObject>
#include <QString>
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
    Mode m_mode = Mode::normal;
};

} // namespace pm
