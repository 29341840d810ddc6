#pragma once
// The main thread's long turns, said for the benchmarks that run the program: while the
// "parleyminder.app.turns" debug category is on (it is off by default), a fast timer's longest
// gaps, each turn over a few milliseconds with its length and its end on the monotonic clock,
// which a profile's samples can be told by (perf record -k CLOCK_MONOTONIC). Does nothing
// while the category is off. Owns its timer; main thread.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace pm {

class TurnWatch : public QObject {
public:
    explicit TurnWatch(QObject* parent = nullptr);

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
};

} // namespace pm
