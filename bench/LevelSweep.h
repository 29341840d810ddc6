#pragma once
// The level meters driven as a recording drives them: a voice-like microphone and a steadier
// system track, both sweeping their colours, on a timer. For benchmarks of the views that
// show the levels. Header-only; main thread.

#include "App/LevelMeters.h"

#include <QTimer>
#include <cmath>

namespace pm::bench {

class LevelSweep {
public:
    LevelSweep(LevelMeters& levels, int milliseconds) : m_milliseconds(milliseconds)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, &levels] {
            ++m_ticks;
            levels.update(float(0.3 + 0.3 * std::sin(m_ticks * 0.7)), float(0.05 + 0.04 * std::cos(m_ticks * 0.3)));
        });
    }

    void start() { m_timer.start(m_milliseconds); }
    void stop() { m_timer.stop(); }
    // At least nine in ten of the changes due in that many seconds came.
    bool keptUp(int seconds) const { return m_ticks >= seconds * 1000 / m_milliseconds * 9 / 10; }

private:
    int m_milliseconds;
    int m_ticks = 0;
    QTimer m_timer;
};

} // namespace pm::bench
