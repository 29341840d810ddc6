#include "Update/ArchiveExtraction.h"

#include "Foundation/Cancellation.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Update/UpdateError.h"

#include <QCoreApplication>
#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <exception>
#include <memory>
#include <sched.h>
#include <sys/stat.h>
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
// byte of it is written.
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

void copyData(archive* reader, archive* writer)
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
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN)
            failWith(writer);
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

// Writes the entries relative to the working folder.
void unpackHere(archive* reader)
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
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            failWith(writer.get());
        if (archive_entry_size(entry) > 0)
            copyData(reader, writer.get());
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            failWith(writer.get());
    }
    if (status != ARCHIVE_EOF)
        failWith(reader);
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        failWith(writer.get());
}

} // namespace

void ArchiveExtraction::unpack(const QString& archivePath, const QString& folder)
{
    const FileDescriptor file = FileDescriptor::openRegularFile(archivePath);
    const Reader reader = openReader(file.get());
    // libarchive refuses absolute names (ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS), so entries are
    // written relative to the folder, from a thread with a working folder of its own.
    std::exception_ptr failure;
    std::thread worker([&, token = Cancellation::current()] {
        const Cancellation::Scope scope(token);
        try {
            if (::unshare(CLONE_FS) != 0 || ::chdir(QFile::encodeName(folder).constData()) != 0)
                throw FileError(FileError::Operation::write, folder, errno);
            unpackHere(reader.get());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace pm
