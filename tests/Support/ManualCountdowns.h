#pragma once
// Countdowns on a clock the check moves by hand: moving it runs the work that comes due, in
// the order of its due times, each with the clock at its own moment.
// Owns the pending work; main thread only.

#include "Foundation/Countdowns.h"

#include <QList>
#include <memory>
#include <vector>

namespace pm::test {

class ManualCountdowns {
public:
    // The function the object under test starts its countdowns with.
    Countdowns::Start start();

    void advance(double seconds);
    double now() const { return m_now; }
    // The delays of the countdowns neither run nor called off, in the order they started.
    QList<double> pendingDelays() const;

private:
    struct Pending {
        double delay = 0;
        double due = 0;
        std::function<void()> work;
        bool done = false;
    };

    std::shared_ptr<Pending> nextDue(double until) const;

    std::vector<std::shared_ptr<Pending>> m_pending;
    double m_now = 0;
};

} // namespace pm::test
