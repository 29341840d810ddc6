// Signed releases whose archives hold more than the disk or the limit allows: refused with a
// sentence that says so, the work folder gone, and the installed tree as it was, still running
// its old version.

#include "InstallerRig.h"
#include "Support/FailureOf.h"
#include "Support/FileSizeLimit.h"
#include "Support/FolderSnapshot.h"
#include "Support/TmpfsMount.h"
#include "Update/ArchiveExtraction.h"
#include "ZeroEntryArchive.h"

#include <QDir>
#include <gtest/gtest.h>
#include <limits>

using namespace pm;
using test::InstallerRig;

namespace {

constexpr qint64 kTmpfsSize = 128LL << 20;

QString archiveWithZeros(InstallerRig& rig, qint64 zeros)
{
    const QString path = rig.root() + "/zeros.tar.gz";
    test::writeTreeWithZeros(path, "0.3.0", zeros);
    return path;
}

// The archive of the 0.3.0 tree with that many zeros, served and signed by the developer.
AppRelease servedWithZeros(InstallerRig& rig, qint64 zeros)
{
    const QByteArray archive = test::readFile(archiveWithZeros(rig, zeros));
    rig.serveArchive(archive);
    return rig.releaseOf(archive);
}

// Where the disk holding the path is mounted, as df says.
QString mountPointOf(const QString& path)
{
    return QString::fromLocal8Bit(test::runTool("df", {"--output=target", path}).split('\n').value(1)).trimmed();
}

QString noRoom(const QString& disk, const QString& needed)
{
    return "There isn't enough free space on the disk at “" + disk + "” to unpack the update: it needs " + needed
         + ". Free some space, then try again.";
}

void expectUntouched(InstallerRig& rig, const QHash<QString, QByteArray>& before)
{
    EXPECT_EQ(rig.prefixEntries(), QStringList{"parleyminder"});
    EXPECT_EQ(test::snapshot(rig.tree()), before);
    EXPECT_EQ(test::runTool(rig.tree() + "/bin/parleyminder", {}), "0.2.0\n");
}

} // namespace

TEST(UpdateInstallerRoom, AReleaseLargerThanTheDiskIsRefusedBeforeItIsUnpacked)
{
    QString whyNot;
    InstallerRig rig([&whyNot](const QString& prefix) {
        auto disk = std::make_shared<test::TmpfsMount>(prefix, kTmpfsSize);
        whyNot = disk->whyNot();
        return disk;
    });
    if (!whyNot.isEmpty())
        GTEST_SKIP() << "no 128 MiB disk to fill here (" << whyNot.toStdString() << ")";
    const AppRelease release = servedWithZeros(rig, 512'000'000);
    const QHash<QString, QByteArray> before = test::snapshot(rig.tree());

    EXPECT_EQ(test::failureOf([&] { rig.prepare(release); }), noRoom(rig.prefix(), "512 MB"));
    expectUntouched(rig, before);
}

TEST(UpdateInstallerRoom, AWriteThatFindsNoRoomFailsTheUnpacking)
{
    InstallerRig rig;
    const AppRelease release = servedWithZeros(rig, 8'000'000);
    const QHash<QString, QByteArray> before = test::snapshot(rig.tree());
    std::optional<QString> failure;
    {
        // Files stop growing at 4 MiB, as on a disk that fills up while the release unpacks.
        const test::FileSizeLimit limit(4 << 20);
        failure = test::failureOf([&] { rig.prepare(release); });
    }
    EXPECT_EQ(failure, noRoom(mountPointOf(rig.prefix()), "8 MB"));
    expectUntouched(rig, before);
}

TEST(UpdateInstallerRoom, TenGigabytesOfZerosAreRefusedBeforeAnythingIsWritten)
{
    InstallerRig rig;
    const AppRelease release = servedWithZeros(rig, 10'000'000'000);
    const QHash<QString, QByteArray> before = test::snapshot(rig.tree());
    const QString refused = "The downloaded archive would unpack to at least 10 GB, more than the 1.07 GB an update of "
                            "its size may take, so it wasn't installed.";

    EXPECT_EQ(test::failureOf([&] { rig.prepare(release); }), refused);
    expectUntouched(rig, before);

    const QString folder = rig.root() + "/unpacked";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(test::failureOf([&] {
                  ArchiveExtraction::unpack(rig.root() + "/zeros.tar.gz", folder,
                                            UpdateInstaller::unpackLimit(release, *release.size));
              }),
              refused);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(UpdateInstallerRoom, EntriesUpToTheLimitUnpackAndOneByteMoreIsRefused)
{
    InstallerRig rig;
    const QString archive = archiveWithZeros(rig, 3'000'000);
    const QString whole = rig.root() + "/whole";
    ASSERT_TRUE(QDir().mkpath(whole));
    ArchiveExtraction::unpack(archive, whole, std::numeric_limits<qint64>::max());
    qint64 total = 0;
    for (const QByteArray& bytes : test::snapshot(whole))
        total += bytes.size();

    const QString atTheLimit = rig.root() + "/at-the-limit";
    ASSERT_TRUE(QDir().mkpath(atTheLimit));
    EXPECT_EQ(test::failureOf([&] { ArchiveExtraction::unpack(archive, atTheLimit, total); }), std::nullopt);
    EXPECT_EQ(test::readFile(atTheLimit + "/Parleyminder/share/zeros"), QByteArray(3'000'000, '\0'));

    const QString past = rig.root() + "/past";
    ASSERT_TRUE(QDir().mkpath(past));
    EXPECT_EQ(test::failureOf([&] { ArchiveExtraction::unpack(archive, past, total - 1); }),
              "The downloaded archive would unpack to at least 3 MB, more than the 3 MB an update of its size may "
              "take, so it wasn't installed.");
    EXPECT_EQ(QDir(past).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(UpdateInstallerRoom, AnArchiveMayUnpackToTwentyTimesItsDeclaredSizeAndToAGibibyteAnyway)
{
    const struct {
        std::optional<qint64> declared;
        qint64 downloaded;
        qint64 limit;
    } cases[] = {
        {std::nullopt, 1'000'000, 1'073'741'824},
        {std::nullopt, 60'000'000, 1'200'000'000},
        {100'000'000, 5'000, 2'000'000'000},
        {53'687'091, 0, 1'073'741'824},
        {53'687'092, 0, 1'073'741'840},
        {std::numeric_limits<qint64>::max() / 10, 0, std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases) {
        AppRelease release;
        release.size = c.declared;
        EXPECT_EQ(UpdateInstaller::unpackLimit(release, c.downloaded), c.limit)
            << c.declared.value_or(-1) << " " << c.downloaded;
    }
}
