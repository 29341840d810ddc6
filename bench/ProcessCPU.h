#pragma once
// What a benchmark of a view left running measures: the process's CPU seconds so far, and the
// event loop turned for a while so that its timers and paints run. Header-only; main thread.

#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

namespace pm::bench {

// User and system time of this process.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline void turnEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace pm::bench
