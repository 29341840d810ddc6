#pragma once
// The owner of one open file descriptor: closes it exactly once, when asked or when it goes.
// Paths reach the system encoded one way (QFile::encodeName). Owns the descriptor; one
// thread at a time.

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace pm {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // open(2) with O_CLOEXEC added; absent when it fails, errno telling why.
    static std::optional<FileDescriptor> open(const QString& path, int flags, mode_t mode = 0);

    int get() const { return m_fd; }

    // Writes all the bytes, through interruptions and short writes; false with errno set.
    bool writeAll(const char* data, qint64 size) const;
    bool writeAll(const QByteArray& bytes) const { return writeAll(bytes.constData(), bytes.size()); }

    // Closes now: a delayed write error shows here. False with errno set.
    bool close();

private:
    int m_fd;
};

} // namespace pm
