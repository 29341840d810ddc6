#include "Platform/Trash.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace pm::Trash {

namespace {

// A Trash is "$XDG_DATA_HOME/Trash", "$topdir/.Trash-$uid" or "$topdir/.Trash/$uid".
bool isTrashFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString name = info.fileName();
    const QString uid = QString::number(::getuid());
    if (name == QLatin1String("Trash") || name == QLatin1String(".Trash-") + uid)
        return true;
    return name == uid && QFileInfo(info.path()).fileName() == QLatin1String(".Trash");
}

} // namespace

QString moveToTrash(const QString& path)
{
    QFile file(path);
    if (!file.moveToTrash())
        throw FileError(FileError::Operation::trash, path, 0, file.errorString());
    // After the move the file object names the file's place in the Trash.
    const QString pathInTrash = file.fileName() == path ? QString() : file.fileName();
    // Trashed without telling where: it can't be put back, so it counts as not found.
    if (pathInTrash.isEmpty())
        throw FileError(FileError::Operation::trash, path, ENOENT);
    return QDir::cleanPath(pathInTrash);
}

QString infoFile(const QString& pathInTrash)
{
    const QFileInfo trashed(QDir::cleanPath(pathInTrash));
    const QString filesFolder = trashed.path();
    if (QFileInfo(filesFolder).fileName() != QLatin1String("files"))
        return {};
    const QString trash = QFileInfo(filesFolder).path();
    if (!isTrashFolder(trash))
        return {};
    return trash + QLatin1String("/info/") + trashed.fileName() + QLatin1String(".trashinfo");
}

bool forget(const QString& pathInTrash)
{
    const QString info = infoFile(pathInTrash);
    return !info.isEmpty() && QFile::remove(info);
}

void putBack(const QString& pathInTrash, const QString& destination)
{
    Files::move(pathInTrash, destination);
    forget(pathInTrash);
}

} // namespace pm::Trash
