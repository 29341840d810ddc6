#include "Platform/TrashFolder.h"

#include "Foundation/FilePaths.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/NoReplaceRename.h"
#include "Platform/Paths.h"
#include "Platform/TrashInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr int kLastNumber = 9999;
constexpr QLatin1StringView kInfoExtension(".trashinfo");

// The user's own Trash may be a link the user made; a drive's must be the user's own folder.
enum class Check { folder, ownFolder };

// 0, or the errno of why the folder, made when missing, can't hold trashed files.
int madeFolder(const QString& path, Check check)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat info {};
    if ((check == Check::folder ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if (check == Check::ownFolder && (info.st_uid != ::getuid() || ::access(name.constData(), W_OK | X_OK) != 0))
        return EACCES;
    return 0;
}

// The same for a Trash folder and its "files" and "info" folders; `failed` gets the one that failed.
int madeTrash(const QString& path, Check check, QString* failed = nullptr)
{
    for (const QString& folder : {path, path + QStringLiteral("/files"), path + QStringLiteral("/info")}) {
        if (const int code = madeFolder(folder, check)) {
            if (failed)
                *failed = folder;
            return code;
        }
    }
    return 0;
}

bool isStickyFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && (info.st_mode & S_ISVTX) != 0;
}

// The name of the `number`th try: "Name.m4a", "Name 2.m4a", …; the name is cut short before
// its extension where the info file's name would be longer than the file system allows.
QString trashedName(const QString& name, int number)
{
    QString stem = FilePaths::nameWithoutExtension(name);
    const QString suffix = (number > 1 ? QLatin1Char(' ') + QString::number(number) : QString())
        + name.mid(stem.size());
    while (!stem.isEmpty() && QFile::encodeName(stem + suffix).size() + kInfoExtension.size() > NAME_MAX) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + suffix;
}

} // namespace

TrashFolder TrashFolder::home()
{
    Files::makeFolder(Paths::dataHome());
    const QString path = Paths::dataHome() + QStringLiteral("/Trash");
    QString failed;
    if (const int code = madeTrash(path, Check::folder, &failed))
        throw FileError(FileError::Operation::write, failed, code);
    return TrashFolder(path, {});
}

TrashFolder TrashFolder::onDrive(const QString& topFolder)
{
    const QString user = QString::number(::getuid());
    const QString shared = QDir(topFolder).filePath(QStringLiteral(".Trash"));
    if (isStickyFolder(shared) && madeTrash(shared + QLatin1Char('/') + user, Check::ownFolder) == 0)
        return TrashFolder(shared + QLatin1Char('/') + user, topFolder);
    const QString own = QDir(topFolder).filePath(QStringLiteral(".Trash-") + user);
    QString failed;
    if (const int code = madeTrash(own, Check::ownFolder, &failed))
        throw FileError(FileError::Operation::write, failed, code);
    return TrashFolder(own, topFolder);
}

QString TrashFolder::put(const QString& file, const QDateTime& deletion) const
{
    const QByteArray info = TrashInfo::text(originalPath(file), deletion);
    const QString name = QFileInfo(file).fileName();
    for (int number = 1; number <= kLastNumber; ++number) {
        const QString trashed = trashedName(name, number);
        const QString infoPath = m_path + QStringLiteral("/info/") + trashed + kInfoExtension;
        std::optional<FileDescriptor> infoFile = FileDescriptor::open(infoPath, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (!infoFile && errno == EEXIST)
            continue;
        if (!infoFile)
            throw FileError(FileError::Operation::trash, file, errno);
        const QByteArray infoName = QFile::encodeName(infoPath);
        auto removeInfo = qScopeGuard([&infoName] { ::unlink(infoName.constData()); });
        if (!infoFile->writeAll(info) || !infoFile->close())
            throw FileError(FileError::Operation::trash, file, errno);
        const QString target = m_path + QStringLiteral("/files/") + trashed;
        const int code = NoReplaceRename::rename(file, target);
        if (code == 0) {
            removeInfo.dismiss();
            return target;
        }
        // A file left in "files" without its info file keeps its name.
        if (code != EEXIST)
            throw FileError(FileError::Operation::trash, file, code);
    }
    throw FileError(FileError::Operation::trash, file, EEXIST);
}

QByteArray TrashFolder::originalPath(const QString& file) const
{
    // Relative to the top folder, so that the drive's Trash holds wherever the drive is mounted.
    const QString top = m_topFolder.endsWith(QLatin1Char('/')) ? m_topFolder : m_topFolder + QLatin1Char('/');
    if (m_topFolder.isEmpty() || !file.startsWith(top))
        return QFile::encodeName(file);
    return QFile::encodeName(file.mid(top.size()));
}

} // namespace pm
