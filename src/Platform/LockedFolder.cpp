#include "Platform/LockedFolder.h"

#include "Platform/FileDescriptor.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

} // namespace

LockedFolder::LockedFolder(QString path) : m_path(std::move(path)), m_asRoot(::geteuid() == 0)
{
    if (m_asRoot) {
        m_locked = setImmutable(true);
        return;
    }
    struct stat status {};
    const QByteArray name = QFile::encodeName(m_path);
    if (::stat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    m_mode = status.st_mode & 07777;
    m_locked = ::chmod(name.constData(), m_mode & ~kWriteBits) == 0;
}

LockedFolder::~LockedFolder()
{
    if (!m_locked)
        return;
    if (m_asRoot)
        setImmutable(false);
    else
        ::chmod(QFile::encodeName(m_path).constData(), m_mode);
}

bool LockedFolder::setImmutable(bool on) const
{
    const std::optional<FileDescriptor> folder = FileDescriptor::open(m_path, O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (!folder || ::ioctl(folder->get(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    return ::ioctl(folder->get(), FS_IOC_SETFLAGS, &flags) == 0;
}

} // namespace pm
