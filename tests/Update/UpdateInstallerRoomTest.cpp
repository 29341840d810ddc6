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
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

using namespace pm;
using test::InstallerRig;

namespace {

// 134,217,728 bytes: too few for the 512,000,000 zeros of the first test, ample for the 2,000
// one-byte files of the test that runs out of file entries instead.
constexpr qint64 kTmpfsSize = 128LL << 20;

// The file's name is the same for any number of zeros, so a test can name the archive again after
// servedWithZeros has packed it, as the ten-gigabyte test does.
QString archiveWithZeros(InstallerRig& rig, qint64 zeros)
{
    const QString path = rig.root() + "/zeros.tar.gz";
    test::writeTreeWithZeros(path, "0.3.0", zeros);
    return path;
}

// The archive of the 0.3.0 tree with that many zeros, served and signed by the developer.
AppRelease servedWithZeros(InstallerRig& rig, qint64 zeros)
{
    // The archive is read whole into memory, which works even for 10 GB of zeros because gzip
    // shrinks them to a tiny part of their size.
    const QByteArray archive = test::readFile(archiveWithZeros(rig, zeros));
    rig.serveArchive(archive);
    return rig.releaseOf(archive);
}

// Where the disk holding the path is mounted, as df says.
QString mountPointOf(const QString& path)
{
    // df prints a heading and then the mount point, so the second line is the answer. value(1)
    // gives an empty string when df printed less.
    return QString::fromLocal8Bit(test::runTool("df", {"--output=target", path}).split('\n').value(1)).trimmed();
}

// The size comes ready-made, as the message rounds it, so a test checks both the disk that is
// named and the amount that is asked for.
QString noRoom(const QString& disk, const QString& needed)
{
    return "There isn't enough free space on the disk at “" + disk + "” to unpack the update: it needs " + needed
         + ". Free some space, then try again.";
}

// The snapshot has to be taken before prepare runs. A work folder left behind would show up as a
// second entry of the prefix, and running the launcher shows that it still works as a program,
// beyond having the same bytes.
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
    // The rig hands over its prefix and keeps the returned mount, so the installed tree lies on
    // the small disk. The reason for a failed mount is carried out through whyNot, which is
    // declared before the rig because the lambda writes to it.
    InstallerRig rig([&whyNot](const QString& prefix) {
        auto disk = std::make_shared<test::TmpfsMount>(prefix, kTmpfsSize);
        whyNot = disk->whyNot();
        return disk;
    });
    if (!whyNot.isEmpty())
        GTEST_SKIP() << "no 128 MiB disk to fill here (" << whyNot.toStdString() << ")";
    // 512,000,000 bytes are more than the disk's 134,217,728 but less than the 1,073,741,824 that
    // an archive of any size may unpack to, so it is the disk and not the limit that refuses.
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
    // Declared outside the block so that the size limit has ended before the expectations read the
    // tree and run its launcher.
    std::optional<QString> failure;
    {
        // Files stop growing at 4 MiB, as on a disk that fills up while the release unpacks.
        const test::FileSizeLimit limit(4 << 20);
        failure = test::failureOf([&] { rig.prepare(release); });
    }
    // The sentence is the one for a disk found too small beforehand, with the whole need of 8 MB
    // and not the part that was still to be written.
    EXPECT_EQ(failure, noRoom(mountPointOf(rig.prefix()), "8 MB"));
    expectUntouched(rig, before);
}

TEST(UpdateInstallerRoom, TenGigabytesOfZerosAreRefusedBeforeAnythingIsWritten)
{
    InstallerRig rig;
    // Twenty times the packed size stays below 1 GiB, so the limit is the floor of 1,073,741,824
    // bytes, which the message rounds to 1.07 GB.
    const AppRelease release = servedWithZeros(rig, 10'000'000'000);
    const QHash<QString, QByteArray> before = test::snapshot(rig.tree());
    const QString refused = "The downloaded archive would unpack to at least 10 GB, more than the 1.07 GB an update of "
                            "its size may take, so it wasn't installed.";

    EXPECT_EQ(test::failureOf([&] { rig.prepare(release); }), refused);
    expectUntouched(rig, before);

    // A failed prepare removes its work folder, so it can't show whether something was written
    // first. Unpacking straight into a folder that stays does: it must still be empty, hidden
    // entries included.
    const QString folder = rig.root() + "/unpacked";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(test::failureOf([&] {
                  ArchiveExtraction::unpack(rig.root() + "/zeros.tar.gz", folder,
                                            UpdateInstaller::unpackLimits(release, *release.size));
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
    // Unpacked with the default limits to measure what the entries really hold: the 3,000,000
    // zeros and the tree's small files. The limits below are set from this sum, so they stay exact
    // when the small files change.
    ArchiveExtraction::unpack(archive, whole, {});
    qint64 total = 0;
    for (const QByteArray& bytes : test::snapshot(whole))
        total += bytes.size();

    const QString atTheLimit = rig.root() + "/at-the-limit";
    ASSERT_TRUE(QDir().mkpath(atTheLimit));
    // The limit is inclusive: a total equal to it unpacks.
    EXPECT_EQ(test::failureOf([&] { ArchiveExtraction::unpack(archive, atTheLimit, {.bytes = total}); }), std::nullopt);
    EXPECT_EQ(test::readFile(atTheLimit + "/Parleyminder/share/zeros"), QByteArray(3'000'000, '\0'));

    const QString past = rig.root() + "/past";
    ASSERT_TRUE(QDir().mkpath(past));
    // One byte less is enough for a refusal. Both amounts read 3 MB because a difference of one
    // byte is lost in the rounding.
    EXPECT_EQ(test::failureOf([&] { ArchiveExtraction::unpack(archive, past, {.bytes = total - 1}); }),
              "The downloaded archive would unpack to at least 3 MB, more than the 3 MB an update of its size may "
              "take, so it wasn't installed.");
    EXPECT_EQ(QDir(past).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(UpdateInstallerRoom, AnArchiveMayUnpackToTwentyTimesItsDeclaredSizeAndToAGibibyteAnyway)
{
    // Entries: one for each 512 bytes of the archive, ten thousand whatever its size.
    const struct {
        // The size the release states. When it is there, it decides alone: 100,000,000 declared
        // and 5,000 downloaded give 2,000,000,000 bytes.
        std::optional<qint64> declared;
        // Counts only when no size was declared: 60,000,000 × 20 = 1,200,000,000.
        qint64 downloaded;
        // The larger of twenty times the size and 1 GiB. 53,687,091 × 20 = 1,073,741,820 is 4
        // short of the floor, and one byte more gives 1,073,741,840. In the last row the product
        // would overflow, so the limit stays at the largest qint64.
        qint64 bytes;
        // The division rounds down: 5,120,511 / 512 is just under 10,001 and gives 10,000, the
        // floor, while 5,120,512 gives 10,001.
        qint64 entries;
    } cases[] = {
        {std::nullopt, 1'000'000, 1'073'741'824, 10'000},
        {std::nullopt, 60'000'000, 1'200'000'000, 117'187},
        {100'000'000, 5'000, 2'000'000'000, 195'312},
        {53'687'091, 0, 1'073'741'824, 104'857},
        {53'687'092, 0, 1'073'741'840, 104'857},
        {5'120'511, 0, 1'073'741'824, 10'000},
        {5'120'512, 0, 1'073'741'824, 10'001},
        {std::numeric_limits<qint64>::max() / 10, 0, std::numeric_limits<qint64>::max(),
         std::numeric_limits<qint64>::max() / 10 / 512},
    };
    for (const auto& c : cases) {
        AppRelease release;
        release.size = c.declared;
        const ArchiveExtraction::Limits limits = UpdateInstaller::unpackLimits(release, c.downloaded);
        // A size that wasn't declared is printed as -1.
        EXPECT_EQ(limits.bytes, c.bytes) << c.declared.value_or(-1) << " " << c.downloaded;
        EXPECT_EQ(limits.entries, c.entries) << c.declared.value_or(-1) << " " << c.downloaded;
    }
}

namespace {

// The tree with share/many of that many one-byte files: each takes a block of the disk for its
// data and one for its own record.
QString archiveWithSmallFiles(InstallerRig& rig, int files)
{
    const QString path = rig.root() + "/small-" + QString::number(files) + ".tar.gz";
    test::writeTreeWithZeros(path, "0.3.0", 0, files);
    return path;
}

AppRelease servedWithSmallFiles(InstallerRig& rig, int files)
{
    const QByteArray archive = test::readFile(archiveWithSmallFiles(rig, files));
    rig.serveArchive(archive);
    return rig.releaseOf(archive);
}

// Numbers written as a user in the United States reads them.
class EnglishNumbers {
public:
    // m_previous is initialised before this body runs, so it holds the default locale from before
    // the change.
    EnglishNumbers() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishNumbers() { QLocale::setDefault(m_previous); }
    // A copy would put the old locale back a second time, perhaps while the original is still
    // meant to be in force.
    EnglishNumbers(const EnglishNumbers&) = delete;
    EnglishNumbers& operator=(const EnglishNumbers&) = delete;

private:
    QLocale m_previous;
};

} // namespace

TEST(UpdateInstallerRoom, TheRoomCountsABlockForEachEntrysRecordAndAFileEntryForEachEntry)
{
    const EnglishNumbers numbers;
    InstallerRig rig;
    // The tree's 4 folders (share/many too), 3 small files and empty zeros, and 100 files of a
    // byte: 4 + 3 × 2 + 1 + 100 × 2 = 211 blocks, 108 entries.
    const QString archive = archiveWithSmallFiles(rig, 100);
    const QString disk = mountPointOf(rig.root());
    const struct {
        // Block size, free blocks and free file entries. With 210 blocks the message names the
        // whole need, 211 × 4096 = 864,256 bytes or 864 KB. A disk that gives no count of free
        // entries isn't checked for them.
        ArchiveExtraction::Room room;
        // Folders count as entries here too: 108 is just enough for the archive and 107 refuses
        // it, however much room there is.
        ArchiveExtraction::Limits limits;
        std::optional<QString> failure;
    } cases[] = {
        {{4096, 211, 108}, {}, std::nullopt},
        {{4096, 210, 108}, {}, noRoom(disk, "864 KB")},
        {{4096, 211, 107}, {}, "There isn't room for enough files on the disk at “" + disk
                                   + "” to unpack the update: it needs room for 108 files. Remove some files, then try "
                                     "again."},
        {{4096, 211, std::nullopt}, {}, std::nullopt},
        {{4096, 1'000'000, 1'000'000}, {.entries = 108}, std::nullopt},
        {{4096, 1'000'000, 1'000'000}, {.entries = 107},
         "The downloaded archive holds more than the 107 files an update of its size may hold, so it wasn't "
         "installed."},
        {{4096, 10'000'000, 10'000'000}, {.entries = 1'000}, std::nullopt},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each case gets an empty folder of its own, so files from a case that unpacked can't be
        // counted in the next.
        const QString folder = rig.root() + "/unpacked-" + QString::number(index++);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(test::failureOf([&] { ArchiveExtraction::unpack(archive, folder, c.limits, c.room); }), c.failure)
            << c.room.freeBlocks << " blocks, " << c.room.freeEntries.value_or(-1) << " entries";
        const QStringList written = QDir(folder + "/Parleyminder/share/many").entryList(QDir::Files);
        EXPECT_EQ(written.size(), c.failure ? 0 : 100) << c.room.freeBlocks << " blocks";
    }
}

TEST(UpdateInstallerRoom, ManySmallFilesOnADiskWithRoomForTheirBytesButNotTheirRecordsAreRefused)
{
    QString whyNot;
    // 2,200 pages hold the 2,000 bytes in a block each, not the 4,011 blocks with their records.
    InstallerRig rig([&whyNot](const QString& prefix) {
        auto disk = std::make_shared<test::TmpfsMount>(prefix, 2200 * 4096);
        whyNot = disk->whyNot();
        return disk;
    });
    if (!whyNot.isEmpty())
        GTEST_SKIP() << "no small disk here (" << whyNot.toStdString() << ")";
    // The 16.4 MB below are 4,011 × 4096 = 16,429,056 bytes, which holds only for blocks of this
    // size.
    if (ArchiveExtraction::roomIn(rig.prefix()).blockSize != 4096)
        GTEST_SKIP() << "the disk's blocks aren't of 4 KiB here";
    const AppRelease release = servedWithSmallFiles(rig, 2000);
    const QHash<QString, QByteArray> before = test::snapshot(rig.tree());

    EXPECT_EQ(test::failureOf([&] { rig.prepare(release); }), noRoom(rig.prefix(), "16.4 MB"));
    expectUntouched(rig, before);
}

TEST(UpdateInstallerRoom, MoreEntriesThanTheDiskHasFileEntriesForAreRefusedWithTheirCount)
{
    const EnglishNumbers numbers;
    QString whyNot;
    InstallerRig rig([&whyNot](const QString& prefix) {
        // The third argument caps the disk's file entries at 1,000. The 4,011 blocks of the
        // archive fit in 128 MiB, so the entries are the only thing lacking.
        auto disk = std::make_shared<test::TmpfsMount>(prefix, kTmpfsSize, 1000);
        whyNot = disk->whyNot();
        return disk;
    });
    if (!whyNot.isEmpty())
        GTEST_SKIP() << "no disk of few file entries here (" << whyNot.toStdString() << ")";
    const AppRelease release = servedWithSmallFiles(rig, 2000);
    const QHash<QString, QByteArray> before = test::snapshot(rig.tree());

    EXPECT_EQ(test::failureOf([&] { rig.prepare(release); }),
              "There isn't room for enough files on the disk at “" + rig.prefix()
                  + "” to unpack the update: it needs room for 2,008 files. Remove some files, then try again.");
    expectUntouched(rig, before);
}

TEST(UpdateInstallerRoom, AnArchiveOfMoreEntriesThanItsSizeAllowsIsRefusedBeforeItIsUnpacked)
{
    const EnglishNumbers numbers;
    InstallerRig rig;
    // 10,001 entries in far fewer than 10,000 × 512 bytes: the floor holds.
    const AppRelease release = servedWithSmallFiles(rig, 10'001 - 8);
    // An archive of 5,120,512 bytes or more would be allowed over 10,000 entries by its size, and
    // the refusal below wouldn't come.
    ASSERT_LT(*release.size, UpdateInstaller::kEntriesFloor * UpdateInstaller::kArchiveBytesPerEntry);
    const QHash<QString, QByteArray> before = test::snapshot(rig.tree());

    EXPECT_EQ(test::failureOf([&] { rig.prepare(release); }),
              "The downloaded archive holds more than the 10,000 files an update of its size may hold, so it wasn't "
              "installed.");
    expectUntouched(rig, before);

    // Eight entries are the 4 folders, the 3 small files and the empty zeros, so this archive
    // holds exactly 10,000 and passes: the floor is inclusive.
    const AppRelease atTheFloor = servedWithSmallFiles(rig, 10'000 - 8);
    EXPECT_EQ(test::failureOf([&] { rig.prepare(atTheFloor); }), std::nullopt);
}
