#include "Platform/FileDescriptor.h"

#include "Platform/FileError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pm {

std::optional<FileDescriptor> FileDescriptor::open(const QString& path, int flags, mode_t mode)
{
    return open(QFile::encodeName(path).constData(), flags, mode);
}

std::optional<FileDescriptor> FileDescriptor::open(const char* nativePath, int flags, mode_t mode)
{
    return openAt(AT_FDCWD, nativePath, flags, mode);
}

std::optional<FileDescriptor> FileDescriptor::openAt(int folder, const char* name, int flags, mode_t mode)
{
    const int fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    if (fd < 0)
        return std::nullopt;
    return FileDescriptor(fd);
}

FileDescriptor FileDescriptor::openRegularFile(const QString& path, int flags, qint64* size, Reading reading)
{
    // Without O_NONBLOCK a FIFO's open waits for a writer; O_NOCTTY: a terminal never becomes ours.
    std::optional<FileDescriptor> fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | flags);
    if (!fd) {
        // A socket can't be opened at all, nor a device without its driver.
        if (errno == ENXIO)
            throw FileError::notRegularFile(path);
        throw FileError(FileError::Operation::read, path, errno);
    }
    struct stat info {};
    if (::fstat(fd->get(), &info) != 0)
        throw FileError(FileError::Operation::read, path, errno);
    if (!S_ISREG(info.st_mode))
        throw FileError::notRegularFile(path);
    if (size)
        *size = info.st_size;
    if (reading == Reading::nonBlocking)
        return std::move(*fd);
    const int status = ::fcntl(fd->get(), F_GETFL);
    if (status < 0 || ::fcntl(fd->get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        throw FileError(FileError::Operation::read, path, errno);
    return std::move(*fd);
}

QByteArray FileDescriptor::ownPath() const
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(m_fd);
}

FileDescriptor::~FileDescriptor()
{
    // Callers read errno after an early return that ends this owner's life.
    const int saved = errno;
    close();
    errno = saved;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

qint64 FileDescriptor::systemWrite(int fd, const char* bytes, qint64 size)
{
    return ::write(fd, bytes, size_t(size));
}

int FileDescriptor::writeAllTo(int fd, const char* data, qint64 size, const WriteCall& write)
{
    for (qint64 done = 0; done < size;) {
        const qint64 put = write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        if (put == 0)
            return EIO;  // no progress: calling again would never end
        done += put;
    }
    return 0;
}

bool FileDescriptor::writeAll(const char* data, qint64 size) const
{
    const int code = writeAllTo(m_fd, data, size);
    if (code != 0)
        errno = code;
    return code == 0;
}

bool FileDescriptor::close()
{
    if (m_fd < 0)
        return true;
    // Linux frees the descriptor even when close reports an error: never close it twice.
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0;
}

} // namespace pm
