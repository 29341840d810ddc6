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

namespace pm {

namespace {

// A lock rather than the owner's process id and the folder's age: the system drops it the
// moment its holder dies, even by SIGKILL, while an id can be reused (or mean another process
// in another namespace) and an age says nothing of an update that is only slow.
std::optional<FileDescriptor> lock(const QString& folder, int flags)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(UpdateWorkFolder::kLockName);
    std::optional<FileDescriptor> held = FileDescriptor::open(path, O_RDWR | O_NOFOLLOW | flags, 0600);
    if (held && ::flock(held->get(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    return held;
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
    std::optional<FileDescriptor> held = lock(folder, O_CREAT | O_EXCL);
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
        // A folder killed before its lock was made gets one here, so that its maker, should it
        // still run, finds the folder taken.
        const std::optional<FileDescriptor> held = lock(folder, O_CREAT);
        if (held && Files::removeTree(folder))
            removed.append(folder);
    }
    return removed;
}

} // namespace pm
