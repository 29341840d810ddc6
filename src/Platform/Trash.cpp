#include "Platform/Trash.h"

#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/TrashDrive.h"
#include "Platform/TrashFolder.h"

#include <QDateTime>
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

// The Trash for a file in `folder` on the drive given; absent where the drive has none. Throws
// FileError (Operation::write) when the Trash that belongs there can't be made.
std::optional<TrashFolder> trashFor(const QString& file, const QString& folder, dev_t drive)
{
    TrashFolder home = TrashFolder::home();
    if (TrashDrive::device(home.path()) == drive)
        return home;
    if (!TrashDrive::keepsTrash(file))
        return std::nullopt;
    return TrashFolder::onDrive(TrashDrive::topFolder(folder, drive));
}

} // namespace

QString moveToTrash(const QString& path)
{
    // The file's folder with its links resolved: the drive and its top folder are the folder's.
    const QFileInfo given(path);
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    const QString file = QDir(folder).filePath(given.fileName());
    if (folder.isEmpty() || !Files::exists(file))
        throw FileError(FileError::Operation::trash, path, ENOENT);
    const std::optional<dev_t> drive = TrashDrive::device(folder);
    if (!drive)
        throw FileError(FileError::Operation::trash, path, errno);
    std::optional<TrashFolder> trash;
    try {
        trash = trashFor(file, folder, *drive);
    } catch (const FileError& error) {
        throw FileError(FileError::Operation::trash, path, error.code());
    }
    // Never deleted in place of a Trash.
    if (!trash)
        throw FileError::noTrash(path);
    return trash->put(file, QDateTime::currentDateTime());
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
