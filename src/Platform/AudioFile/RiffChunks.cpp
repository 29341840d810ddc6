#include "Platform/AudioFile/RiffChunks.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cerrno>
#include <unistd.h>

namespace pm::RiffChunks {

namespace {

constexpr qint64 kHeader = 8;

} // namespace

std::optional<QByteArray> overstated(const Reader& read, qint64 size)
{
    char form[12];
    if (size < qint64(sizeof form) || read(0, form, sizeof form) != qint64(sizeof form)
        || QByteArrayView(form, 4) != "RIFF")
        return std::nullopt;
    qint64 at = sizeof form;
    for (int chunks = 0; chunks < kMostChunks && at + kHeader <= size; ++chunks) {
        char header[kHeader];
        if (read(at, header, kHeader) != kHeader)
            return std::nullopt;
        const QByteArray name(header, 4);
        const qint64 claimed = qFromLittleEndian<quint32>(header + 4);
        const qint64 end = at + kHeader + claimed;
        if (end > size && name != "data" && end - size > kLargestShortfall)
            return name;
        // Parts are padded to an even length.
        at = end + (claimed & 1);
    }
    return std::nullopt;
}

std::optional<QByteArray> overstated(int fd, qint64 size)
{
    return overstated(
        [fd](qint64 offset, char* into, qint64 length) {
            qint64 got = 0;
            while (got < length) {
                const ssize_t read = ::pread(fd, into + got, size_t(length - got), off_t(offset + got));
                if (read < 0 && errno == EINTR)
                    continue;
                if (read <= 0)
                    break;
                got += read;
            }
            return got;
        },
        size);
}

QString damaged(const QByteArray& chunk)
{
    // The name is the file's own four bytes: only what prints is shown.
    QString shown;
    for (const char byte : chunk)
        shown += byte >= 0x20 && byte < 0x7f ? QLatin1Char(byte) : QLatin1Char('?');
    //: %1 = the four letters that name a part of a WAV file, such as LIST
    return QCoreApplication::translate("RiffChunks", "its “%1” part claims more bytes than the file holds")
        .arg(shown.trimmed());
}

} // namespace pm::RiffChunks
