#pragma once
// Turns the main event loop until a condition holds or a deadline passes, so that checks
// wait for queued work and short timers without sleeping. Owns nothing; test thread only.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <functional>

namespace pm::test {

// True when the condition held before the deadline.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

// Turns the event loop for the whole time: what must not happen gets its chance to.
inline void turnEventLoop(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

} // namespace pm::test
