/*
 * Checks that rewriting a file leaves its metadata as it was. A table lists the rewrites, and the
 * test runs each one on a fresh copy of a recording for each of three modes, after setting the
 * mode, an extended attribute and an old modification date. It then looks at the path the rewrite
 * returned, since a move ends somewhere else.
 */
#include "Recording/AudioFixtures.h"
#include "Recording/RecordingTags.h"

#include "Platform/FileDates.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Platform/Xattr.h"
#include "Support/QtPrinters.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {
namespace {

const QString kNote = QStringLiteral("org.example.note");
// Years back and without a fraction of a second, so a file written during the test can't match it
// by chance.
const QDateTime kModified(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
// "nobody": a file the superuser gave away.
constexpr uid_t kOtherOwner = 65534;
constexpr gid_t kOtherGroup = 65534;

struct Rewrite {
    const char* name;
    // Rewrites the file and gives the path it ends up at.
    std::function<QString(const QString& path)> run;
    bool keepsTimes;   // the same content keeps its times; new content is newly modified
};

const Rewrite kRewrites[] = {
    {"text written atomically",
     [](const QString& path) {
         TextFiles::writeAtomically(path, QStringLiteral("new text"));
         return path;
     },
     false},
    {"move by copying",
     [](const QString& path) {
         const QString moved = path + QStringLiteral(".moved");
         Files::moveByCopying(path, moved);
         return moved;
     },
     true},
    {"tag rewrite",
     [](const QString& path) {
         RecordingTags::write({QUuid::createUuid(), RecordingIdentity::Role::recording()},
                              QStringLiteral("2026-09-24 10.00 Weekly sync"), path, std::nullopt, {});
         return path;
     },
     true},
};

struct Status {
    QString mode;   // octal, as ls and chmod show it
    uid_t owner = 0;
    gid_t group = 0;
};

Status statusOf(const QString& path)
{
    // lstat doesn't follow links, so a symbolic link left in the file's place would show its own
    // mode. If the call fails, the zeros set here are returned.
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return {QString::number(info.st_mode & 07777, 8), info.st_uid, info.st_gid};
}

// Every rewrite keeps what the file had, with a umask that would cut the group's and
// others' bits from a file merely created with them.
TEST(FileRewrites, KeepModeOwnerUserAttributesAndTimesWhateverTheUmask)
{
    // Under 027 a new file asked for as 0664 comes out as 0640, and 0606 as 0600, so a rewrite
    // that relies on creation alone fails. 0640 passes the umask whole.
    const mode_t previousMask = ::umask(027);
    // The umask belongs to the whole process, and a failed ASSERT leaves the function early; the
    // guard restores it either way.
    const auto restoreMask = qScopeGuard([&] { ::umask(previousMask); });
    const bool superuser = ::geteuid() == 0;
    QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("tone.m4a"));
    test::writeTone(recording, 4800);

    for (const Rewrite& rewrite : kRewrites) {
        for (const mode_t mode : {mode_t(0664), mode_t(0606), mode_t(0640)}) {
            SCOPED_TRACE(std::string(rewrite.name) + ", mode " + QString::number(mode, 8).toStdString());
            const QString path = dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".m4a");
            ASSERT_TRUE(QFile::copy(recording, path));
            const QByteArray native = QFile::encodeName(path);
            // Giving a file away takes superuser rights. Without them the checks below compare the
            // user's own owner and group.
            if (superuser) {
                ASSERT_EQ(::chown(native.constData(), kOtherOwner, kOtherGroup), 0);
            }
            ASSERT_EQ(::chmod(native.constData(), mode), 0);
            ASSERT_EQ(Xattr::set(path, kNote, "kept"), 0);
            ASSERT_TRUE(FileDates::setModificationDate(path, kModified));
            const Status before = statusOf(path);

            const QString rewritten = rewrite.run(path);

            const Status after = statusOf(rewritten);
            EXPECT_EQ(after.mode, QString::number(mode, 8));
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(after.group, before.group);
            EXPECT_EQ(Xattr::get(rewritten, kNote), QByteArray("kept"));
            if (rewrite.keepsTimes) {
                EXPECT_EQ(FileDates::modificationDate(rewritten), kModified);
            } else {
                EXPECT_NE(FileDates::modificationDate(rewritten), kModified);
            }
        }
    }
}

} // namespace
} // namespace pm
