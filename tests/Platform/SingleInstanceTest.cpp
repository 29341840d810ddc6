/*
 * Lets two SingleInstance objects in one process compete for the same lock file, as two running
 * copies would. Most tests work in a temporary folder of their own and so don't touch the shared
 * lock; the last only compares the shared lock's path. Asking anotherCopyRuns() isn't a mere
 * question: when the lock is free, the call takes it, so the order of calls decides who holds it.
 */
#include "Platform/Paths.h"
#include "Platform/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSysInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pm;

namespace {

// QTemporaryDir creates the root but not this folder, so the permission test sees the one
// acquire() made.
QString lockFolder(const QTemporaryDir& root)
{
    return root.filePath("runtime");
}

// The mask drops the file type and keeps the permission bits. A path that can't be read leaves the
// zeroed structure, giving 0, which matches neither expected mode.
mode_t permissionsOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(SingleInstance, TheFirstCopyHoldsTheLockAndASecondSeesIt)
{
    QTemporaryDir root(Paths::temporaryDirectory() + "/instance-XXXXXX");
    SingleInstance first(QStringLiteral("parleyminder"), lockFolder(root));
    SingleInstance second(QStringLiteral("parleyminder"), lockFolder(root));

    EXPECT_FALSE(first.anotherCopyRuns());
    EXPECT_TRUE(first.isHeld());
    // Acquiring a lock this object already holds succeeds again.
    EXPECT_TRUE(first.acquire());
    EXPECT_TRUE(second.anotherCopyRuns());
    EXPECT_FALSE(second.isHeld());

    first.release();
    // The second object takes the freed lock with this call, so the first now sees another copy.
    EXPECT_FALSE(second.anotherCopyRuns());
    EXPECT_TRUE(second.isHeld());
    EXPECT_TRUE(first.anotherCopyRuns());
}

TEST(SingleInstance, TheLockIsTheUsersOnly)
{
    QTemporaryDir root(Paths::temporaryDirectory() + "/instance-XXXXXX");
    SingleInstance instance(QStringLiteral("parleyminder"), lockFolder(root));
    ASSERT_TRUE(instance.acquire());
    EXPECT_EQ(instance.lockPath(), lockFolder(root) + "/parleyminder.lock");
    EXPECT_EQ(permissionsOf(lockFolder(root)), 0700u);
    EXPECT_EQ(permissionsOf(instance.lockPath()), 0600u);
}

TEST(SingleInstance, TheLockOfACopyThatDiedIsTakenOver)
{
    QTemporaryDir root(Paths::temporaryDirectory() + "/instance-XXXXXX");
    ASSERT_TRUE(QDir().mkpath(lockFolder(root)));
    // A process that has ended leaves its identifier behind in the lock file.
    QProcess process;
    process.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(process.waitForStarted());
    // Read while the process object still knows it, because QProcess gives 0 once the process has
    // finished.
    const qint64 deadPid = process.processId();
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_GT(deadPid, 0);
    QFile stale(lockFolder(root) + "/parleyminder.lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The lines are pid, program name and host. A pid can be checked only on the machine that gave
    // it, so the host must be this one for the lock to count as abandoned.
    stale.write(QByteArray::number(deadPid) + "\nparleyminder\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    SingleInstance instance(QStringLiteral("parleyminder"), lockFolder(root));
    EXPECT_FALSE(instance.anotherCopyRuns());
    EXPECT_TRUE(instance.isHeld());
}

TEST(SingleInstance, TheSharedInstanceLivesInTheRuntimeFolder)
{
    EXPECT_EQ(SingleInstance::shared().lockPath(), Paths::runtimeDirectory() + "/parleyminder.lock");
}
