/*
 * Checks the Files calls that make a private folder, remove one file and remove a whole tree.
 * Links run through all three tests: a link counts as an entry of its own, so it blocks a new
 * folder, can be removed, and is never followed to what it points to. The single-file and folder
 * calls throw a FileError with the errno, while removeTree answers true or false and goes on past
 * what it can't remove.
 */
#include "Platform/FileError.h"
#include "Platform/Files.h"

#include "FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {
namespace {

TEST(FilesPrivateFolder, MakesANewFolderOnlyTheUserMayEnterAndNeverTakesAnExistingOne)
{
    QTemporaryDir dir;
    // Two parents are missing as well and must be made on the way.
    const QString folder = dir.filePath("missing/parent/work");
    Files::makePrivateFolder(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Exactly 0700: nothing for group or others, whatever the umask.
    EXPECT_EQ(test::modeOf(folder), 0700u);

    test::writeFile(dir.filePath("file"), "x");
    // The link leads to "elsewhere", which doesn't exist. A call that followed it would make that
    // folder; the last check of this test shows that it wasn't.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("dangling")));
    // The folder made a moment ago is the first case, so a second call for the same path is
    // refused: whoever gets a private folder knows it is new.
    const struct {
        const char* name;
        QString path;
    } taken[] = {{"a folder", folder}, {"a file", dir.filePath("file")}, {"a dangling link", dir.filePath("dangling")}};
    for (const auto& c : taken) {
        try {
            Files::makePrivateFolder(c.path);
            ADD_FAILURE() << c.name << " taken";
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), EEXIST) << c.name;
            EXPECT_EQ(error.operation(), FileError::Operation::write) << c.name;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere")));
}

TEST(FilesRemoveFile, RemovesAFileOrALinkAloneAndSaysWhyOtherwise)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("target"), "kept");
    test::writeFile(dir.filePath("file"), "x");
    ASSERT_TRUE(QFile::link(dir.filePath("target"), dir.filePath("link")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder")));

    // Removing "link" must take the link and leave "target", which is checked after the loop.
    for (const char* name : {"file", "link"}) {
        Files::removeFile(dir.filePath(name));
        EXPECT_FALSE(Files::exists(dir.filePath(name))) << name;
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("target")));

    const struct {
        const char* name;
        // Linux answers EISDIR when a folder is unlinked. The folder must still be there
        // afterwards, even though it is empty.
        int code;
    } refused[] = {{"missing", ENOENT}, {"folder", EISDIR}};
    for (const auto& c : refused) {
        try {
            Files::removeFile(dir.filePath(c.name));
            ADD_FAILURE() << c.name << " removed";
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), c.code) << c.name;
            EXPECT_EQ(error.path(), dir.filePath(c.name)) << c.name;
        }
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
}

TEST(FilesRemoveTree, RemovesEverythingInsideAndNothingALinkPointsTo)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside + "/inner"));
    test::writeFile(outside + "/inner/kept.txt", "kept");

    const QString tree = dir.filePath("tree");
    ASSERT_TRUE(QDir().mkpath(tree + "/a/b"));
    test::writeFile(tree + "/a/b/.hidden", "x");
    test::writeFile(tree + "/top.txt", "x");
    // One link to a folder and one to a file lead out of the tree. A walk that entered the first
    // would delete "kept.txt" outside.
    ASSERT_TRUE(QFile::link(outside, tree + "/a/to-folder"));
    ASSERT_TRUE(QFile::link(outside + "/inner/kept.txt", tree + "/to-file"));
    // Removing a name needs write permission on its folder, not on the file, so a read-only file
    // must not stop the walk.
    ASSERT_TRUE(QFile::setPermissions(tree + "/a/b/.hidden", QFileDevice::ReadOwner));

    EXPECT_TRUE(Files::removeTree(tree));
    EXPECT_FALSE(Files::exists(tree));
    EXPECT_EQ(test::readFile(outside + "/inner/kept.txt"), "kept");

    // A link in the tree's place is removed itself.
    ASSERT_TRUE(QFile::link(outside, dir.filePath("link")));
    EXPECT_TRUE(Files::removeTree(dir.filePath("link")));
    EXPECT_FALSE(Files::exists(dir.filePath("link")));
    EXPECT_EQ(test::readFile(outside + "/inner/kept.txt"), "kept");

    // A tree that was never there gives false, not a quiet success.
    EXPECT_FALSE(Files::removeTree(dir.filePath("never-there")));
}

TEST(FilesUnprivileged, RemoveTreeGoesOnPastWhatCantBeRemoved)
{
    // Root passes over permission bits, so the locked folders below would hold nothing back.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root removes files from any folder; checked by the unprivileged run";
    QTemporaryDir dir;
    const QString tree = dir.filePath("tree");
    // Whichever branch the walk meets first fails; the other comes after that failure.
    const QStringList branches{tree + "/one", tree + "/two"};
    // Each branch has a locked folder whose file can't be removed, and beside it a file that can.
    // With two branches alike, the order in which the walk meets them doesn't matter.
    for (const QString& branch : branches) {
        ASSERT_TRUE(QDir().mkpath(branch + "/locked"));
        test::writeFile(branch + "/locked/kept.txt", "kept");
        test::writeFile(branch + "/gone.txt", "x");
        ASSERT_TRUE(QFile::setPermissions(branch + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    const bool removed = Files::removeTree(tree);
    // The permissions come back before anything is checked, so that the temporary folder can be
    // cleaned up even when a check fails.
    for (const QString& branch : branches)
        QFile::setPermissions(branch + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_FALSE(removed);
    // Each "gone.txt" must be gone: one left behind means the walk stopped at the first failure.
    for (const QString& branch : branches) {
        EXPECT_FALSE(Files::exists(branch + "/gone.txt")) << branch.toStdString();
        EXPECT_EQ(test::readFile(branch + "/locked/kept.txt"), "kept") << branch.toStdString();
    }
}

} // namespace
} // namespace pm
