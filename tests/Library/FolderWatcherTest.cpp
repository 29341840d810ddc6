/*
 * Exercises a folder watcher against real changes in temporary folders: which changes lead to a
 * report, how a burst becomes a single one, and what ends the reporting. A test typically makes a
 * watcher with a quiet delay and a counting handler, changes the folder, then turns the event loop
 * so that a report can arrive. Expected reports are awaited up to a deadline; unwanted ones get a
 * fixed stretch of loop time in which to show up.
 */
#include "Library/FolderWatcher.h"

#include "EventLoopWaiting.h"
#include "LibraryTestFiles.h"
#include "Platform/Xattr.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>

namespace pm {
namespace {

using test::LibraryFolder;
using test::turnEventLoop;
using test::waitUntil;

// In seconds, as is the 0.5 used below: 50 ms, a quarter of the 200 ms for which the checks for
// silence turn the loop.
constexpr double kShortDelay = 0.05;

// Counts the handler's calls and notes when the latest came. The handler holds a pointer to this
// object, which must therefore stay in place and outlive the watcher; the tests declare it first,
// so the watcher is destroyed before it.
struct Reports {
    int count = 0;
    qint64 lastAt = -1;
    QElapsedTimer clock;
    // Started here so that file times and report times taken from this clock share one zero.
    Reports() { clock.start(); }
    std::function<void()> handler()
    {
        return [this] {
            ++count;
            lastAt = clock.elapsed();
        };
    }
};

TEST(FolderWatcherTest, FiveFilesAddedEightyMillisecondsApartGiveOneReportAfterTheQuietDelay)
{
    LibraryFolder folder;
    Reports reports;
    // The files come about 80, 160, 240, 320 and 400 ms after the timer starts. Each gap is
    // shorter than the 500 ms delay, so the one report is due near 900 ms.
    const auto watcher = FolderWatcher::make(folder.path(), 0.5, reports.handler());
    ASSERT_TRUE(watcher);

    int added = 0;
    qint64 lastAddedAt = -1;
    QTimer adder;
    adder.setTimerType(Qt::PreciseTimer);
    // Runs inside waitUntil's event loop, which is why it can use the test's locals by reference
    // and needs no locking.
    QObject::connect(&adder, &QTimer::timeout, [&] {
        folder.make(QStringLiteral("file %1.m4a").arg(added));
        lastAddedAt = reports.clock.elapsed();
        if (++added == 5)
            adder.stop();
    });
    adder.start(80);

    ASSERT_TRUE(waitUntil([&] { return reports.count > 0; }, 3000));
    EXPECT_EQ(added, 5);
    // A delay counted from the first file would give a report about 180 ms after the last one and
    // fail here. The 20 ms below the full 500 allow for timing slack, as the time is noted after
    // the file has been made.
    EXPECT_GE(reports.lastAt - lastAddedAt, 480);
    // Longer than the delay, so a second report from the same burst would have arrived by now.
    turnEventLoop(700);
    EXPECT_EQ(reports.count, 1);
    EXPECT_FALSE(watcher->isStale());
}

TEST(FolderWatcherTest, EntryChangesInsideTheFolderAreReported)
{
    struct Case {
        const char* name;
        std::function<void(const LibraryFolder&)> change;
    };
    const Case cases[] = {
        {"rename", [](const LibraryFolder& f) { QFile::rename(f.file("a.m4a"), f.file("b.m4a")); }},
        {"delete", [](const LibraryFolder& f) { QFile::remove(f.file("a.m4a")); }},
        {"atomic replace", [](const LibraryFolder& f) {
             // Saves by way of a temporary file. The C rename is needed because a.txt exists
             // already: it replaces the target in one step, where QFile::rename refuses.
             f.make(QStringLiteral(".a.txt.tmp"), "new text");
             std::rename(QFile::encodeName(f.file(".a.txt.tmp")).constData(), QFile::encodeName(f.file("a.txt")).constData());
         }},
        {"subfolder", [](const LibraryFolder& f) { QDir(f.path()).mkdir(QStringLiteral("inner")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryFolder folder;
        folder.make(QStringLiteral("a.m4a"));
        folder.make(QStringLiteral("a.txt"), "old text");
        Reports reports;
        // Made after the two starting files, so that the case's own change is what gets reported.
        const auto watcher = FolderWatcher::make(folder.path(), kShortDelay, reports.handler());
        ASSERT_TRUE(watcher);
        c.change(folder);
        EXPECT_TRUE(waitUntil([&] { return reports.count == 1; }, 2000));
        EXPECT_FALSE(watcher->isStale());
    }
}

// The renames within the folder are kept for the owner by names; a file moved in or out of
// the folder, or written in place, is no rename.
TEST(FolderWatcherTest, RenamesWithinTheFolderAreKeptByNameUntilTaken)
{
    LibraryFolder folder;
    // A second folder outside the watched one, to move a file in from and another out to.
    LibraryFolder elsewhere;
    folder.make(QStringLiteral("a.m4a"));
    folder.make(QStringLiteral("out.txt"));
    elsewhere.make(QStringLiteral("in.txt"));
    Reports reports;
    const auto watcher = FolderWatcher::make(folder.path(), kShortDelay, reports.handler());
    ASSERT_TRUE(watcher);

    ASSERT_TRUE(QFile::rename(folder.file("a.m4a"), folder.file("b.m4a")));
    ASSERT_TRUE(QFile::rename(elsewhere.file("in.txt"), folder.file("in.txt")));
    ASSERT_TRUE(QFile::rename(folder.file("out.txt"), elsewhere.file("out.txt")));
    folder.make(QStringLiteral("new.txt"));
    ASSERT_TRUE(QFile::rename(folder.file("b.m4a"), folder.file("c.m4a")));
    ASSERT_TRUE(waitUntil([&] { return reports.count == 1; }, 2000));
    // The chain stays two steps in the order they happened, not shortened to a.m4a to c.m4a. The
    // moves across the folder's edge and the newly made file leave no trace here.
    EXPECT_EQ(watcher->takeRenames(), (QList<FolderWatcher::Rename>{{"a.m4a", "b.m4a"}, {"b.m4a", "c.m4a"}}));
    // Taking hands the list over and empties it.
    EXPECT_TRUE(watcher->takeRenames().isEmpty());
}

TEST(FolderWatcherTest, OurOwnAttributeWritesAndContentWritesDontWakeIt)
{
    LibraryFolder folder;
    const QString file = folder.make(QStringLiteral("a.m4a"));
    Reports reports;
    const auto watcher = FolderWatcher::make(folder.path(), kShortDelay, reports.handler());
    ASSERT_TRUE(watcher);

    ASSERT_EQ(Xattr::set(file, QStringLiteral("com.northwick.parleyminder.role"), "recording"), 0);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write("more");
    out.close();
    turnEventLoop(200);
    // A change noticed but still waiting out its delay would show here, before the handler is ever
    // called.
    EXPECT_FALSE(watcher->hasPendingChange());
    EXPECT_EQ(reports.count, 0);
}

TEST(FolderWatcherTest, TheFolderRenamedOrDeletedIsReportedOnceAndMakesTheWatcherStale)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder, const QString& parent)> goAway;
    };
    const Case cases[] = {
        {"renamed", [](const QString& f, const QString& p) { ASSERT_TRUE(QDir().rename(f, p + "/renamed")); }},
        {"deleted", [](const QString& f, const QString&) { ASSERT_TRUE(QDir(f).removeRecursively()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryFolder parent;
        // The watched folder lies inside the temporary one, so it can be renamed or deleted while
        // its parent stays usable.
        const QString path = parent.file(QStringLiteral("Recordings"));
        ASSERT_TRUE(QDir().mkpath(path));
        Reports reports;
        const auto watcher = FolderWatcher::make(path, kShortDelay, reports.handler());
        ASSERT_TRUE(watcher);

        c.goAway(path, parent.path());
        ASSERT_TRUE(waitUntil([&] { return reports.count == 1; }, 2000));
        EXPECT_TRUE(watcher->isStale());

        // What happens afterwards, to the moved folder or to a new one of that name, is not reported.
        QDir().mkpath(path);
        QFile(path + "/new.m4a").open(QIODevice::WriteOnly);
        // After the "deleted" case there is no such folder, so this open fails and changes
        // nothing.
        QFile(parent.path() + "/renamed/new.m4a").open(QIODevice::WriteOnly);
        turnEventLoop(200);
        EXPECT_EQ(reports.count, 1);
    }
}

TEST(FolderWatcherTest, AFolderThatCantBeOpenedGivesNoWatcher)
{
    LibraryFolder folder;
    const QString file = folder.make(QStringLiteral("plain.m4a"));
    EXPECT_FALSE(FolderWatcher::make(folder.file(QStringLiteral("missing")), kShortDelay, [] {}));
    // The path exists here but is a plain file, which gives no watcher either.
    EXPECT_FALSE(FolderWatcher::make(file, kShortDelay, [] {}));
}

TEST(FolderWatcherTest, NoReportComesAfterCancelOrDestruction)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cancelled");
        LibraryFolder folder;
        Reports reports;
        auto watcher = FolderWatcher::make(folder.path(), kShortDelay, reports.handler());
        ASSERT_TRUE(watcher);
        folder.make(QStringLiteral("a.m4a"));
        // Waits until the change has been noticed but not yet reported, so that what follows has a
        // pending report to withdraw.
        ASSERT_TRUE(waitUntil([&] { return watcher->hasPendingChange(); }, 2000));
        if (destroy) {
            watcher.reset();
        } else {
            watcher->cancel();
            // Cancelling again must be harmless.
            watcher->cancel();
        }
        // Neither the withdrawn change nor this new one may reach the handler.
        folder.make(QStringLiteral("b.m4a"));
        turnEventLoop(200);
        EXPECT_EQ(reports.count, 0);
    }
}

} // namespace
} // namespace pm
