/*
 * Reads whole files and writes them so that a reader finds either the old content or the complete
 * new one. Both writers fill a temporary file in the destination's folder, flush it to disk and
 * rename it into place; they differ in whether an existing file may be replaced. A guard object
 * removes the temporary when a step throws. Temporaries left by a process that died midway are
 * recognised by their name pattern and can be swept later. Reads share one byte loop, with strict
 * UTF-8 decoding on top.
 */
#include "Platform/TextFiles.h"

#include "Platform/DirectoryHandle.h"
#include "Platform/FileAttributes.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Platform/NoReplaceRename.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::TextFiles {

namespace {

// The temporary file starts hidden so that listings of the folder pass it by.
constexpr char kTemporaryPrefix[] = ".writing-";
// The slash joins the pattern to a folder, and mkostemp overwrites the X's in place. The rest must
// equal kTemporaryPrefix, and the number of X's kTemporaryUniqueLength, or leftovers won't be
// recognised.
constexpr char kTemporaryPattern[] = "/.writing-XXXXXX";
constexpr qsizetype kTemporaryUniqueLength = 6;
// What a read asks for at least once the size the file reported is filled.
constexpr qsizetype kFirstReadSize = 16384;

// A temporary file that is unlinked unless it was renamed into place.
class TemporaryName {
public:
    explicit TemporaryName(QByteArray path) : m_path(std::move(path)) {}
    ~TemporaryName()
    {
        if (!m_kept)
            ::unlink(m_path.constData());
    }
    const char* get() const { return m_path.constData(); }
    // Call this only once the rename has succeeded; until then the destructor must remove the
    // file.
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    bool m_kept = false;
};

// The mask is read once and kept, so a later umask change isn't noticed. "Umask: 0022" is parsed
// as octal and turns 0666 into 0644; when the line can't be read, 022 is assumed.
mode_t processUmask()
{
    // umask() can only be read by setting it, which races with other threads: ask /proc.
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                    if (ok)
                        return static_cast<mode_t>(value & 0777);
                }
            }
        }
        return static_cast<mode_t>(022);
    }();
    return mask;
}

// Renaming onto a symbolic link would replace the link itself, so the write goes to the file it
// points to. A dangling link has no canonical path and is returned as it is, so it gets replaced.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

QByteArray readBytesOrThrow(const QString& path)
{
    qint64 size = 0;
    const FileDescriptor fd = FileDescriptor::openRegularFile(path, 0, &size);
    // Read straight into one buffer of the size the file has, plus a byte to see its end in
    // one call; a file that grows meanwhile, or reports no size (/proc), is read to its end.
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // The buffer must have room before each read, since a request for zero bytes returns 0 and
        // would look like the end of the file. With a reported size of 0, it grows from 1 byte to
        // 16384, then 32768.
        if (filled == bytes.size())
            bytes.resize(std::max<qsizetype>(2 * bytes.size(), kFirstReadSize));
        const ssize_t count = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count == 0)
            break;
        if (count < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR)
                continue;
            throw FileError(FileError::Operation::read, path, errno);
        }
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<QString> decodedUTF8(const QByteArray& bytes)
{
    // Stateless: a sequence cut off at the end is an error, not state kept for more bytes.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    // The conversion happens on assignment to the QString, so hasError() can be asked only
    // afterwards. A leading byte order mark stays in the text as U+FEFF.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path)
{
    try {
        return readBytesOrThrow(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<QString> readUTF8(const QString& path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return decodedUTF8(*bytes);
}

QString readUTF8OrThrow(const QString& path)
{
    std::optional<QString> text = decodedUTF8(readBytesOrThrow(path));
    if (!text) {
        throw FileError(FileError::Operation::read, path, 0,
                        QCoreApplication::translate("TextFiles", "Its text isn't valid UTF-8"));
    }
    return *std::move(text);
}

void writeAtomically(const QString& path, const QString& text)
{
    writeBytesAtomically(path, text.toUtf8());
}

// Errors name the path the caller gave, even when a link led the write elsewhere. The containing
// folder must exist, as nothing here creates it.
void writeBytesAtomically(const QString& path, const QByteArray& bytes)
{
    const QString target = resolvedTarget(path);
    std::optional<FileAttributes> existing = FileAttributes::of(target);
    // Only a regular file's attributes are carried over to the new one.
    if (existing && !existing->isRegularFile())
        existing.reset();

    // The temporary sits in the resolved target's folder because rename can't cross file systems.
    QByteArray temporaryPath = QFile::encodeName(QFileInfo(target).absolutePath()) + kTemporaryPattern;
    // mkostemp creates the file readable and writable by its owner only, which is why the mode is
    // set before the rename.
    const int created = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (created < 0)
        throw FileError(FileError::Operation::write, path, errno);
    FileDescriptor fd(created);
    TemporaryName temporary(temporaryPath);

    if (!fd.writeAll(bytes))
        throw FileError(FileError::Operation::write, path, errno);
    // What the replaced file had, given to the new one; failing to give it is not the write's failure.
    if (existing)
        (void)existing->giveTo(fd.get(), FileAttributes::Times::renew);
    else
        ::fchmod(fd.get(), 0666 & ~processUmask());
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file. Closing is checked too, since a write error can surface that late.
    if (::fsync(fd.get()) != 0 || !fd.close())
        throw FileError(FileError::Operation::write, path, errno);
    if (::rename(temporary.get(), QFile::encodeName(target).constData()) != 0)
        throw FileError(FileError::Operation::write, path, errno);
    temporary.keep();
}

// Unlike writeBytesAtomically, this doesn't resolve links and has no old attributes to copy: the
// mode comes from the umask alone. The content is complete before the name appears, and if the
// rename reports a code, the temporary is removed.
void writeNew(const QString& path, const QString& text)
{
    QByteArray temporaryPath = QFile::encodeName(QFileInfo(path).absolutePath()) + kTemporaryPattern;
    const int created = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (created < 0)
        throw FileError(FileError::Operation::write, path, errno);
    FileDescriptor fd(created);
    TemporaryName temporary(temporaryPath);

    ::fchmod(fd.get(), 0666 & ~processUmask());
    if (!fd.writeAll(text.toUtf8()) || ::fsync(fd.get()) != 0 || !fd.close())
        throw FileError(FileError::Operation::write, path, errno);
    if (const int code = NoReplaceRename::rename(QFile::decodeName(temporary.get()), path))
        throw FileError(FileError::Operation::write, path, code);
    temporary.keep();
}

// A match has 9 prefix characters plus 6 more: ".writing-a1B2c3" passes, while ".writing-notes" is
// one short.
bool isTemporaryName(const QString& fileName)
{
    const QLatin1String prefix(kTemporaryPrefix);
    if (fileName.size() != prefix.size() + kTemporaryUniqueLength || !fileName.startsWith(prefix))
        return false;
    // mkstemp's letters: ASCII letters and digits.
    return std::all_of(fileName.begin() + prefix.size(), fileName.end(), [](QChar c) {
        // isLetterOrNumber() also accepts letters such as "é", so the range is limited to ASCII
        // first.
        return c.unicode() < 128 && c.isLetterOrNumber();
    });
}

// A folder that can't be opened gives an empty list. The caller's time should lie before any write
// still under way, as a matching older file is deleted whoever is using it.
QStringList removeLeftTemporaries(const QString& folder, const QDateTime& writtenBefore)
{
    QStringList removed;
    const DirectoryHandle directory(::opendir(QFile::encodeName(folder).constData()));
    if (!directory)
        return removed;
    // This descriptor belongs to the directory handle and must not be closed separately. Working
    // relative to it keeps the checks and removals in the opened folder even if its path changes.
    const int folderFD = ::dirfd(directory.get());
    const qint64 cutoff = writtenBefore.toSecsSinceEpoch();
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(directory.get())) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isTemporaryName(name))
            continue;
        struct stat status {};
        // A symbolic link is judged as itself and so skipped. Times compare in whole seconds, with
        // ties kept: a file from 10.1 s survives a cutoff of 10.9 s, because both count as 10.
        if (::fstatat(folderFD, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != user || status.st_mtim.tv_sec >= cutoff)
            continue;
        // A file that can't be removed is left out of the result and doesn't stop the sweep.
        if (::unlinkat(folderFD, entry->d_name, 0) == 0)
            removed.append(name);
    }
    return removed;
}

} // namespace pm::TextFiles
