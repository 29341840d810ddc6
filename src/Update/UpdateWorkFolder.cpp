#include "Update/UpdateWorkFolder.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

// A lock rather than the owner's process id and the folder's age: the system drops it the
// moment its holder dies, even by SIGKILL, while an id can be reused (or mean another process
// in another namespace) and an age says nothing of an update that is only slow.
std::optional<FileDescriptor> lockIn(int folder, const char* lockPath, int flags)
{
    std::optional<FileDescriptor> held = FileDescriptor::openAt(folder, lockPath, O_RDWR | O_NOFOLLOW | flags, 0600);
    if (held && ::flock(held->get(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    return held;
}

// Another user's folder, or one that others can write (and so put their files in), is not this
// user's to empty, whoever runs the sweep: root included.
bool isOwnAndPrivate(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool stillNames(const QString& path, const struct stat& opened)
{
    struct stat now {};
    return ::lstat(QFile::encodeName(path).constData(), &now) == 0 && now.st_dev == opened.st_dev
        && now.st_ino == opened.st_ino;
}

} // namespace

std::shared_ptr<const UpdateWorkFolder> UpdateWorkFolder::make(const QString& tree)
{
    // mkdtemp makes it 0700 and never takes anything already there.
    QByteArray path
        = QFile::encodeName(QFileInfo(tree).absolutePath() + QLatin1Char('/') + QLatin1String(kPrefix)) + "XXXXXX";
    if (!::mkdtemp(path.data()))
        throw FileError(FileError::Operation::write, QFile::decodeName(path), errno);
    const QString folder = QFile::decodeName(path);
    // A sweep may take the new folder before its lock is made: then the lock file is the
    // sweep's (O_EXCL fails), its lock is the sweep's, or the file is gone by the time it is held.
    const QByteArray lockPath = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kLockName));
    std::optional<FileDescriptor> held = lockIn(AT_FDCWD, lockPath.constData(), O_CREAT | O_EXCL);
    struct stat status {};
    if (!held || ::fstat(held->get(), &status) != 0 || status.st_nlink == 0)
        throw FileError(FileError::Operation::write, folder, held ? ENOENT : errno);
    return std::shared_ptr<const UpdateWorkFolder>(new UpdateWorkFolder(folder, std::move(*held)));
}

QStringList UpdateWorkFolder::sweep(const QString& tree)
{
    const QString parent = QFileInfo(tree).absolutePath();
    QStringList removed;
    const QStringList names = QDir(parent).entryList({QLatin1String(kPrefix) + QLatin1Char('*')},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot
                                                         | QDir::CaseSensitive);
    for (const QString& name : names) {
        const QString folder = parent + QLatin1Char('/') + name;
        // Read through one descriptor, so that what is checked is what gets locked.
        const std::optional<FileDescriptor> opened = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        struct stat status {};
        if (!opened || ::fstat(opened->get(), &status) != 0 || !isOwnAndPrivate(status))
            continue;
        // A folder killed before its lock was made gets one here, so that its maker, should it
        // still run, finds the folder taken.
        const std::optional<FileDescriptor> held = lockIn(opened->get(), kLockName, O_CREAT);
        // The tree's folder may be one others can write: the name must still be the folder checked.
        if (held && stillNames(folder, status) && Files::removeTree(folder))
            removed.append(folder);
    }
    return removed;
}

} // namespace pm
