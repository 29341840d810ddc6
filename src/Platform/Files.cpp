#include "Platform/Files.h"

#include "Platform/FileAttributes.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Platform/NoReplaceRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::Files {

namespace {

constexpr int kOpenFolders = 16;  // descriptors nftw may hold at once

[[noreturn]] void fail(const QString& path, int code)
{
    throw FileError(FileError::Operation::move, path, code);
}

// The file to copy, never a link; anything but a regular file is refused as it is.
FileDescriptor openSource(const QString& from)
{
    try {
        return FileDescriptor::openRegularFile(from, O_NOFOLLOW);
    } catch (const FileError& error) {
        if (error.isNotRegularFile())
            throw;
        fail(from, error.code());
    }
}

// copy_file_range where the kernel offers it between the two file systems, else read/write.
bool copyContents(const FileDescriptor& source, const FileDescriptor& target)
{
    for (;;) {
        const ssize_t copied = ::copy_file_range(source.get(), nullptr, target.get(), nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!target.writeAll(buffer, got))
            return false;
    }
}

} // namespace

void move(const QString& from, const QString& to)
{
    const int code = NoReplaceRename::rename(from, to);
    if (code == 0)
        return;
    if (code == EXDEV)
        moveByCopying(from, to);
    else
        fail(from, code);
}

void copyToNewFile(const QString& from, const QString& to)
{
    const FileDescriptor input = FileDescriptor::openRegularFile(from);
    std::optional<FileDescriptor> output = FileDescriptor::open(to, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (!output)
        throw FileError(FileError::Operation::write, to, errno);
    const QByteArray target = QFile::encodeName(to);
    auto removeTarget = qScopeGuard([&] { ::unlink(target.constData()); });
    if (!copyContents(input, *output) || !output->close())
        throw FileError(FileError::Operation::write, to, errno);
    removeTarget.dismiss();
}

void moveByCopying(const QString& from, const QString& to)
{
    const FileDescriptor input = openSource(from);
    const std::optional<FileAttributes> attributes = FileAttributes::of(from);
    if (!attributes)
        fail(from, errno);
    // Owner-only until the copy is whole and has the source's attributes.
    std::optional<FileDescriptor> output = FileDescriptor::open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!output)
        fail(from, errno);
    // Until the copy is whole, the half-made target goes away again.
    const QByteArray target = QFile::encodeName(to);
    auto removeTarget = qScopeGuard([&] { ::unlink(target.constData()); });
    if (!copyContents(input, *output))
        fail(from, errno);
    if (const int code = attributes->giveTo(output->get(), FileAttributes::Times::keep); code != 0)
        fail(from, code);
    if (::fsync(output->get()) != 0 || !output->close())
        fail(from, errno);
    if (::unlink(QFile::encodeName(from).constData()) != 0)
        fail(from, errno);
    removeTarget.dismiss();
}

void makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return;
    errno = 0;
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw FileError(FileError::Operation::write, path, errno ? errno : ENOTDIR);
}

void makePrivateFolder(const QString& path)
{
    makeFolder(QFileInfo(path).absolutePath());
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        throw FileError(FileError::Operation::write, path, errno);
}

bool removeTree(const QString& path)
{
    // Depth first, links reported as links and never entered. The walk goes on past a failure;
    // nftw's callback takes no context, so the failure is noted in a flag of the thread's own.
    static thread_local bool failed = false;
    failed = false;
    const auto remove = [](const char* entry, const struct stat*, int, FTW*) {
        if (::remove(entry) != 0)
            failed = true;
        return 0;
    };
    return ::nftw(QFile::encodeName(path).constData(), remove, kOpenFolders, FTW_DEPTH | FTW_PHYS) == 0 && !failed;
}

void removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        throw FileError(FileError::Operation::write, path, errno);
}

bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace pm::Files
