#pragma once
// What a benchmark of a view left running measures: the process's and the calling thread's CPU
// seconds so far, and the event loop turned for a while so that its timers and paints run.
// Header-only; main thread.

#include <QEventLoop>
#include <QTimer>
#include <ctime>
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

// User and system time of the calling thread.
inline double threadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline void turnEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace pm::bench
