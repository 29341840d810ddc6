#include "Foundation/Clock.h"

#include "Foundation/Cancellation.h"

#include <QTimeZone>
#include <chrono>
#include <cmath>
#include <condition_variable>

namespace pm {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }

    void sleep(double seconds) override
    {
        const std::stop_token token = Cancellation::current();
        Cancellation::check(token);
        if (seconds <= 0)
            return;
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        const auto until = std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        wake.wait_until(lock, token, until, [] { return false; });
        Cancellation::check(token);
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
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
    Cancellation::check();
    std::lock_guard lock(m_mutex);
    m_sleeps.append(seconds);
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
    m_now = m_now.addMSecs(std::llround(seconds * 1000.0));
}

QList<double> ManualClock::sleeps() const
{
    std::lock_guard lock(m_mutex);
    return m_sleeps;
}

} // namespace pm
