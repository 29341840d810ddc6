/*
 * Checks how Files moves, copies and makes folders: an existing file is never replaced, a failed
 * call leaves the source where it was, and errors carry the errno, the operation and the path.
 * Files::move is tried within one file system and across two, and moveByCopying, which must carry
 * over everything a rename would, is also called directly. Each test works in its own temporary
 * folder and compares contents before trusting a result.
 */
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/Xattr.h"

#include "FileFixtures.h"
#include "Support/HangGuard.h"
#include "Support/NonFiles.h"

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

TEST(FilesMove, MovesAndNeverReplaces)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("a"), "a");
    test::writeFile(dir.filePath("b"), "b");
    // The refusal must come from the move itself with EEXIST, and both files must still hold their
    // own content afterwards.
    try {
        Files::move(dir.filePath("a"), dir.filePath("b"));
        FAIL() << "replaced a file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), EEXIST);
        EXPECT_EQ(error.operation(), FileError::Operation::move);
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    EXPECT_EQ(test::readFile(dir.filePath("a")), "a");
    EXPECT_EQ(test::readFile(dir.filePath("b")), "b");
    Files::move(dir.filePath("a"), dir.filePath("c"));
    EXPECT_FALSE(QFile::exists(dir.filePath("a")));
    EXPECT_EQ(test::readFile(dir.filePath("c")), "a");
    // A missing source is an error too, not a move of nothing.
    EXPECT_THROW(Files::move(dir.filePath("gone"), dir.filePath("d")), FileError);
}

TEST(FilesMove, CopyingRefusesWhatIsntARegularFileWithoutWaitingAndMakesNothing)
{
    QTemporaryDir dir;
    const QStringList others = test::makeNonFiles(dir.path());
    ASSERT_EQ(others.size(), 3);
    const struct {
        QString from;
        // The third entry is a link. Moving by copying refuses it with an ordinary move error,
        // while the other two are reported as not regular files.
        bool notRegular;
    } cases[] = {{others[0], true}, {others[1], true}, {others[2], false}};
    for (const auto& c : cases) {
        const test::HangGuard guard("copying " + c.from.toStdString());
        try {
            Files::moveByCopying(c.from, dir.filePath("copy"));
            ADD_FAILURE() << "copied " << c.from.toStdString();
        } catch (const FileError& error) {
            EXPECT_EQ(error.isNotRegularFile(), c.notRegular) << c.from.toStdString();
            if (!c.notRegular) {
                EXPECT_EQ(error.operation(), FileError::Operation::move) << "a link is no file to move by copying";
            }
        }
        // Nothing may be left at the target, and the source must survive, because a move that
        // fails after removing it would lose it.
        EXPECT_FALSE(Files::exists(dir.filePath("copy")));
        EXPECT_TRUE(Files::exists(c.from));
    }
}

TEST(FilesCopy, CopiesARegularFileToANewOneAndRefusesWhatIsntOneWithoutWaitingOrLeavingACopy)
{
    QTemporaryDir dir;
    const QStringList others = test::makeNonFiles(dir.path());
    ASSERT_EQ(others.size(), 3);
    // Here all three are refused as not regular, the link included, unlike in moveByCopying. A
    // link that leads to a regular file is copied further down.
    for (const QString& from : others) {
        const test::HangGuard guard("copying " + from.toStdString());
        try {
            Files::copyToNewFile(from, dir.filePath("copy"));
            ADD_FAILURE() << "copied " << from.toStdString();
        } catch (const FileError& error) {
            EXPECT_TRUE(error.isNotRegularFile()) << from.toStdString();
        }
        EXPECT_FALSE(Files::exists(dir.filePath("copy"))) << from.toStdString();
    }

    test::writeFile(dir.filePath("call"), "recorded");
    ASSERT_EQ(::symlink("call", QFile::encodeName(dir.filePath("link")).constData()), 0);
    Files::copyToNewFile(dir.filePath("link"), dir.filePath("copy"));
    EXPECT_EQ(test::readFile(dir.filePath("copy")), "recorded");
    EXPECT_FALSE(QFileInfo(dir.filePath("copy")).isSymLink()) << "a link is copied as the file it leads to";

    // "copy" exists already from the step above, so the first case fails on the writing side with
    // EEXIST. The second fails on the reading side with ENOENT, before "other" is made.
    const struct {
        const char* from;
        const char* to;
        FileError::Operation operation;
        int code;
    } failures[] = {
        {"call", "copy", FileError::Operation::write, EEXIST},
        {"missing", "other", FileError::Operation::read, ENOENT},
    };
    for (const auto& failure : failures) {
        try {
            Files::copyToNewFile(dir.filePath(failure.from), dir.filePath(failure.to));
            ADD_FAILURE() << "copied " << failure.from;
        } catch (const FileError& error) {
            EXPECT_EQ(error.operation(), failure.operation) << failure.from;
            EXPECT_EQ(error.code(), failure.code) << failure.from;
        }
    }
    EXPECT_EQ(test::readFile(dir.filePath("copy")), "recorded") << "an existing file is never replaced";
    EXPECT_FALSE(Files::exists(dir.filePath("other")));
}

TEST(FilesMakeFolder, MakesMissingParentsAcceptsAFolderAndRefusesAFileInTheWay)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("file"), "f");
    ASSERT_TRUE(QDir().mkdir(dir.filePath("there")));
    // An existing folder is a success, and missing parents are made on the way. A file at the end
    // of the path gives EEXIST, a file in the middle ENOTDIR.
    const struct {
        const char* path;
        int code;   // 0: made
    } cases[] = {
        {"there", 0},
        {"new/with/parents", 0},
        {"file", EEXIST},
        {"file/below", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = dir.filePath(QLatin1String(c.path));
        try {
            Files::makeFolder(path);
            // Reached only when nothing was thrown, so a case that expects an error fails here
            // with its code against 0.
            EXPECT_EQ(c.code, 0) << "made";
            EXPECT_TRUE(QFileInfo(path).isDir());
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.operation(), FileError::Operation::write);
            // The error names the whole path asked for: for "file/below" that is not "file", the
            // part that stands in the way.
            EXPECT_EQ(error.path(), path);
        }
    }
    EXPECT_EQ(test::readFile(dir.filePath("file")), "f");
}

TEST(FilesMove, ALinkExistsWhetherOrNotItsTargetDoes)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath("a"), "a");
    ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("link")));
    // Files::exists asks about the link itself. QFile::exists follows links and would answer false
    // once the target is gone.
    EXPECT_TRUE(Files::exists(dir.filePath("link")));
    QFile::remove(dir.filePath("a"));
    EXPECT_TRUE(Files::exists(dir.filePath("link")));   // dangling, still there
    EXPECT_FALSE(Files::exists(dir.filePath("a")));
}

// The copying half of a move across file systems keeps what a rename keeps.
void expectCopiedWhole(const QString& from, const QString& to)
{
    // The content is long enough that a copy which stops after one short block shows up in the
    // comparison.
    test::writeFile(from, QByteArray(300000, 'q'));
    ASSERT_EQ(Xattr::set(from, "com.northwick.parleyminder.role", "recording"), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0640), 0);
    const QDateTime modified(QDate(2026, 9, 24), QTime(10, 0));
    // The date is set after the content is written, since writing would move it to the present.
    // The copy has to do the same: content first, date later.
    ASSERT_TRUE(FileDates::setModificationDate(from, modified));
    Files::moveByCopying(from, to);
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(test::readFile(to), QByteArray(300000, 'q'));
    EXPECT_EQ(Xattr::get(to, "com.northwick.parleyminder.role"), QByteArray("recording"));
    EXPECT_EQ(FileDates::modificationDate(to), modified);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &info), 0);
    // The mask drops the file type and keeps the permission bits. A new file under the common
    // umask 022 would get 0644, so 0640 has to be carried over from the source.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(FilesMove, CopiesContentDatesModeAndUserAttributes)
{
    QTemporaryDir dir;
    // An ASSERT that fails in the helper only leaves the helper; the rest of this test still runs.
    expectCopiedWhole(dir.filePath("from.m4a"), dir.filePath("to.m4a"));
    test::writeFile(dir.filePath("taken"), "keep");
    test::writeFile(dir.filePath("source"), "source");
    // With the target taken, the copying way refuses as well, and neither file changes.
    EXPECT_THROW(Files::moveByCopying(dir.filePath("source"), dir.filePath("taken")), FileError);
    EXPECT_EQ(test::readFile(dir.filePath("taken")), "keep");
    EXPECT_EQ(test::readFile(dir.filePath("source")), "source");
}

TEST(FilesMove, MovesAcrossFileSystems)
{
    QTemporaryDir here;
    // /dev/shm is usually a file system in memory, apart from the one that holds the temporary
    // folder. The X's are replaced by a unique ending.
    QTemporaryDir other(QStringLiteral("/dev/shm/parleyminder-test-XXXXXX"));
    struct stat one {};
    struct stat two {};
    // Different device numbers are what make a plain rename fail with EXDEV. With equal ones the
    // move below would be an ordinary rename and prove nothing about copying.
    if (!other.isValid() || ::stat(QFile::encodeName(here.path()).constData(), &one) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &two) != 0 || one.st_dev == two.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    // Whether such a file system takes user attributes depends on the system, so a probe file asks
    // first. Without them the attribute check below could not hold.
    test::writeFile(other.filePath("probe"), "p");
    if (Xattr::set(other.filePath("probe"), "probe", "1") != 0)
        GTEST_SKIP() << "the second file system keeps no user attributes";
    const QString from = here.filePath("from.m4a");
    test::writeFile(from, "audio");
    ASSERT_EQ(Xattr::set(from, "com.northwick.parleyminder.recording-id", "6F9619FF-8B86-D011-B42D-00CF4FC964FF"), 0);
    // The caller uses the ordinary move; going over to a copy when the rename can't cross is up to
    // Files::move.
    Files::move(from, other.filePath("moved.m4a"));
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(test::readFile(other.filePath("moved.m4a")), "audio");
    EXPECT_EQ(Xattr::get(other.filePath("moved.m4a"), "com.northwick.parleyminder.recording-id"),
              QByteArray("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));
    // The way back crosses file systems too, so not replacing must hold for the copy as well. The
    // refused file stays on the far side.
    test::writeFile(here.filePath("back.m4a"), "in the way");
    EXPECT_THROW(Files::move(other.filePath("moved.m4a"), here.filePath("back.m4a")), FileError);
    EXPECT_EQ(test::readFile(here.filePath("back.m4a")), "in the way");
    EXPECT_TRUE(QFile::exists(other.filePath("moved.m4a")));
}

} // namespace
} // namespace pm
