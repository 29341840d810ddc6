#pragma once
// A main thread held up past a timer's due time, as a long layout or a blocking call holds it:
// inside a running event loop the check starts its countdown, the thread blocks until the
// countdown is due, the check lets it go (calls it off, or destroys what started it), and the
// loop turns again, first nested (as a dialog or a bounded wait turns it, leaving deletions for
// later), then at its own level. Header-only; the test's main thread.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <thread>

namespace pm::test {

// Turns a nested event loop until the timers due by now have fired.
inline void turnNestedLoop()
{
    QEventLoop nested;
    QTimer::singleShot(0, Qt::PreciseTimer, &nested, &QEventLoop::quit);
    nested.exec();
}

// `start` starts the countdown and says how long the loop is held up; then `letGo` runs.
inline void stallLoop(const std::function<int()>& start, const std::function<void()>& letGo)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        const QDeadlineTimer due(start(), Qt::PreciseTimer);
        while (!due.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(due.remainingTime()));
        letGo();
        turnNestedLoop();
        loop.quit();
    });
    loop.exec();
    turnNestedLoop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace pm::test
