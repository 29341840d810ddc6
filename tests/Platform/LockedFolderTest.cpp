/*
 * Checks that a LockedFolder keeps a folder's entries from changing for as long as the value
 * lives, and that its destructor gives the folder back as it was. What can't be locked is reported
 * by locked() and left alone.
 */
#include "Platform/Files.h"
#include "Platform/LockedFolder.h"

#include "FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

// Registered once more to run unprivileged: root locks with the immutable flag, anyone else with
// the mode, and both ways must let nothing in and come undone.
TEST(LockedFolderTest, NothingEntersALockedFolderAndTheLockGoesWithTheValue)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ExeGroup));
    test::writeFile(folder + "/kept.txt", "kept");
    // Taken before the lock, to compare with the mode once it is gone.
    const mode_t before = test::modeOf(folder);
    {
        const LockedFolder locked(folder);
        // The skip returns from the test, and the value is still destroyed on the way out.
        if (!locked.locked())
            GTEST_SKIP() << "this system can't lock a folder";
        // Creating, renaming and removing each change the folder's own entries, which is what the
        // lock must stop.
        EXPECT_FALSE(QFile(folder + "/new.txt").open(QIODevice::WriteOnly));
        EXPECT_FALSE(QFile::rename(folder + "/kept.txt", folder + "/renamed.txt"));
        EXPECT_FALSE(QFile::remove(folder + "/kept.txt"));
    }
    EXPECT_EQ(test::modeOf(folder), before);
    test::writeFile(folder + "/new.txt", "new");
    EXPECT_EQ(test::readFile(folder + "/new.txt"), "new");
    EXPECT_TRUE(Files::removeTree(folder));
}

TEST(LockedFolderTest, NothingToLockChangesNothing)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("file.txt"), "x");
    // For the path that was never there modeOf gives 0 both times, so a folder made by mistake
    // would show.
    for (const QString& path : {dir.filePath("never-there"), dir.filePath("file.txt")}) {
        const mode_t before = test::modeOf(path);
        {
            const LockedFolder locked(path);
            EXPECT_FALSE(locked.locked()) << path.toStdString();
        }
        EXPECT_EQ(test::modeOf(path), before) << path.toStdString();
    }
}

} // namespace
} // namespace pm
