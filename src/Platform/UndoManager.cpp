/*
 * Collects handlers into one open group and pushes the finished group on the stack that the
 * current mode selects. A group is begun explicitly, or opened on demand and closed by a
 * zero-length timer. undo() and redo() share run(), which first closes such an on-demand group,
 * then pops a step and gathers what its handlers register into the opposite step. Clear counters
 * tell a registration made after its step has ended whether its stack was emptied meanwhile.
 */
#include "Platform/UndoManager.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcUndo, "parleyminder.platform.undo")

namespace pm {

UndoManager::UndoManager(QObject* parent)
    : QObject(parent)
{
}

void UndoManager::registerUndo(const void* target, Handler handler)
{
    if (!isUndoRegistrationEnabled() || !handler)
        return;
    if (m_mode == Mode::normal) {
        m_redoStack.clear();
        ++m_redoClears;
    }
    if (m_groupingLevel == 0) {
        if (!m_groupsByEvent) {
            push(Group{{}, {Action{target, std::move(handler)}}});
            return;
        }
        openImplicitGroup();
    }
    m_openGroup->actions.push_back(Action{target, std::move(handler)});
    Q_EMIT changed();
}

UndoManager::Later UndoManager::later() const
{
    switch (m_mode) {
    case Mode::undoing:
        // The current size is the index at which the running step's own group would be pushed.
        return {Later::Stack::redo, m_redoStack.size(), m_redoClears};
    case Mode::redoing:
        return {Later::Stack::undo, m_undoStack.size(), m_undoClears};
    case Mode::normal:
        break;
    }
    return {};
}

void UndoManager::registerUndo(const Later& later, const void* target, Handler handler, const QString& actionName)
{
    if (later.stack == Later::Stack::now) {
        registerUndo(target, std::move(handler));
        setActionName(actionName);
        return;
    }
    if (!isUndoRegistrationEnabled() || !handler)
        return;
    const bool redo = later.stack == Later::Stack::redo;
    if (later.clears != (redo ? m_redoClears : m_undoClears))
        return;
    std::vector<Group>& stack = redo ? m_redoStack : m_undoStack;
    // Steps undone or redone meanwhile sit above the place this one was taken at.
    const auto place = stack.begin() + static_cast<std::ptrdiff_t>(std::min(later.position, stack.size()));
    // With position 2 and four groups now there, the step goes in below the upper two; with only
    // one left, the minimum puts it on top.
    stack.insert(place, Group{actionName, {Action{target, std::move(handler)}}});
    Q_EMIT changed();
}

void UndoManager::setActionName(const QString& name)
{
    if (m_openGroup) {
        m_openGroup->actionName = name;
        return;
    }
    std::vector<Group>& stack = registrationStack();
    if (!stack.empty()) {
        stack.back().actionName = name;
        Q_EMIT changed();
    }
}

void UndoManager::beginUndoGrouping()
{
    if (m_groupingLevel == 0)
        m_openGroup = Group{};
    ++m_groupingLevel;
}

void UndoManager::endUndoGrouping()
{
    if (m_groupingLevel == 0) {
        qCWarning(lcUndo) << "endUndoGrouping without an open group";
        return;
    }
    if (--m_groupingLevel > 0)
        return;
    // The group is closed before push() emits changed(), so a slot that registers then doesn't
    // write into the finished one.
    m_implicitGroupOpen = false;
    Group group = std::move(*m_openGroup);
    m_openGroup.reset();
    push(std::move(group));
}

void UndoManager::enableUndoRegistration()
{
    // Stopping at zero matters: a negative count would read as disabled.
    if (m_registrationDisabled > 0)
        --m_registrationDisabled;
}

bool UndoManager::canUndo() const
{
    // During undo or redo the open group is gathering the opposite step, so it isn't counted.
    const bool openGroupCounts = m_mode == Mode::normal && m_openGroup && !m_openGroup->actions.empty();
    return !m_undoStack.empty() || openGroupCounts;
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.empty();
}

QString UndoManager::undoActionName() const
{
    if (m_mode == Mode::normal && m_openGroup && !m_openGroup->actions.empty())
        return m_openGroup->actionName;
    return m_undoStack.empty() ? QString() : m_undoStack.back().actionName;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().actionName;
}

void UndoManager::undo()
{
    run(m_undoStack, Mode::undoing);
}

void UndoManager::redo()
{
    run(m_redoStack, Mode::redoing);
}

void UndoManager::run(std::vector<Group>& from, Mode mode)
{
    if (m_mode != Mode::normal) {
        qCWarning(lcUndo) << "undo or redo asked for while one runs";
        return;
    }
    // Comes before the emptiness check, because this may push the very step to be undone.
    closeOpenImplicitGroup();
    if (m_groupingLevel > 0) {
        qCWarning(lcUndo) << "undo or redo asked for inside an open group";
        return;
    }
    if (from.empty())
        return;
    // Taken off before the handlers run, since they may change the stacks themselves.
    const Group group = std::move(from.back());
    from.pop_back();

    m_mode = mode;
    // At level 1 all that the handlers register joins this group, even with groupsByEvent off.
    beginUndoGrouping();
    m_openGroup->actionName = group.actionName;
    try {
        runHandlers(group);
    } catch (...) {
        m_openGroup.reset();
        m_groupingLevel = 0;
        m_mode = Mode::normal;
        Q_EMIT changed();
        throw;
    }
    // Must precede the return to normal mode: push() picks the stack by m_mode, and a redo step
    // would otherwise land on the undo stack.
    endUndoGrouping();
    m_mode = Mode::normal;
    Q_EMIT changed();
}

void UndoManager::runHandlers(const Group& group)
{
    // Registered as A, B, the handlers run B, A; what they register in turn is then run A first,
    // restoring the original order.
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it)
        it->handler();
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    ++m_undoClears;
    ++m_redoClears;
    // The group stays open with its level, so the pending endUndoGrouping() still matches; if
    // nothing more is registered, push() drops it.
    if (m_openGroup)
        m_openGroup->actions.clear();
    Q_EMIT changed();
}

void UndoManager::removeAllActions(const void* target)
{
    removeTarget(m_undoStack, target);
    removeTarget(m_redoStack, target);
    if (m_openGroup)
        std::erase_if(m_openGroup->actions, [target](const Action& action) { return action.target == target; });
    Q_EMIT changed();
}

void UndoManager::removeTarget(std::vector<Group>& stack, const void* target)
{
    for (Group& group : stack)
        std::erase_if(group.actions, [target](const Action& action) { return action.target == target; });
    // Emptied groups go too, or an undo would do nothing visible. The clear counters stay, as the
    // remaining steps are still valid.
    std::erase_if(stack, [](const Group& group) { return group.actions.empty(); });
}

void UndoManager::openImplicitGroup()
{
    beginUndoGrouping();
    m_implicitGroupOpen = true;
    // A group closed early by undo leaves its timer pending, and a new group opened in the same
    // turn is closed by that one.
    if (m_implicitCloseScheduled)
        return;
    m_implicitCloseScheduled = true;
    QTimer::singleShot(0, this, [this] { closeImplicitGroup(); });
}

void UndoManager::closeImplicitGroup()
{
    m_implicitCloseScheduled = false;
    // An undo or redo in progress keeps its own group open until it ends.
    if (m_mode == Mode::normal)
        closeOpenImplicitGroup();
}

bool UndoManager::closeOpenImplicitGroup()
{
    // A level above 1 means an explicit group is still open inside this one.
    if (!m_implicitGroupOpen || m_groupingLevel != 1)
        return false;
    endUndoGrouping();
    return true;
}

void UndoManager::push(Group group)
{
    // Handlers that register nothing while undoing thus leave no redo step.
    if (group.actions.empty())
        return;
    registrationStack().push_back(std::move(group));
    Q_EMIT changed();
}

std::vector<UndoManager::Group>& UndoManager::registrationStack()
{
    // Redoing shares the undo stack with normal mode, as a redone step can be undone again.
    return m_mode == Mode::undoing ? m_redoStack : m_undoStack;
}

} // namespace pm
