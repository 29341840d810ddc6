/*
 * Supplies the time and sleeps that a cancel can cut short, on real clocks or on one moved by
 * hand. The real sleeps fetch the thread's stop token once, check it, wait, and check it again, so
 * that a wait ended by a cancel leaves with a throw instead of looking complete. The manual clock
 * never waits: its sleep moves the date, and one mutex guards the date and the list of sleeps.
 */
#include "Foundation/Clock.h"

#include "Foundation/Cancellation.h"

#include <QTimeZone>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>

namespace pm {

namespace {

// Waits on the monotonic clock until the time has passed or the token stops.
void waitFor(const std::stop_token& token, std::chrono::nanoseconds duration)
{
    // Both are local, so nobody can notify them: only the timeout or the token ends the wait. The
    // predicate that is always false keeps a spurious wakeup from ending it early.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, token, duration, [] { return false; });
}

std::chrono::nanoseconds toDuration(double seconds)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    void sleep(double seconds) override
    {
        const std::stop_token token = Cancellation::current();
        Cancellation::check(token);
        if (seconds <= 0)
            return;
        waitFor(token, toDuration(seconds));
        Cancellation::check(token);
    }
};

class BootTimeClock : public SystemClock {
public:
    void sleep(double seconds) override
    {
        const std::stop_token token = Cancellation::current();
        Cancellation::check(token);
        if (seconds <= 0)
            return;
        // The monotonic clock stands still while the computer is suspended: waiting in steps
        // of at most a second ends a wait that spans a suspension soon after the resume.
        const std::chrono::nanoseconds deadline = sinceBoot() + toDuration(seconds);
        // A sleep of 2.5 seconds waits in steps of about 1, 1 and 0.5. What is left is read anew
        // from the boot clock each time, so late wakeups don't add up, and after a long suspension
        // it is negative and the loop ends.
        for (std::chrono::nanoseconds left = deadline - sinceBoot(); left.count() > 0; left = deadline - sinceBoot()) {
            waitFor(token, std::min<std::chrono::nanoseconds>(left, std::chrono::seconds(1)));
            Cancellation::check(token);
        }
    }

private:
    static std::chrono::nanoseconds sinceBoot()
    {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
};

} // namespace

Clock& Clock::system()
{
    // Built on first use, which the language makes thread-safe, and shared by all callers.
    static SystemClock clock;
    return clock;
}

Clock& Clock::sinceBoot()
{
    static BootTimeClock clock;
    return clock;
}

ManualClock::ManualClock(QDateTime start)
    : m_now(std::move(start))
{
}

QDateTime ManualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void ManualClock::sleep(double seconds)
{
    // Comes before the record, so a cancelled sleep neither moves the time nor shows up in
    // sleeps().
    Cancellation::check();
    std::lock_guard lock(m_mutex);
    m_sleeps.append(seconds);
    // Rounded to whole milliseconds: a sleep of 0.0004 seconds is recorded but leaves the date
    // where it was.
    m_now = m_now.addMSecs(std::llround(seconds * 1000.0));
}

void ManualClock::setNow(const QDateTime& date)
{
    std::lock_guard lock(m_mutex);
    m_now = date;
}

void ManualClock::advance(double seconds)
{
    std::lock_guard lock(m_mutex);
    // A negative number moves the time back. Unlike a sleep, this checks for no cancel and records
    // nothing.
    m_now = m_now.addMSecs(std::llround(seconds * 1000.0));
}

QList<double> ManualClock::sleeps() const
{
    std::lock_guard lock(m_mutex);
    return m_sleeps;
}

} // namespace pm
