#include "Library/SearchFile.h"

#include "Platform/FileError.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace pm {

namespace {

constexpr qsizetype kFirstReadSize = 16384;
constexpr qsizetype kKeptBufferSize = qsizetype(1) << 20;

QByteArray& buffer()
{
    thread_local QByteArray bytes;
    return bytes;
}

} // namespace

SearchFile::SearchFile(FileDescriptor fd, qint64 size) : m_source(std::move(fd)), m_size(size) {}

SearchFile::SearchFile(QByteArray bytes) : m_source(std::move(bytes))
{
    m_size = std::get<QByteArray>(m_source).size();
}

std::optional<SearchFile> SearchFile::open(const QString& path)
{
    qint64 size = 0;
    try {
        FileDescriptor fd = FileDescriptor::openRegularFile(path, 0, &size, FileDescriptor::Reading::nonBlocking);
        return SearchFile(std::move(fd), size);
    } catch (const FileError&) {
        return std::nullopt;
    }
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
    // A byte more than the size, so that a file that grew meanwhile shows at once.
    return readFile(0, std::max<qint64>(m_size + 1, kFirstReadSize), true);
}

std::optional<QByteArrayView> SearchFile::readFile(qint64 offset, qint64 length, bool toTheEnd) const
{
    const int fd = std::get<FileDescriptor>(m_source).get();
    QByteArray& bytes = buffer();
    if (bytes.size() < length)
        bytes.resize(qsizetype(length));
    qsizetype filled = 0;
    for (;;) {
        if (toTheEnd && filled == bytes.size())
            bytes.resize(2 * bytes.size());
        const qsizetype wanted = toTheEnd ? bytes.size() - filled : qsizetype(length) - filled;
        if (wanted == 0)
            break;
        const ssize_t count = ::pread(fd, bytes.data() + filled, size_t(wanted), off_t(offset + filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        filled += count;
        // At the size it was found with and no more: the end, without asking again.
        if (count == 0 || (toTheEnd && offset + filled == m_size && filled < bytes.size()))
            break;
    }
    return QByteArrayView(bytes.constData(), filled);
}

void SearchFile::releaseBuffer()
{
    if (buffer().capacity() > kKeptBufferSize)
        buffer() = QByteArray();
}

} // namespace pm
