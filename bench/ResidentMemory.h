#pragma once
// This process's resident memory as the kernel counts it: a field of /proc/self/status, and a
// fresh start of its peak, for benchmarks that report how much a piece of work grows it.
// Header-only; the benchmark's thread.

#include <QByteArray>
#include <QFile>

namespace pm::bench {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it can't be read.
inline qint64 statusKB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak of resident memory again from the present.
inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace pm::bench
