/*
 * Moves real files to the Trash under XDG_DATA_HOME and back, and checks the state on disk after
 * each step. Trash::moveToTrash returns the path in the Trash, Trash::infoFile derives the info
 * file from it, and Trash::putBack needs both that path and the original one. The files live in
 * temporary folders, and a move that can't be done is expected to end in a FileError.
 */
#include "Platform/FileError.h"
#include "Platform/Trash.h"

#include "FileFixtures.h"
#include "Support/TmpfsMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm::trash_test {
namespace {

QString trashFolder()
{
    // XDG_DATA_HOME must be set for these tests. The path is cleaned because it is compared as
    // text, where a doubled slash would count as a difference.
    return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash");
}

// The test's folders are named with letters, digits, "-", "_" and "/" only: their paths need no encoding.
QByteArray plainPath(const QTemporaryDir& dir)
{
    const QByteArray path = QFile::encodeName(dir.path());
    // isalnum is defined only for values of an unsigned char, so a negative char has to be cast
    // first.
    for (const char c : path)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || QByteArray("-_./").contains(c)) << path.toStdString();
    return path;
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
    // Only the header and the path are compared, as the third line holds the time of the move.
    EXPECT_EQ(test::readFile(info).split('\n').mid(0, 2).join('\n').toStdString(),
              ("[Trash Info]\nPath=" + plainPath(dir) + "/2026-09-24%2010.00%20Call.m4a").toStdString());

    Trash::putBack(trashed, path);
    EXPECT_EQ(test::readFile(path), "audio");
    EXPECT_FALSE(QFile::exists(trashed));
    EXPECT_FALSE(QFile::exists(info));
}

// The names that the desktop's Trash read wrongly or not at all when they were written as they are.
TEST(Trash, TheInfoFileNamesEachFileSoThatTheDesktopCanPutItBack)
{
    const struct {
        QString name;
        QByteArray encoded;
    } rows[] = {
        {"Budget 100% done #2.m4a", "Budget%20100%25%20done%20%232.m4a"},
        {"Code %41 review.m4a", "Code%20%2541%20review.m4a"},
        {"What? Now.txt", "What%3F%20Now.txt"},
        {"Line\nbreak.m4a", "Line%0Abreak.m4a"},
        {"Überblick 会议.m4a", "%C3%9Cberblick%20%E4%BC%9A%E8%AE%AE.m4a"},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QString path = dir.filePath(row.name);
        // Each file holds different bytes, so reading them back shows that the right file
        // returned.
        test::writeFile(path, row.encoded);
        const QString trashed = Trash::moveToTrash(path);
        const QString info = Trash::infoFile(trashed);
        EXPECT_EQ(test::readFile(info).split('\n').value(1).toStdString(),
                  ("Path=" + plainPath(dir) + "/" + row.encoded).toStdString());
        Trash::putBack(trashed, path);
        EXPECT_EQ(test::readFile(path), row.encoded);
        EXPECT_FALSE(QFile::exists(info));
    }
}

TEST(Trash, PuttingBackNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    test::writeFile(path, "old");
    const QString trashed = Trash::moveToTrash(path);
    // Takes the original place with another file, so that putting back has to fail and leave both
    // the trashed file and its info file for a later try.
    test::writeFile(path, "new");
    EXPECT_THROW(Trash::putBack(trashed, path), FileError);
    EXPECT_TRUE(QFile::exists(trashed));
    EXPECT_TRUE(QFile::exists(Trash::infoFile(trashed)));
}

TEST(Trash, KnowsOnlyPathsInATrash)
{
    QTemporaryDir dir;
    // A folder called files is not enough to make a Trash.
    QDir(dir.path()).mkpath("files");
    EXPECT_TRUE(Trash::infoFile(dir.filePath("files/a.m4a")).isEmpty());
    EXPECT_TRUE(Trash::infoFile(dir.filePath("a.m4a")).isEmpty());
    EXPECT_FALSE(Trash::forget(dir.filePath("files/a.m4a")));
    EXPECT_THROW(Trash::moveToTrash(dir.filePath("missing.m4a")), FileError);
}

TEST(Trash, ADriveWithoutATrashKeepsTheFileAndSaysSo)
{
    QTemporaryDir dir;
    const test::TmpfsMount memory(dir.path(), 1 << 20);
    if (!memory.isMounted())
        GTEST_SKIP() << memory.whyNot().toStdString();
    const QString path = dir.filePath("Call.m4a");
    test::writeFile(path, "audio");
    // The Trash is shared with other tests, so it is compared with its earlier content instead of
    // being expected empty.
    const QStringList trashedBefore = test::entries(trashFolder() + "/files");
    try {
        Trash::moveToTrash(path);
        ADD_FAILURE() << "a file on a memory file system went to a Trash";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.isNoTrash());
        EXPECT_EQ(error.localizedDescription(), "“Call.m4a” can't be moved to the Trash on this drive.");
    }
    EXPECT_EQ(test::readFile(path), "audio");
    // Nothing but the file may remain on the drive, such as a Trash folder begun and then given
    // up.
    EXPECT_EQ(test::entries(dir.path()), QStringList{"Call.m4a"});
    EXPECT_EQ(test::entries(trashFolder() + "/files"), trashedBefore);
}

} // namespace
} // namespace pm::trash_test
