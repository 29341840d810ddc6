#pragma once
// Measuring how a window keeps answering: the longest turn of the event loop, seen as the
// longest gap between ticks of a fast timer, and turning the loop until a condition holds.
// Header-only; the main thread.

#include "BenchScale.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace pm::bench {

// Only a guard against a hang; turnUntil waits as many times as long at a larger scale.
inline constexpr int kTurnPatienceMs = 600'000;

// One loop, the condition looked at every 2 ms: a loop and a timer made each millisecond cost
// the main thread twice what the window's own turns cost while it waits on other threads.
inline void turnUntil(const std::function<bool()>& condition)
{
    if (condition())
        return;
    const QDeadlineTimer deadline(kTurnPatienceMs * scale());
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    check.start(2);
    loop.exec();
}

// The longest gap between ticks of a fast timer: the longest turn of the event loop.
class TurnProbe {
public:
    TurnProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gap = m_sinceTick.restart();
            if (gap > m_longest) {
                m_longest = gap;
                m_longestEnded = m_sinceStart.elapsed();
            }
        });
        m_sinceTick.start();
        m_sinceStart.start();
        m_timer.start(2);
    }
    qint64 longestMs() const { return m_longest; }
    // When the longest turn ended, in milliseconds since the probe started.
    qint64 longestEndedMs() const { return m_longestEnded; }
    // The same on the system's monotonic clock, which a profile's samples can be told by
    // (perf record -k CLOCK_MONOTONIC).
    qint64 longestEndedMonotonicMs() const { return m_sinceStart.msecsSinceReference() + m_longestEnded; }
    // The longest turn since the last call, or since the probe started.
    qint64 takeLongestMs()
    {
        const qint64 longest = std::max(m_longest, m_sinceTick.elapsed());
        m_longest = 0;
        m_sinceTick.restart();
        return longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_sinceStart;
    qint64 m_longest = 0;
    qint64 m_longestEnded = 0;
};

} // namespace pm::bench
