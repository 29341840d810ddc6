#pragma once
// Time as the program sees it: the current date and cancellable sleeps.
// Injected wherever the checks replace time; the system clock is the default.
// Any thread.

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <mutex>

namespace pm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Sleeps for the given seconds; throws CancellationError when the current task is
    // cancelled before or during the sleep (production wakes at once on a cancel).
    virtual void sleep(double seconds) = 0;

    static Clock& system();
    // The system date, with sleeps measured on a clock that keeps running while the
    // computer is suspended (CLOCK_BOOTTIME): for waits that mean time in the world.
    static Clock& sinceBoot();
};

// A clock for checks: time stands still until moved; sleeps return at once,
// advance the time by what they were asked and record it.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC));
    QDateTime now() const override;
    void sleep(double seconds) override;

    void setNow(const QDateTime& date);
    void advance(double seconds);
    QList<double> sleeps() const;

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
    QList<double> m_sleeps;
};

} // namespace pm
