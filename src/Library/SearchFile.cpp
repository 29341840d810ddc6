#include "Library/SearchFile.h"

#include "Platform/FileError.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr qsizetype kFirstReadSize = 16384;
constexpr qsizetype kKeptBufferSize = qsizetype(1) << 20;

// A thread's buffer, and which read filled it: a number no other read of the process has.
struct Buffer {
    QByteArray bytes;
    quint64 read = 0;
};

std::atomic<quint64> g_reads{0};

// The folder a thread opened files in last, open for the files after them.
struct Folder {
    QString path;
    std::optional<FileDescriptor> fd;
};

Folder& folder()
{
    thread_local Folder kept;
    return kept;
}

// The descriptor to open names in `path` from; -1 when the folder can't be opened.
int openedFolder(QStringView path)
{
    if (path.isEmpty())
        return AT_FDCWD;
    Folder& kept = folder();
    if (!kept.fd || kept.path != path) {
        kept.path = path.toString();
        // Like a path from the root: links to the folder or above it are followed.
        kept.fd = FileDescriptor::open(QFile::encodeName(kept.path).constData(), O_PATH | O_DIRECTORY);
        if (!kept.fd)
            return -1;
    }
    return kept.fd->get();
}

Buffer& buffer()
{
    thread_local Buffer kept;
    return kept;
}

// pread(2), again when a signal interrupts it.
ssize_t readAt(int fd, char* into, qsizetype size, qint64 offset)
{
    ssize_t count = 0;
    do
        count = ::pread(fd, into, size_t(size), off_t(offset));
    while (count < 0 && errno == EINTR);
    return count;
}

// The calling thread's buffer, numbered for the read about to fill it.
Buffer& startRead()
{
    Buffer& own = buffer();
    own.read = g_reads.fetch_add(1, std::memory_order_relaxed) + 1;
    return own;
}

} // namespace

SearchFile::SearchFile(FileDescriptor fd, qint64 size) : m_source(std::move(fd)), m_size(size) {}

SearchFile::SearchFile(QByteArray bytes) : m_source(std::move(bytes))
{
    m_size = std::get<QByteArray>(m_source).size();
}

std::optional<SearchFile> SearchFile::open(QStringView folderPath, const char* name)
{
    const int at = openedFolder(folderPath);
    if (at == -1)
        return std::nullopt;
    // What can be put in place of the file the listing found, other than a link, can't make a
    // read wait or hand out bytes of a device: a FIFO, a socket or a folder (O_NONBLOCK).
    std::optional<FileDescriptor> fd = FileDescriptor::openAt(at, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (!fd) {
        if (errno != ELOOP)
            return std::nullopt;
        try {
            qint64 size = 0;
            FileDescriptor checked = FileDescriptor::openRegularFile(folderPath.toString() + QFile::decodeName(name), 0,
                                                                     &size, FileDescriptor::Reading::nonBlocking);
            return SearchFile(std::move(checked), size);
        } catch (const FileError&) {
            return std::nullopt;
        }
    }
    Buffer& own = startRead();
    if (own.bytes.size() < kFirstReadSize)
        own.bytes.resize(kFirstReadSize);
    const ssize_t count = readAt(fd->get(), own.bytes.data(), kFirstReadSize, 0);
    if (count < 0)
        return std::nullopt;
    SearchFile file(std::move(*fd), count);
    file.m_openedRead = own.read;
    file.m_opened = count;
    // A regular file's read comes back short only at its end.
    file.m_openedWhole = count < kFirstReadSize;
    if (file.m_openedWhole)
        return file;
    struct stat info {};
    if (::fstat(std::get<FileDescriptor>(file.m_source).get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    file.m_size = info.st_size;
    return file;
}

std::optional<QByteArrayView> SearchFile::read(qint64 offset, qint64 length) const
{
    if (const auto* bytes = std::get_if<QByteArray>(&m_source)) {
        const qint64 from = std::clamp<qint64>(offset, 0, m_size);
        return QByteArrayView(*bytes).sliced(from, std::min(length, m_size - from));
    }
    return readFile(offset, length, false);
}

std::optional<QByteArrayView> SearchFile::readAll() const
{
    if (const auto* bytes = std::get_if<QByteArray>(&m_source))
        return QByteArrayView(*bytes);
    const qsizetype held = heldFromOpening();
    if (m_openedWhole && held == m_opened)
        return QByteArrayView(buffer().bytes.constData(), held);
    // A byte more than the size, so that a file that grew meanwhile shows at once.
    return readFile(0, std::max<qint64>(m_size + 1, kFirstReadSize), true, held);
}

qsizetype SearchFile::heldFromOpening() const
{
    // Without an opening read, nothing is held: m_opened is 0.
    return buffer().read == m_openedRead ? m_opened : 0;
}

std::optional<QByteArrayView> SearchFile::readFile(qint64 offset, qint64 length, bool toTheEnd, qsizetype kept) const
{
    const int fd = std::get<FileDescriptor>(m_source).get();
    QByteArray& bytes = startRead().bytes;
    if (bytes.size() < length)
        bytes.resize(qsizetype(length));
    qsizetype filled = kept;
    for (;;) {
        if (toTheEnd && filled == bytes.size())
            bytes.resize(2 * bytes.size());
        const qsizetype wanted = toTheEnd ? bytes.size() - filled : qsizetype(length) - filled;
        if (wanted == 0)
            break;
        const ssize_t count = readAt(fd, bytes.data() + filled, wanted, offset + filled);
        if (count < 0)
            return std::nullopt;
        filled += count;
        // At the size it was found with and no more: the end, without asking again.
        if (count == 0 || (toTheEnd && offset + filled == m_size && filled < bytes.size()))
            break;
    }
    return QByteArrayView(bytes.constData(), filled);
}

void SearchFile::release()
{
    folder() = Folder();
    if (buffer().bytes.capacity() > kKeptBufferSize) {
        buffer().bytes = QByteArray();
        buffer().read = 0;
    }
}

} // namespace pm
