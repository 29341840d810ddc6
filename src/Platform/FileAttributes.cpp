#include "Platform/FileAttributes.h"

#include "Platform/Xattr.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

int giveOwner(int fd, uid_t owner, gid_t group)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return errno;
    if (now.st_uid == owner && now.st_gid == group)
        return 0;
    if (::fchown(fd, owner, group) == 0)
        return 0;
    if (errno != EPERM)
        return errno;
    // Only the superuser gives a file away; a user may still keep a group of their own.
    if (now.st_gid == group || ::fchown(fd, uid_t(-1), group) == 0 || errno == EPERM)
        return 0;
    return errno;
}

} // namespace

std::optional<FileAttributes> FileAttributes::of(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    FileAttributes attributes;
    attributes.m_mode = info.st_mode;
    attributes.m_owner = info.st_uid;
    attributes.m_group = info.st_gid;
    attributes.m_accessed = info.st_atim;
    attributes.m_modified = info.st_mtim;
    attributes.m_extended = Xattr::all(path);
    return attributes;
}

bool FileAttributes::isRegularFile() const
{
    return S_ISREG(m_mode);
}

int FileAttributes::giveTo(int fd, Times times) const
{
    int first = 0;
    const auto note = [&first](int code) {
        if (first == 0)
            first = code;
    };
    // Changing the owner clears the set-user-ID and set-group-ID bits: the mode comes after.
    note(giveOwner(fd, m_owner, m_group));
    if (::fchmod(fd, m_mode & 07777) != 0)
        note(errno);
    for (auto it = m_extended.cbegin(); it != m_extended.cend(); ++it) {
        if (const int code = Xattr::set(fd, it.key(), it.value()); code != ENOTSUP)
            note(code);
    }
    const timespec kept[2] = {m_accessed, m_modified};
    if (times == Times::keep && ::futimens(fd, kept) != 0)
        note(errno);
    return first;
}

} // namespace pm
