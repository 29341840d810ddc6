#include "Update/ArchiveExtraction.h"

#include "Foundation/ByteCountFormatter.h"
#include "Foundation/Cancellation.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Update/UpdateError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <archive.h>
#include <archive_entry.h>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <limits>
#include <memory>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace pm {

namespace {

constexpr size_t kReadBlock = 1024 * 1024;
constexpr int kWriteOptions = ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                            | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS | ARCHIVE_EXTRACT_PERM;

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
struct WriterDeleter {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;
using Writer = std::unique_ptr<archive, WriterDeleter>;

[[noreturn]] void fail(const QString& message)
{
    throw UpdateError::tool(QString::fromLatin1(ArchiveExtraction::kToolName), message);
}

[[noreturn]] void failWith(archive* handle)
{
    const char* message = archive_error_string(handle);
    fail(message ? QString::fromUtf8(message)
                 : QCoreApplication::translate("ArchiveExtraction", "the archive can't be read"));
}

bool climbsOrIsAbsolute(const QByteArray& name)
{
    if (name.startsWith('/'))
        return true;
    for (const QByteArray& part : name.split('/')) {
        if (part == "..")
            return true;
    }
    return false;
}

// Regular files and folders only, inside the folder; anything else is refused before a
// byte of it is written. libarchive gives a tar hard link no file type of its own; it is
// refused as a link too, whatever type a reader gives it.
void admit(archive_entry* entry)
{
    const char* path = archive_entry_pathname(entry);
    const QByteArray name = path ? QByteArray(path) : QByteArray();
    const mode_t type = archive_entry_filetype(entry);
    const bool plain = (type == AE_IFREG || type == AE_IFDIR) && !archive_entry_hardlink(entry)
                    && !archive_entry_symlink(entry);
    if (name.isEmpty() || climbsOrIsAbsolute(name) || !plain)
        fail(QString::fromUtf8(name));
}

// Modes the user's own: nothing set-id or writable by others; the execute bits decide.
void tidyMode(archive_entry* entry)
{
    const bool executable = archive_entry_filetype(entry) == AE_IFDIR || (archive_entry_perm(entry) & 0111) != 0;
    archive_entry_set_perm(entry, executable ? 0755 : 0644);
}

// What the entries' headers say they hold.
struct Declared {
    qint64 bytes = 0;
    qint64 entries = 0;
    qint64 blocks = 0;  // of the disk's block size, each entry rounded up, plus one for its own record
    qint64 blockSize = 1;

    // What the blocks take on the disk: many small entries need far more than their bytes.
    qint64 room() const
    {
        return blocks > std::numeric_limits<qint64>::max() / blockSize ? std::numeric_limits<qint64>::max()
                                                                        : blocks * blockSize;
    }
};

// The folder where the disk holding the path is mounted: the highest folder above it on the
// same device.
QString mountPoint(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    struct stat own {};
    if (::stat(QFile::encodeName(current).constData(), &own) != 0)
        return current;
    while (current != QLatin1String("/")) {
        const QString parent = QFileInfo(current).path();
        struct stat above {};
        if (::stat(QFile::encodeName(parent).constData(), &above) != 0 || above.st_dev != own.st_dev)
            break;
        current = parent;
    }
    return current;
}

[[noreturn]] void failForRoom(const QString& folder, const Declared& declared)
{
    throw UpdateError::diskFull(mountPoint(folder), ByteCountFormatter::fileString(declared.room()));
}

// Where the disk has the bytes but not the file entries, freeing space wouldn't help: the
// count is what the user must make room for.
void checkRoom(const QString& folder, const Declared& declared, const ArchiveExtraction::Room& room)
{
    if (declared.blocks > room.freeBlocks)
        failForRoom(folder, declared);
    if (room.freeEntries && declared.entries > *room.freeEntries)
        throw UpdateError::noRoomForFiles(mountPoint(folder), QLocale().toString(declared.entries));
}

// Reads every header, the data skipped: each entry admitted, their sizes added up, stopping
// as soon as they pass the limit (a small archive of zeros can claim gigabytes).
Declared survey(archive* reader, const ArchiveExtraction::Limits& limits, qint64 blockSize)
{
    Declared declared;
    declared.blockSize = blockSize;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        Cancellation::check();
        admit(entry);
        if (declared.entries >= limits.entries)
            throw UpdateError::tooManyFiles(QLocale().toString(limits.entries));
        const qint64 size = std::max<qint64>(0, archive_entry_size(entry));
        if (size > limits.bytes - declared.bytes) {
            const qint64 atLeast = size > std::numeric_limits<qint64>::max() - declared.bytes
                                     ? std::numeric_limits<qint64>::max()
                                     : declared.bytes + size;
            throw UpdateError::tooLarge(ByteCountFormatter::fileString(atLeast),
                                        ByteCountFormatter::fileString(limits.bytes));
        }
        declared.bytes += size;
        ++declared.entries;
        declared.blocks += (size + blockSize - 1) / blockSize + 1;
    }
    if (status != ARCHIVE_EOF)
        failWith(reader);
    return declared;
}

// A write that didn't fully succeed fails the unpacking: libarchive reports a failed write
// (a full disk) as a mere warning and would go on to leave a file of the declared size with
// zeros where its data belongs.
void checkWrite(int status, archive* writer, const QString& folder, const Declared& declared)
{
    if (status == ARCHIVE_OK)
        return;
    const int code = archive_errno(writer);
    if (code == ENOSPC || code == EDQUOT || code == EFBIG)
        failForRoom(folder, declared);
    failWith(writer);
}

void copyData(archive* reader, archive* writer, const QString& folder, const Declared& declared)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    while (true) {
        const int read = archive_read_data_block(reader, &block, &size, &offset);
        if (read == ARCHIVE_EOF)
            return;
        if (read != ARCHIVE_OK && read != ARCHIVE_WARN)
            failWith(reader);
        checkWrite(int(archive_write_data_block(writer, block, size, offset)), writer, folder, declared);
    }
}

Reader openReader(int fd)
{
    Reader reader(archive_read_new());
    if (!reader)
        fail(QCoreApplication::translate("ArchiveExtraction", "the archive can't be read"));
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_fd(reader.get(), fd, kReadBlock) != ARCHIVE_OK)
        failWith(reader.get());
    return reader;
}

// Writes the entries relative to the working folder, which is `folder`.
void unpackHere(archive* reader, const QString& folder, const Declared& declared)
{
    const Writer writer(archive_write_disk_new());
    if (!writer)
        fail(QCoreApplication::translate("ArchiveExtraction", "the archive can't be read"));
    archive_write_disk_set_options(writer.get(), kWriteOptions);
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        Cancellation::check();
        admit(entry);
        tidyMode(entry);
        checkWrite(archive_write_header(writer.get(), entry), writer.get(), folder, declared);
        if (archive_entry_size(entry) > 0)
            copyData(reader, writer.get(), folder, declared);
        checkWrite(archive_write_finish_entry(writer.get()), writer.get(), folder, declared);
    }
    if (status != ARCHIVE_EOF)
        failWith(reader);
    checkWrite(archive_write_close(writer.get()), writer.get(), folder, declared);
}

} // namespace

ArchiveExtraction::Room ArchiveExtraction::roomIn(const QString& folder)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        throw FileError(FileError::Operation::write, folder, errno);
    const qint64 blockSize = disk.f_frsize ? qint64(disk.f_frsize) : qint64(disk.f_bsize);
    // A disk without a count of file entries (btrfs, FAT) makes them as it needs them.
    const std::optional<qint64> freeEntries = disk.f_files ? std::optional<qint64>(disk.f_favail) : std::nullopt;
    return {std::max<qint64>(blockSize, 1), qint64(disk.f_bavail), freeEntries};
}

void ArchiveExtraction::unpack(const QString& archive, const QString& folder, const Limits& limits)
{
    unpack(archive, folder, limits, roomIn(folder));
}

void ArchiveExtraction::unpack(const QString& archivePath, const QString& folder, const Limits& limits,
                               const Room& room)
{
    const FileDescriptor file = FileDescriptor::openRegularFile(archivePath);
    const Declared declared = survey(openReader(file.get()).get(), limits, room.blockSize);
    checkRoom(folder, declared, room);
    if (::lseek(file.get(), 0, SEEK_SET) != 0)
        throw FileError(FileError::Operation::read, archivePath, errno);
    const Reader reader = openReader(file.get());
    // libarchive refuses absolute names (ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS), so entries are
    // written relative to the folder, from a thread with a working folder of its own.
    std::exception_ptr failure;
    std::thread worker([&, token = Cancellation::current()] {
        const Cancellation::Scope scope(token);
        try {
            if (::unshare(CLONE_FS) != 0 || ::chdir(QFile::encodeName(folder).constData()) != 0)
                throw FileError(FileError::Operation::write, folder, errno);
            unpackHere(reader.get(), folder, declared);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace pm
