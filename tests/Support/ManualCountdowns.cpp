/*
 * Keeps the countdowns in one list and runs due work inside advance, on the caller's thread;
 * finished and cancelled ones stay listed, marked done.
 */
#include "Support/ManualCountdowns.h"

namespace pm::test {

Countdowns::Start ManualCountdowns::start()
{
    return [this](double seconds, std::function<void()> work) -> Countdowns::Cancel {
        auto pending = std::make_shared<Pending>(Pending{seconds, m_now + seconds, std::move(work), false});
        m_pending.push_back(pending);
        return [pending] { pending->done = true; };
    };
}

// The earliest due by then; of two due at once, the one started first.
std::shared_ptr<ManualCountdowns::Pending> ManualCountdowns::nextDue(double until) const
{
    std::shared_ptr<Pending> next;
    for (const auto& pending : m_pending) {
        if (!pending->done && pending->due <= until && (!next || pending->due < next->due))
            next = pending;
    }
    return next;
}

void ManualCountdowns::advance(double seconds)
{
    const double until = m_now + seconds;
    // Searched afresh each round, since work may start or cancel countdowns: from 0, advance(3)
    // runs a 1 s countdown that starts itself again at 1, 2 and 3.
    while (const std::shared_ptr<Pending> due = nextDue(until)) {
        m_now = due->due;
        // Marked before the work runs, so that work which calls advance itself doesn't run again.
        due->done = true;
        due->work();
    }
    m_now = until;
}

QList<double> ManualCountdowns::pendingDelays() const
{
    QList<double> delays;
    for (const auto& pending : m_pending) {
        if (!pending->done)
            delays.append(pending->delay);
    }
    return delays;
}

} // namespace pm::test
