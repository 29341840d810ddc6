/*
 * Drives an UndoManager through registrations, undo and redo and checks which steps it offers,
 * under which names and in what order. A handler that runs during an undo registers its opposite,
 * which becomes the redo, and the other way round; Document and LaterSteps are small clients built
 * on that. Steps are formed either from what one turn of the event loop registers or, with
 * setGroupsByEvent(false), from explicit groups and single registrations. The last test covers
 * handlers that finish after undo() or redo() has returned and register through a token taken from
 * later().
 */
#include "Platform/UndoManager.h"

#include <QCoreApplication>
#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace pm;

namespace {

// A document whose one value is changed by undoable assignments; each undo or redo
// registers its opposite, the way the platform's clients do.
struct Document {
    UndoManager& undoManager;
    QString value;
    QStringList calls;

    void assign(const QString& newValue, const QString& actionName)
    {
        // The old value is registered before it is overwritten, as the handler has to bring it
        // back.
        registerRestore(value);
        value = newValue;
        undoManager.setActionName(actionName);
    }

    void registerRestore(const QString& old)
    {
        // old is captured by copy because the reference is to value itself, which changes before
        // the handler runs.
        undoManager.registerUndo(this, [this, old] {
            calls.append(QStringLiteral("%1:%2").arg(undoManager.isUndoing() ? "undo" : "redo", old));
            // Registers the present value as the opposite before restoring the old one; after the
            // assignment both would be the same.
            registerRestore(value);
            value = old;
        });
    }
};

void turnEventLoop()
{
    // Ends the group that the registrations of this turn went into, so the next one starts a new
    // step.
    QCoreApplication::processEvents();
}

} // namespace

TEST(UndoManager, WhatAnUndoRegistersBecomesTheRedoAndTheReverse)
{
    UndoManager undoManager;
    Document document{undoManager, "a", {}};
    document.assign("b", "Rename");
    turnEventLoop();
    EXPECT_TRUE(undoManager.canUndo());
    EXPECT_FALSE(undoManager.canRedo());
    EXPECT_EQ(undoManager.undoActionName(), "Rename");

    for (int round = 0; round < 3; ++round) {
        undoManager.undo();
        EXPECT_EQ(document.value, "a");
        EXPECT_FALSE(undoManager.canUndo());
        ASSERT_TRUE(undoManager.canRedo());
        // The handler sets no action name, so the name has to carry over from the step that was
        // undone.
        EXPECT_EQ(undoManager.redoActionName(), "Rename");

        undoManager.redo();
        EXPECT_EQ(document.value, "b");
        ASSERT_TRUE(undoManager.canUndo());
        EXPECT_FALSE(undoManager.canRedo());
        EXPECT_EQ(undoManager.undoActionName(), "Rename");
    }
    EXPECT_EQ(document.calls.first(), "undo:a");
    EXPECT_EQ(document.calls.at(1), "redo:b");
    EXPECT_FALSE(undoManager.isUndoing());
    EXPECT_FALSE(undoManager.isRedoing());
}

TEST(UndoManager, RegistrationsOfOneEventAreOneStepUndoneNewestFirst)
{
    UndoManager undoManager;
    QStringList order;
    undoManager.registerUndo(nullptr, [&] { order.append("first"); });
    undoManager.registerUndo(nullptr, [&] { order.append("second"); });
    undoManager.setActionName("Both");
    turnEventLoop();
    undoManager.registerUndo(nullptr, [&] { order.append("third"); });
    undoManager.setActionName("Later");
    // Undo closes the open group of this event first.
    undoManager.undo();
    EXPECT_EQ(order, QStringList{"third"});
    EXPECT_EQ(undoManager.undoActionName(), "Both");
    undoManager.undo();
    EXPECT_EQ(order, (QStringList{"third", "second", "first"}));
    EXPECT_FALSE(undoManager.canUndo());
}

TEST(UndoManager, ExplicitGroupsNestAndOnlyTheOutermostMakesAStep)
{
    UndoManager undoManager;
    undoManager.setGroupsByEvent(false);
    // The grouped handlers add 1 each and the single one 10, so the sum tells which step ran: 10
    // after the first undo, 12 after the second.
    int undone = 0;
    undoManager.beginUndoGrouping();
    undoManager.registerUndo(nullptr, [&] { ++undone; });
    undoManager.beginUndoGrouping();
    undoManager.registerUndo(nullptr, [&] { ++undone; });
    undoManager.endUndoGrouping();
    EXPECT_EQ(undoManager.groupingLevel(), 1);
    undoManager.setActionName("Move to Trash");
    undoManager.endUndoGrouping();
    // Registered outside any group, this is a step of its own on top of the group, and it has no
    // action name.
    undoManager.registerUndo(nullptr, [&] { undone += 10; });

    EXPECT_EQ(undoManager.undoActionName(), "");
    undoManager.undo();
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(undoManager.undoActionName(), "Move to Trash");
    undoManager.undo();
    EXPECT_EQ(undone, 12);
    // An empty group makes no step.
    undoManager.beginUndoGrouping();
    undoManager.endUndoGrouping();
    EXPECT_FALSE(undoManager.canUndo());
}

TEST(UndoManager, ANewActionClearsTheRedoStack)
{
    UndoManager undoManager;
    Document document{undoManager, "a", {}};
    document.assign("b", "First");
    turnEventLoop();
    undoManager.undo();
    ASSERT_TRUE(undoManager.canRedo());
    document.assign("c", "Second");
    turnEventLoop();
    EXPECT_FALSE(undoManager.canRedo());
    undoManager.undo();
    EXPECT_EQ(document.value, "a");
}

TEST(UndoManager, AFailedStepRegistersNothing)
{
    UndoManager undoManager;
    // Each registration is now its own step, so the failing handler lies on top of the counting
    // one.
    undoManager.setGroupsByEvent(false);
    int earlier = 0;
    undoManager.registerUndo(nullptr, [&] { ++earlier; });
    undoManager.registerUndo(nullptr, [&] {
        // This opposite is registered before the failure and must be dropped with the step, or a
        // redo would be offered for an undo that never finished.
        undoManager.registerUndo(nullptr, [] {});
        throw std::runtime_error("disk full");
    });
    undoManager.setActionName("Failing");

    EXPECT_THROW(undoManager.undo(), std::runtime_error);
    EXPECT_FALSE(undoManager.canRedo());
    EXPECT_FALSE(undoManager.isUndoing());
    EXPECT_EQ(undoManager.groupingLevel(), 0);
    // The step before is untouched and still works.
    ASSERT_TRUE(undoManager.canUndo());
    undoManager.undo();
    EXPECT_EQ(earlier, 1);
}

TEST(UndoManager, ActionsOfATargetCanBeRemoved)
{
    UndoManager undoManager;
    undoManager.setGroupsByEvent(false);
    // Only the addresses matter: they are the targets by which actions are removed.
    const int kept = 0;
    const int dropped = 0;
    QStringList ran;
    undoManager.registerUndo(&kept, [&] { ran.append("kept"); });
    undoManager.registerUndo(&dropped, [&] { ran.append("dropped"); });
    int changes = 0;
    // Connected after the registrations, so that only the removal is counted.
    QObject::connect(&undoManager, &UndoManager::changed, &undoManager, [&] { ++changes; });

    undoManager.removeAllActions(&dropped);
    EXPECT_EQ(changes, 1);
    undoManager.undo();
    EXPECT_EQ(ran, QStringList{"kept"});
    EXPECT_FALSE(undoManager.canUndo());

    undoManager.registerUndo(&kept, [] {});
    undoManager.removeAllActions();
    EXPECT_FALSE(undoManager.canUndo());
}

TEST(UndoManager, DisabledRegistrationIsIgnored)
{
    UndoManager undoManager;
    undoManager.setGroupsByEvent(false);
    undoManager.disableUndoRegistration();
    undoManager.registerUndo(nullptr, [] {});
    EXPECT_FALSE(undoManager.canUndo());
    undoManager.enableUndoRegistration();
    undoManager.registerUndo(nullptr, [] {});
    EXPECT_TRUE(undoManager.canUndo());
}

namespace {

// Named steps whose undo and redo register their opposite either at once or, for those finished
// in the background, once the check lets them finish.
struct LaterSteps {
    UndoManager undoManager;
    QSet<QString> finishedLater;
    std::vector<std::function<void()>> waiting;

    LaterSteps() { undoManager.setGroupsByEvent(false); }

    UndoManager::Handler opposite(const QString& name)
    {
        return [this, name] {
            // Looked up when the handler runs, so changing finishedLater between an undo and a
            // redo affects a step already registered.
            if (!finishedLater.contains(name)) {
                undoManager.registerUndo(this, opposite(name));
                undoManager.setActionName(name);
                return;
            }
            // later() is called while the undo or redo is still running and marks the place where
            // the opposite belongs; called in the waiting step, it would find neither running.
            waiting.push_back([this, name, later = undoManager.later()] {
                // The name is passed along because another step may be on top by now.
                undoManager.registerUndo(later, this, opposite(name), name);
            });
        };
    }
    void act(const QString& name)
    {
        undoManager.registerUndo(this, opposite(name));
        undoManager.setActionName(name);
    }
    // Does the step, undoes it at once and redoes it in the background.
    void redoLater(const QString& name)
    {
        act(name);
        finishedLater.remove(name);
        // The undo registers its redo at once, as the name was just taken out; the redo below then
        // finds the name again and waits.
        undoManager.undo();
        finishedLater.insert(name);
        undoManager.redo();
    }
    void finish()
    {
        // Takes the list out first, so each step runs once.
        for (const auto& step : std::exchange(waiting, {}))
            step();
    }
    // The action names of both stacks, top first, as undoing and redoing everything finds them.
    QString stacks()
    {
        QStringList undos;
        QStringList redos;
        // With no names to finish later, each handler registers its opposite at once and the walk
        // loses no step.
        const QSet<QString> later = std::exchange(finishedLater, {});
        int undone = 0;
        while (undoManager.canUndo()) {
            undos.append(undoManager.undoActionName());
            undoManager.undo();
            ++undone;
        }
        // Redoes as many steps as were undone, which leaves the redo stack as it was found; only
        // then are its own steps listed.
        for (int i = 0; i < undone; ++i)
            undoManager.redo();
        while (undoManager.canRedo()) {
            redos.append(undoManager.redoActionName());
            undoManager.redo();
        }
        // Undoes just the steps redone from that stack, so both stacks end as they began.
        for (qsizetype i = 0; i < redos.size(); ++i)
            undoManager.undo();
        finishedLater = later;
        return "undo " + undos.join(',') + " | redo " + redos.join(',');
    }
};

} // namespace

TEST(UndoManager, AStepFinishedLaterRegistersWhereItsHandlerWouldHave)
{
    const struct {
        const char* name;
        std::function<void(LaterSteps&)> play;
        QString waitingStacks;  // before the steps waiting finish
        QString stacks;
    } rows[] = {
        {"an undo finished later becomes the redo",
         [](LaterSteps& s) {
             s.act("A");
             s.undoManager.undo();
         },
         "undo  | redo ", "undo  | redo A"},
        {"a redo finished later becomes the undo",
         [](LaterSteps& s) {
             s.redoLater("A");
         },
         "undo  | redo ", "undo A | redo "},
        {"another undo meanwhile: its redo comes first",
         [](LaterSteps& s) {
             // A waits and B registers its redo at once. Had A registered during its own undo, B's
             // redo would have come on top of it, so A goes below: B,A.
             s.act("B");
             s.act("A");
             s.finishedLater.remove("B");
             s.undoManager.undo();
             s.undoManager.undo();
         },
         "undo  | redo B", "undo  | redo B,A"},
        {"a new action meanwhile drops the redo",
         [](LaterSteps& s) {
             s.act("A");
             s.undoManager.undo();
             s.act("C");
         },
         "undo C | redo ", "undo C | redo "},
        {"a new action meanwhile comes above a redo's undo",
         [](LaterSteps& s) {
             // A's undo belongs below C, which was registered after the redo had run.
             s.redoLater("A");
             s.act("C");
         },
         "undo C | redo ", "undo C,A | redo "},
        {"everything removed meanwhile: nothing comes",
         [](LaterSteps& s) {
             s.redoLater("A");
             s.act("B");
             s.undoManager.undo();
             s.undoManager.removeAllActions();
         },
         "undo  | redo ", "undo  | redo "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LaterSteps steps;
        steps.finishedLater = {"A", "B", "C"};
        row.play(steps);
        // The stacks are walked once before the steps finish; the places marked by later() have to
        // survive all that undoing and redoing.
        const auto waiting = std::exchange(steps.waiting, {});
        EXPECT_EQ(steps.stacks(), row.waitingStacks);
        steps.waiting = waiting;
        steps.finish();
        steps.finishedLater.clear();
        EXPECT_EQ(steps.stacks(), row.stacks);
    }

    UndoManager undoManager;
    undoManager.registerUndo(undoManager.later(), nullptr, [] {}, "Outside");
    EXPECT_EQ(undoManager.undoActionName(), "Outside") << "taken outside undo and redo: registered at once";
}
