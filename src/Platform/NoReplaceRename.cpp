#include "Platform/NoReplaceRename.h"

#include "Foundation/UUIDText.h"
#include "Platform/FileDescriptor.h"
#include "Platform/NameSpellings.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::NoReplaceRename {

namespace {

constexpr char kSpellingPrefix[] = ".respelling-";   // + a UUID: the middle step of a change of case

bool sameNode(const struct stat& one, const struct stat& two)
{
    return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// The target is taken by an empty file or folder made exclusively (O_EXCL, mkdir): from then on
// nobody creates that name, as if the file were there already. Right before the rename the name
// must still hold that very placeholder, empty: a file another program put there instead, or
// wrote into it, stays, and the move fails with EEXIST.
int renameOverPlaceholder(const QByteArray& from, const QByteArray& to, bool folder)
{
    std::optional<FileDescriptor> held;
    if (folder) {
        if (::mkdir(to.constData(), 0700) != 0)
            return errno;
    } else {
        held = FileDescriptor::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0);
        if (!held)
            return errno;
    }
    struct stat placeholder {};
    const bool known = held ? ::fstat(held->get(), &placeholder) == 0 : ::lstat(to.constData(), &placeholder) == 0;
    const auto stillOurs = [&] {
        struct stat now {};
        return known && ::lstat(to.constData(), &now) == 0 && sameNode(now, placeholder)
            && (folder ? S_ISDIR(now.st_mode) : S_ISREG(now.st_mode) && now.st_size == 0);
    };
    int code = EEXIST;
    if (stillOurs())
        code = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    // A folder over a placeholder someone filled meanwhile: the rename refuses it.
    if (code == ENOTEMPTY)
        code = EEXIST;
    if (code != 0 && stillOurs())
        folder ? ::rmdir(to.constData()) : ::unlink(to.constData());
    return code;
}

// A hard link never replaces a name; the old name goes once the new one holds the file.
int renameWithoutTheFlag(const QByteArray& from, const QByteArray& to)
{
    struct stat source {};
    if (::lstat(from.constData(), &source) != 0)
        return errno;
    const bool folder = S_ISDIR(source.st_mode);
    if (!folder) {
        if (::link(from.constData(), to.constData()) == 0) {
            if (::unlink(from.constData()) == 0)
                return 0;
            const int code = errno;
            ::unlink(to.constData());
            return code;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
            return errno;
    }
    return renameOverPlaceholder(from, to, folder);
}

int renameOnce(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int code = errno;
    return isRefusedFlag(code) ? renameWithoutTheFlag(from, to) : code;
}

// "Budget.m4a" to "budget.m4a" where the two are one entry: through a free hidden name, and
// back to the old name when the second step fails.
int respell(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    QByteArray middle;
    int code = EEXIST;
    while (code == EEXIST) {
        middle = QFile::encodeName(QFileInfo(from).absolutePath() + QLatin1Char('/') + QLatin1String(kSpellingPrefix)
                                   + UUIDText::text(QUuid::createUuid()));
        code = renameOnce(source, middle);
    }
    if (code != 0)
        return code;
    code = renameOnce(middle, target);
    if (code != 0)
        renameOnce(middle, source);
    return code;
}

bool isThere(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

bool folderExists(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool isRefusedFlag(int code)
{
    return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP;
}

int rename(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    int code = renameOnce(source, QFile::encodeName(to));
    if (code == EEXIST && NameSpellings::isOtherSpelling(from, to))
        code = respell(from, to);
    // exFAT and FAT answer a name they can't hold as if its folder were missing.
    if (code == ENOENT && isThere(source) && folderExists(to))
        code = EILSEQ;
    return code;
}

} // namespace pm::NoReplaceRename
