#include "Platform/FileError.h"
#include "Platform/Trash.h"

#include "FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

QString trashFolder()
{
    return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash");
}

TEST(Trash, MovesAFileThereAndPutsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2026-09-24 10.00 Call.m4a");
    test::writeFile(path, "audio");
    const QString trashed = Trash::moveToTrash(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(trashed.startsWith(trashFolder() + "/files/")) << trashed.toStdString();
    const QString info = Trash::infoFile(trashed);
    EXPECT_EQ(info, trashFolder() + "/info/" + QFileInfo(trashed).fileName() + ".trashinfo");
    QFile infoFile(info);
    ASSERT_TRUE(infoFile.open(QIODevice::ReadOnly));
    const QByteArray infoText = infoFile.readAll();
    EXPECT_TRUE(infoText.startsWith("[Trash Info]"));
    EXPECT_TRUE(infoText.contains("Call.m4a"));

    Trash::putBack(trashed, path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(trashed));
    EXPECT_FALSE(QFile::exists(info));
}

TEST(Trash, PuttingBackNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    test::writeFile(path, "old");
    const QString trashed = Trash::moveToTrash(path);
    test::writeFile(path, "new");
    EXPECT_THROW(Trash::putBack(trashed, path), FileError);
    EXPECT_TRUE(QFile::exists(trashed));
    EXPECT_TRUE(QFile::exists(Trash::infoFile(trashed)));
}

TEST(Trash, KnowsOnlyPathsInATrash)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("files");
    EXPECT_TRUE(Trash::infoFile(dir.filePath("files/a.m4a")).isEmpty());
    EXPECT_TRUE(Trash::infoFile(dir.filePath("a.m4a")).isEmpty());
    EXPECT_FALSE(Trash::forget(dir.filePath("files/a.m4a")));
    EXPECT_THROW(Trash::moveToTrash(dir.filePath("missing.m4a")), FileError);
}

} // namespace
} // namespace pm
