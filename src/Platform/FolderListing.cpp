/*
 * Lists one folder without descending into it: checks that the path leads to a folder, opens it,
 * and runs statx on each name relative to the open folder. Entries that can't be read or whose
 * names can't be decoded are dropped one by one, while an error of the folder itself replaces the
 * whole listing with a failure that has no entries.
 */
#include "Platform/FolderListing.h"

#include "Platform/DirectoryHandle.h"
#include "Platform/FileDates.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace pm {

namespace {

FolderListing failure(FolderListing::Outcome outcome, int code = 0)
{
    FolderListing listing;
    listing.outcome = outcome;
    if (outcome == FolderListing::Outcome::unreadable)
        listing.message = QString::fromLocal8Bit(std::strerror(code));
    return listing;
}

FolderListing::Type typeOf(quint16 mode)
{
    if (S_ISREG(mode))
        return FolderListing::Type::regular;
    if (S_ISDIR(mode))
        return FolderListing::Type::directory;
    if (S_ISLNK(mode))
        return FolderListing::Type::symbolicLink;
    return FolderListing::Type::other;
}

// A name that isn't valid UTF-8 can't be given back to the file system as text: skipped.
std::optional<QString> decodedName(const char* name)
{
    // The replacement character alone proves nothing, as a name may really contain it; the bytes
    // must also differ after the round trip. A byte 0xFF decodes to U+FFFD, which encodes as EF BF
    // BD, so that name is skipped.
    const QString text = QString::fromUtf8(name);
    if (text.contains(QChar::ReplacementCharacter) && text.toUtf8() != QByteArray(name))
        return std::nullopt;
    return text;
}

std::optional<FolderListing::Entry> readEntry(int folder, const char* name)
{
    struct statx info {};
    constexpr unsigned kWanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO;
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &info) != 0)
        return std::nullopt;
    const auto decoded = decodedName(name);
    if (!decoded)
        return std::nullopt;
    FolderListing::Entry entry;
    entry.name = *decoded;
    entry.type = typeOf(info.stx_mode);
    // A file system may leave fields out; a size, date or inode that stx_mask doesn't confirm
    // stays absent instead of reading as zero.
    if (info.stx_mask & STATX_SIZE)
        entry.size = qint64(info.stx_size);
    std::optional<QDateTime> birth;
    if (info.stx_mask & STATX_BTIME)
        birth = FileDates::fromTimestamp(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    if (info.stx_mask & STATX_MTIME)
        entry.modified = FileDates::fromTimestamp(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    entry.created = FileDates::creation(birth, entry.modified);
    if (info.stx_mask & STATX_INO)
        entry.file = FolderListing::FileKey{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
    return entry;
}

} // namespace

FolderListing FolderListing::list(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat folderInfo {};
    if (path.isEmpty() || ::stat(native.constData(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return failure(Outcome::missing);

    DirectoryHandle dir(::opendir(native.constData()));
    if (!dir) {
        const int code = errno;
        if (code == EACCES)
            return failure(Outcome::accessDenied);
        return failure(code == ENOENT || code == ENOTDIR ? Outcome::missing : Outcome::unreadable, code);
    }
    // Belongs to the directory stream, so it must not be closed here.
    const int folder = ::dirfd(dir.get());
    FolderListing listing;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared before each call because a statx that failed in readEntry may have left its
        // own code there.
        errno = 0;
        const dirent* item = ::readdir(dir.get());
        if (!item)
            break;
        // Drops the folder's own . and .. entries too.
        if (item->d_name[0] == '.')
            continue;
        if (auto entry = readEntry(folder, item->d_name))
            listing.entries.push_back(std::move(*entry));
    }
    if (errno != 0) {
        const int code = errno;
        return failure(code == EACCES ? Outcome::accessDenied : Outcome::unreadable, code);
    }
    return listing;
}

} // namespace pm
