#include "Platform/Files.h"

#include "Platform/FileError.h"
#include "Platform/Xattr.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::Files {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

[[noreturn]] void fail(const QString& path, int code)
{
    throw FileError(FileError::Operation::move, path, code);
}

// copy_file_range where the kernel offers it between the two file systems, else read/write.
bool copyContents(int source, int target)
{
    for (;;) {
        const ssize_t copied = ::copy_file_range(source, nullptr, target, nullptr, 1 << 30, 0);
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
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

void copyAttributes(const QString& from, const QString& to)
{
    const auto attributes = Xattr::all(from);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (const int code = Xattr::set(to, it.key(), it.value()); code != 0 && code != ENOTSUP)
            fail(from, code);
    }
}

} // namespace

void move(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    const int code = errno;
    if (code == EXDEV)
        moveByCopying(from, to);
    else
        fail(from, code);
}

void moveByCopying(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    FileDescriptor input(::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!input)
        fail(from, errno);
    struct stat info {};
    if (::fstat(input.get(), &info) != 0)
        fail(from, errno);
    if (!S_ISREG(info.st_mode))
        fail(from, EXDEV);
    FileDescriptor output(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777));
    if (!output)
        fail(from, errno);
    // Until the copy is whole, the half-made target goes away again.
    auto removeTarget = qScopeGuard([&] { ::unlink(target.constData()); });
    if (!copyContents(input.get(), output.get()))
        fail(from, errno);
    copyAttributes(from, to);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(output.get(), times) != 0 || ::fsync(output.get()) != 0)
        fail(from, errno);
    if (::unlink(source.constData()) != 0)
        fail(from, errno);
    removeTarget.dismiss();
}

bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool sameFile(const QString& first, const QString& second)
{
    struct stat one {};
    struct stat two {};
    if (::lstat(QFile::encodeName(first).constData(), &one) != 0
        || ::lstat(QFile::encodeName(second).constData(), &two) != 0)
        return false;
    return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

} // namespace pm::Files
