/*
 * Checks that FileDescriptor owns one descriptor at a time and that openRegularFile gives a plain
 * readable descriptor for a regular file, or throws a FileError that tells a wrong kind of file
 * from a system error. The last test reads a held file again through ownPath() after its name has
 * gone to something else.
 */
#include "Platform/FileDescriptor.h"

#include "FileFixtures.h"
#include "Platform/FileError.h"
#include "Support/HangGuard.h"
#include "Support/NonFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pm;

TEST(FileDescriptor, AMovedDescriptorIsClosedExactlyOnceAndTheOneItReplacesAtOnce)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int first = ends[0];
    const int second = ends[1];
    FileDescriptor kept(first);
    {
        FileDescriptor moved(second);
        // The assignment closes first at once and takes over second. The emptied source reads -1,
        // so its destructor at the end of this block must leave second open.
        kept = std::move(moved);
        EXPECT_EQ(moved.get(), -1);
    }
    EXPECT_EQ(kept.get(), second);
    // F_GETFD fails with EBADF on a closed number. Nothing may open a file before this check,
    // since the system hands out the lowest free number again.
    EXPECT_EQ(::fcntl(first, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_NE(::fcntl(second, F_GETFD), -1);
    // Moving onto itself must not close the descriptor it is about to keep.
    kept = std::move(kept);
    EXPECT_EQ(kept.get(), second);
}

TEST(FileDescriptor, OpensARegularFileToReadAndRefusesWhatIsntOneWithoutWaiting)
{
    QTemporaryDir folder;
    QStringList others = test::makeNonFiles(folder.path());
    ASSERT_EQ(others.size(), 3);
    ASSERT_TRUE(QDir(folder.path()).mkdir("Folder.m4a"));
    others.append(folder.filePath("Folder.m4a"));
    for (const QString& path : others) {
        const test::HangGuard guard("opening " + path.toStdString());
        try {
            FileDescriptor::openRegularFile(path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const FileError& error) {
            EXPECT_TRUE(error.isNotRegularFile()) << path.toStdString();
            EXPECT_EQ(error.localizedDescription(),
                      QStringLiteral("“%1” isn't a regular file.").arg(QFileInfo(path).fileName()));
        }
    }

    test::writeFile(folder.filePath("Call.m4a"), "abc");
    // The link's target is relative, so it resolves inside the link's own folder.
    ASSERT_EQ(::symlink("Call.m4a", QFile::encodeName(folder.filePath("Link.m4a")).constData()), 0);
    for (const char* name : {"Call.m4a", "Link.m4a"}) {
        const FileDescriptor fd = FileDescriptor::openRegularFile(folder.filePath(name));
        // O_RDONLY is 0 on Linux, so this demands both read-only access and no O_NONBLOCK left on
        // the descriptor.
        EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_RDONLY) << name;
        // The buffer has room for one byte more than the file holds, so a result of 3 is the whole
        // content.
        char bytes[4];
        EXPECT_EQ(::read(fd.get(), bytes, sizeof bytes), 3) << name;
    }

    // The same link that opened above fails with ELOOP once O_NOFOLLOW is passed. Both failures
    // carry the errno and don't count as "not a regular file".
    const struct {
        QString path;
        int flags;
        int code;
    } failures[] = {{folder.filePath("Missing.m4a"), 0, ENOENT}, {folder.filePath("Link.m4a"), O_NOFOLLOW, ELOOP}};
    for (const auto& failure : failures) {
        try {
            FileDescriptor::openRegularFile(failure.path, failure.flags);
            ADD_FAILURE() << "opened " << failure.path.toStdString();
        } catch (const FileError& error) {
            EXPECT_FALSE(error.isNotRegularFile());
            EXPECT_EQ(error.operation(), FileError::Operation::read);
            EXPECT_EQ(error.code(), failure.code);
        }
    }
}

TEST(FileDescriptor, ItsOwnPathReadsTheFileItHoldsWhateverThePathNamesLater)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Call.m4a");
    test::writeFile(path, "checked");
    const FileDescriptor fd = FileDescriptor::openRegularFile(path);
    ASSERT_TRUE(QFile::remove(path));
    // Opening this FIFO by its name would wait for a writer. The removed file's content lives on
    // only while fd stays open, so fd must outlast the read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    const test::HangGuard guard("reading through the descriptor's own path");
    QFile again(QFile::decodeName(fd.ownPath()));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "checked");
}
