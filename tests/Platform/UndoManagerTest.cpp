#include "Platform/UndoManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <stdexcept>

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
        registerRestore(value);
        value = newValue;
        undoManager.setActionName(actionName);
    }

    void registerRestore(const QString& old)
    {
        undoManager.registerUndo(this, [this, old] {
            calls.append(QStringLiteral("%1:%2").arg(undoManager.isUndoing() ? "undo" : "redo", old));
            registerRestore(value);
            value = old;
        });
    }
};

void turnEventLoop()
{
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
    int undone = 0;
    undoManager.beginUndoGrouping();
    undoManager.registerUndo(nullptr, [&] { ++undone; });
    undoManager.beginUndoGrouping();
    undoManager.registerUndo(nullptr, [&] { ++undone; });
    undoManager.endUndoGrouping();
    EXPECT_EQ(undoManager.groupingLevel(), 1);
    undoManager.setActionName("Move to Trash");
    undoManager.endUndoGrouping();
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
    undoManager.setGroupsByEvent(false);
    int earlier = 0;
    undoManager.registerUndo(nullptr, [&] { ++earlier; });
    undoManager.registerUndo(nullptr, [&] {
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
    const int kept = 0;
    const int dropped = 0;
    QStringList ran;
    undoManager.registerUndo(&kept, [&] { ran.append("kept"); });
    undoManager.registerUndo(&dropped, [&] { ran.append("dropped"); });
    int changes = 0;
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
