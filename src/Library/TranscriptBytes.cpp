#include "Library/TranscriptBytes.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace pm::TranscriptBytes {

namespace {

constexpr qsizetype kFirstReadSize = 16384;

} // namespace

std::optional<QByteArrayView> read(const QString& path)
{
    thread_local QByteArray buffer;
    std::optional<FileDescriptor> fd;
    qint64 size = 0;
    try {
        fd = FileDescriptor::openRegularFile(path, 0, &size, FileDescriptor::Reading::nonBlocking);
    } catch (const FileError&) {
        return std::nullopt;
    }
    // A byte more than the size, so that a file that grew meanwhile shows at once.
    const qsizetype wanted = std::max<qsizetype>(qsizetype(size) + 1, kFirstReadSize);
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
        if (count == 0 || (filled == size && filled < buffer.size()))
            break;
    }
    return QByteArrayView(buffer.constData(), filled);
}

} // namespace pm::TranscriptBytes
