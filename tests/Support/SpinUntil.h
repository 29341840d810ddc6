#pragma once
// A bounded turn of the main event loop: results posted from other threads arrive while the
// check waits for a condition, without sleeping for a fixed time.
// Header-only; the test's main thread.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace pm::test {

// Turns the main event loop in short steps until the condition holds or the time is up. The
// default time only guards against a hang: a loaded machine can take seconds for one step.
inline bool spinUntil(const std::function<bool()>& condition, int milliseconds = 60000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace pm::test
