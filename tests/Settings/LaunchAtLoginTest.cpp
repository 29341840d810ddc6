#include "Settings/LaunchAtLogin.h"

#include "Models/CatalogFixture.h"
#include "Platform/Paths.h"
#include "Platform/TextFiles.h"

#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;

namespace {

struct Rig {
    test::LogLines log;
    LaunchAtLogin launch{LaunchAtLogin::standardEntryPath(), LaunchAtLogin::standardProgramPath(), log.function()};
};

} // namespace

TEST(LaunchAtLogin, OnWritesTheAutostartEntryForThisProgramAndOffRemovesIt)
{
    const QString entry = Paths::configHome() + "/autostart/parleyminder.desktop";
    EXPECT_EQ(LaunchAtLogin::standardEntryPath(), entry);
    Rig rig;
    EXPECT_FALSE(rig.launch.isEnabled());
    QSignalSpy told(&rig.launch, &LaunchAtLogin::isEnabledChanged);

    rig.launch.set(true);
    EXPECT_TRUE(rig.launch.isEnabled());
    const std::optional<QString> written = TextFiles::readUTF8(entry);
    ASSERT_TRUE(written);
    // The launcher beside the folder of the running program: "libexec" in a real installation.
    const QString launcher = QCoreApplication::applicationDirPath().section(u'/', 0, -2) + "/parleyminder";
    EXPECT_TRUE(written->contains("\nExec=" + launcher + "\n")) << written->toStdString();
    EXPECT_TRUE(QDir::isAbsolutePath(launcher));

    rig.launch.set(false);
    EXPECT_FALSE(rig.launch.isEnabled());
    EXPECT_FALSE(QFile::exists(entry));
    // Off again, with nothing to remove, is no failure.
    rig.launch.set(false);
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
    rig.launch.set(true);
    EXPECT_FALSE(rig.launch.isEnabled());
    ASSERT_EQ(told.count(), 1);
    EXPECT_FALSE(told.first().first().toBool());
    const QList<test::LoggedLine> lines = rig.log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].level, ActivityEntry::Level::error);
    EXPECT_EQ(lines[0].message, "Launch at login couldn't be changed");
    EXPECT_TRUE(lines[0].details.contains("Not a directory")) << lines[0].details.toStdString();
}
