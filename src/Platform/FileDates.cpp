/*
 * Reads a file's birth and modification times with one statx call and sets the modification time
 * with utimensat, converting between the kernel's seconds and nanoseconds and UTC dates in
 * milliseconds. Both readers go through one helper, which leaves a date absent when the file
 * system doesn't report it. Nothing is kept between calls.
 */
#include "Platform/FileDates.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace pm::FileDates {

namespace {

struct Dates {
    std::optional<QDateTime> birth;
    std::optional<QDateTime> modified;
};

std::optional<Dates> read(const QString& path)
{
    struct statx info {};
    const QByteArray native = QFile::encodeName(path);
    // Success doesn't mean both times were filled in: stx_mask tells which fields hold a value, so
    // each is tested before it is read.
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_MTIME | STATX_BTIME, &info) != 0)
        return std::nullopt;
    Dates dates;
    if (info.stx_mask & STATX_BTIME)
        dates.birth = fromTimestamp(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    if (info.stx_mask & STATX_MTIME)
        dates.modified = fromTimestamp(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    return dates;
}

} // namespace

QDateTime fromTimestamp(qint64 seconds, quint32 nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, Qt::UTC);
}

std::optional<QDateTime> creation(const std::optional<QDateTime>& birth, const std::optional<QDateTime>& modified)
{
    if (birth && modified)
        return std::min(*birth, *modified);
    return birth ? birth : modified;
}

std::optional<QDateTime> creationDate(const QString& path)
{
    const auto dates = read(path);
    return dates ? creation(dates->birth, dates->modified) : std::nullopt;
}

std::optional<QDateTime> modificationDate(const QString& path)
{
    const auto dates = read(path);
    return dates ? dates->modified : std::nullopt;
}

bool setModificationDate(const QString& path, const QDateTime& date)
{
    const qint64 msecs = date.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = msecs / 1000;
    times[1].tv_nsec = (msecs % 1000) * 1000000;
    // Division truncates toward zero, so a date before 1970 can leave a negative remainder, which
    // utimensat refuses. -1500 ms gives -1 s and -500000000 ns; borrowing a second makes it -2 s
    // and 500000000 ns.
    if (times[1].tv_nsec < 0) {
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000;
    }
    const QByteArray native = QFile::encodeName(path);
    return ::utimensat(AT_FDCWD, native.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace pm::FileDates
