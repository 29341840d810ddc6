#pragma once
// Makes a file immutable (the file system's "i" attribute) for the life of the object, so
// that no write, rename over it or removal succeeds, even as root. Needs the privilege to set
// the attribute; isSet() says whether it took. Main thread.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pm::test {

class ImmutableFile {
public:
    explicit ImmutableFile(QString path) : m_path(std::move(path)) { m_set = change(true); }
    ~ImmutableFile()
    {
        if (m_set)
            change(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool isSet() const { return m_set; }
    // Writable again before the object goes.
    void release()
    {
        if (m_set)
            m_set = !change(false);
    }

private:
    bool change(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_set = false;
};

} // namespace pm::test
