#include "Platform/Paths.h"
#include "Platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

namespace {

void makeProgram(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// The launcher finds the application in a build folder (libexec beside it) and in an installed
// tree (libexec above bin); a build folder without one names its own.
TEST(ProgramFiles, TheLauncherFindsTheApplicationInEachLayout)
{
    const QTemporaryDir folder(Paths::temporaryDirectory() + "/programfiles-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    const QString build = folder.path() + "/build";
    makeProgram(build + "/parleyminder");
    makeProgram(build + "/libexec/parleyminder");
    const QString tree = folder.path() + "/opt/Parleyminder";
    makeProgram(tree + "/bin/parleyminder");
    makeProgram(tree + "/libexec/parleyminder");
    // A build folder that lost its application, inside a folder that has one.
    makeProgram(folder.path() + "/libexec/parleyminder");
    const QString empty = folder.path() + "/empty";
    makeProgram(empty + "/parleyminder");

    const struct {
        QString launcherFolder;
        QString application;
    } cases[] = {
        {build, build + "/libexec/parleyminder"},
        {tree + "/bin", tree + "/libexec/parleyminder"},
        {empty, empty + "/libexec/parleyminder"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ProgramFiles::applicationFor(each.launcherFolder), each.application) << qPrintable(each.launcherFolder);
}

// The tests run from the build folder: its launcher, at its top, and the folder above it.
TEST(ProgramFiles, ABuildFolderHasItsLauncherAtItsTop)
{
    const QString top = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..");
    EXPECT_EQ(ProgramFiles::launcher(), top + "/parleyminder");
    EXPECT_EQ(ProgramFiles::installedTree(), QDir::cleanPath(top + "/.."));
}
