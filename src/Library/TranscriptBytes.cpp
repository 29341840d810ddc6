#include "Library/TranscriptBytes.h"

#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::TranscriptBytes {

namespace {

constexpr qsizetype kFirstReadSize = 16384;

} // namespace

std::optional<QByteArrayView> read(const QString& path)
{
    thread_local QByteArray buffer;
    // As FileDescriptor::openRegularFile opens, without waiting on a FIFO and only reading a
    // regular file, but O_NONBLOCK stays on: reading a regular file ignores it, and the two
    // calls that would clear it are a fifth of the time a transcript takes to read.
    const std::optional<FileDescriptor> fd = FileDescriptor::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (!fd || ::fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // A byte more than the size, so that a file that grew meanwhile shows at once.
    const qsizetype wanted = std::max<qsizetype>(qsizetype(info.st_size) + 1, kFirstReadSize);
    if (buffer.size() < wanted)
        buffer.resize(wanted);
    qsizetype filled = 0;
    for (;;) {
        if (filled == buffer.size())
            buffer.resize(2 * buffer.size());
        const ssize_t count = ::read(fd->get(), buffer.data() + filled, size_t(buffer.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        filled += count;
        // At the size it was found with and no more: the end, without asking again.
        if (count == 0 || (filled == info.st_size && filled < buffer.size()))
            break;
    }
    return QByteArrayView(buffer.constData(), filled);
}

} // namespace pm::TranscriptBytes
