#include "Settings/LaunchAtLogin.h"

#include "Foundation/MainQueue.h"
#include "Models/CatalogFixture.h"
#include "Platform/Paths.h"
#include "Platform/TextFiles.h"

#include "Support/HeldStep.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using namespace pm;
using test::spinUntil;

namespace {

struct Rig {
    test::LogLines log;
    LaunchAtLogin launch{LaunchAtLogin::standardEntryPath(), LaunchAtLogin::standardProgramPath(), log.function()};
};

// Sets and waits until the state read after the write has come back.
void setAndWait(LaunchAtLogin& launch, bool on)
{
    QSignalSpy told(&launch, &LaunchAtLogin::isEnabledChanged);
    launch.set(on);
    ASSERT_TRUE(spinUntil([&] { return told.count() > 0; }));
}

// The real write, held at its start until let go, noting whether it ran on the main thread.
struct HeldWrites {
    std::shared_ptr<test::HeldStep> step = std::make_shared<test::HeldStep>();
    std::shared_ptr<std::atomic<int>> onMain = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> elsewhere = std::make_shared<std::atomic<int>>(0);

    LaunchAtLogin::Write write() const
    {
        return [step = step, onMain = onMain, elsewhere = elsewhere](const QString& entry, const QString& program, bool on) {
            ++*(MainQueue::isMainThread() ? onMain : elsewhere);
            step->hold();
            LaunchAtLogin::writeEntry(entry, program, on);
        };
    }
};

} // namespace

TEST(LaunchAtLogin, OnWritesTheAutostartEntryForThisProgramAndOffRemovesIt)
{
    const QString entry = Paths::configHome() + "/autostart/parleyminder.desktop";
    EXPECT_EQ(LaunchAtLogin::standardEntryPath(), entry);
    Rig rig;
    EXPECT_FALSE(rig.launch.isEnabled());
    QSignalSpy told(&rig.launch, &LaunchAtLogin::isEnabledChanged);

    setAndWait(rig.launch, true);
    EXPECT_TRUE(rig.launch.isEnabled());
    const std::optional<QString> written = TextFiles::readUTF8(entry);
    ASSERT_TRUE(written);
    // The launcher beside the folder of the running program: "libexec" in a real installation.
    const QString launcher = QCoreApplication::applicationDirPath().section(u'/', 0, -2) + "/parleyminder";
    EXPECT_TRUE(written->contains("\nExec=" + launcher + "\n")) << written->toStdString();
    EXPECT_TRUE(QDir::isAbsolutePath(launcher));

    setAndWait(rig.launch, false);
    EXPECT_FALSE(rig.launch.isEnabled());
    EXPECT_FALSE(QFile::exists(entry));
    // Off again, with nothing to remove, is no failure.
    setAndWait(rig.launch, false);
    EXPECT_EQ(told.count(), 3);
    EXPECT_TRUE(rig.log.lines().isEmpty());
}

TEST(LaunchAtLogin, ReadsAnEntryTheDesktopTurnedOffAsOff)
{
    const QString entry = LaunchAtLogin::standardEntryPath();
    QDir().mkpath(QFileInfo(entry).absolutePath());
    TextFiles::writeAtomically(entry, "[Desktop Entry]\nExec=/usr/bin/p\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_FALSE(Rig().launch.isEnabled());
    TextFiles::writeAtomically(entry, "[Desktop Entry]\nExec=/usr/bin/p\n");
    EXPECT_TRUE(Rig().launch.isEnabled());
}

TEST(LaunchAtLogin, AFolderBlockedByAFileLeavesItOffAndLogsOneErrorWithTheReason)
{
    const QString folder = QFileInfo(LaunchAtLogin::standardEntryPath()).absolutePath();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Rig rig;
    QSignalSpy told(&rig.launch, &LaunchAtLogin::isEnabledChanged);
    setAndWait(rig.launch, true);
    EXPECT_FALSE(rig.launch.isEnabled());
    ASSERT_EQ(told.count(), 1);
    EXPECT_FALSE(told.first().first().toBool());
    const QList<test::LoggedLine> lines = rig.log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].level, ActivityEntry::Level::error);
    EXPECT_EQ(lines[0].message, "Launch at login couldn't be changed");
    EXPECT_TRUE(lines[0].details.contains("Not a directory")) << lines[0].details.toStdString();
    QFile::remove(folder);
}

TEST(LaunchAtLogin, WritesOffTheMainThreadAndTheLastStateAskedWinsEvenWhenItGoesAtOnce)
{
    const struct {
        const char* name;
        QList<bool> sets;
        bool goesWhileWriting;
    } cases[] = {
        {"on", {true}, false},
        {"on, off while on is written", {true, false}, false},
        {"on, off, on while on is written", {true, false, true}, false},
        {"off, on while off is written, then gone at once", {false, true}, true},
        {"on, off while on is written, then gone at once", {true, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString entry = LaunchAtLogin::standardEntryPath();
        QFile::remove(entry);
        HeldWrites writes;
        test::LogLines log;
        auto launch = std::make_unique<LaunchAtLogin>(entry, LaunchAtLogin::standardProgramPath(), log.function(),
                                                      nullptr, writes.write());
        QSignalSpy told(launch.get(), &LaunchAtLogin::isEnabledChanged);
        // The first state is being written, off the main thread, while the others are asked.
        launch->set(c.sets.first());
        ASSERT_TRUE(spinUntil([&] { return writes.step->started(); }));
        for (const bool on : c.sets.mid(1))
            launch->set(on);
        EXPECT_EQ(told.count(), 0);
        writes.step->letGo();
        if (c.goesWhileWriting)
            launch.reset();
        else
            ASSERT_TRUE(spinUntil([&] { return told.count() > 0; }));
        EXPECT_EQ(*writes.onMain, 0);
        EXPECT_GE(*writes.elsewhere, 1);
        EXPECT_EQ(QFile::exists(entry), c.sets.last());
        if (launch)
            EXPECT_EQ(launch->isEnabled(), c.sets.last());
        EXPECT_TRUE(log.lines().isEmpty());
    }
    QFile::remove(LaunchAtLogin::standardEntryPath());
}
