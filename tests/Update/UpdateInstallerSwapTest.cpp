// The install's swap on a drive that can't exchange two folders in one step (exfat-fuse, as
// NFS and other FUSE drives answer RENAME_EXCHANGE with EINVAL): the new tree takes the
// installed one's place in two steps.

#include "Platform/FileFixtures.h"
#include "Support/LoopDrive.h"
#include "Update/UpdateInstaller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm::update_installer_swap_test {
namespace {

void makeTree(const QString& tree, const QByteArray& launcher)
{
    ASSERT_TRUE(QDir().mkpath(tree + "/bin"));
    QFile file(tree + "/bin/parleyminder");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(launcher);
}

TEST(UpdateInstallerSwap, ADriveThatCantExchangeGetsTheNewTreeInTwoSteps)
{
    QTemporaryDir dir;
    const test::LoopDrive drive(dir.filePath("Drive"), test::LoopDrive::Kind::exfat);
    PM_REQUIRE_DRIVE(drive);
    const QString prefix = drive.path() + "/prefix";
    const QString tree = prefix + "/parleyminder";
    makeTree(tree, "old");

    UpdateInstaller::Staged staged;
    staged.folder = prefix + "/.Parleyminder-update-test";
    staged.app = staged.folder + "/Parleyminder";
    makeTree(staged.app, "new");
    UpdateInstaller::install(staged, tree);
    EXPECT_EQ(test::readFile(tree + "/bin/parleyminder"), "new");
    EXPECT_EQ(test::entries(prefix), QStringList{"parleyminder"}) << "the old tree and the work folder are gone";
}

} // namespace
} // namespace pm::update_installer_swap_test
