#pragma once
// The owner of one open file descriptor: closes it exactly once, when asked or when it goes.
// Paths reach the system encoded one way (QFile::encodeName). Owns the descriptor; one
// thread at a time.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace pm {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    // Closes the descriptor held so far.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // open(2) with O_CLOEXEC added; absent when it fails, errno telling why.
    static std::optional<FileDescriptor> open(const QString& path, int flags, mode_t mode = 0);
    // The same for a path in the file system's bytes.
    static std::optional<FileDescriptor> open(const char* nativePath, int flags, mode_t mode = 0);
    // openat(2) likewise: a name within the folder open as `folder` (AT_FDCWD: the current one).
    static std::optional<FileDescriptor> openAt(int folder, const char* name, int flags, mode_t mode = 0);

    // Opens a regular file to read without ever waiting on anything else at the path: the open
    // doesn't block (O_NONBLOCK) and the descriptor must be a regular file (fstat) before a
    // byte is read. Every reader of a file it was given goes through here, also before handing
    // the path to a library that opens it itself; only the search's reader of transcripts the
    // listing found to be regular files (SearchFile) asks it just of a link put in their place.
    // `flags` are added (O_NOFOLLOW); `size`, when given, gets the size the check found.
    // Throws FileError: notRegularFile for a FIFO, socket, device or folder, else read with the errno.
    // Reading::nonBlocking leaves O_NONBLOCK on, which reading a regular file ignores: clearing it
    // takes two more calls, a fifth of the time a reader of many small files spends on each.
    enum class Reading { blocking, nonBlocking };
    static FileDescriptor openRegularFile(const QString& path, int flags = 0, qint64* size = nullptr,
                                          Reading reading = Reading::blocking);

    int get() const { return m_fd; }
    // The path that names this very descriptor (/proc/self/fd/N), for a library that opens by
    // path: it then reads the file checked here, not whatever the path names by then.
    QByteArray ownPath() const;

    // The system call that puts bytes into a descriptor (write(2)); tests put a full disk in its place.
    using WriteCall = std::function<qint64(int fd, const char* bytes, qint64 size)>;
    static qint64 systemWrite(int fd, const char* bytes, qint64 size);

    // Writes all the bytes through interruptions and short writes, with the given call; 0, or
    // the errno of the call that failed. A short count is followed by another call, so that a
    // full disk answers with its own reason.
    static int writeAllTo(int fd, const char* data, qint64 size, const WriteCall& write = systemWrite);

    // The same on this descriptor; false with errno set.
    bool writeAll(const char* data, qint64 size) const;
    bool writeAll(const QByteArray& bytes) const { return writeAll(bytes.constData(), bytes.size()); }

    // Closes now: a delayed write error shows here. False with errno set.
    bool close();

private:
    int m_fd;
};

} // namespace pm
