/*
 * Waits by turning the main loop between looks at a condition or a deadline, so the calling thread
 * goes on handling posted work.
 */
#include "SelfTests/Frame/Waits.h"

#include "Foundation/RunLoop.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <cmath>

namespace pm::SelfTest::Waits {

bool until(double seconds, const std::function<bool()>& condition)
{
    // Rounded up, so 0.0004 s becomes 1 ms and not 0. The condition is tested before the deadline,
    // so it is evaluated at least once even for a time of 0.
    const QDeadlineTimer deadline(qint64(std::ceil(seconds * 1000)));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        RunLoop::turn(kStepMilliseconds);
    }
    return true;
}

void pause(double seconds)
{
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0))
        return;
    const QDeadlineTimer deadline(qint64(std::ceil(seconds * 1000)));
    // The last step shrinks to what is left: with 3 ms remaining the loop turns for 3, not 10, and
    // never for less than 1.
    while (!deadline.hasExpired())
        RunLoop::turn(int(std::min<qint64>(kStepMilliseconds, std::max<qint64>(1, deadline.remainingTime()))));
}

bool poll(const std::function<bool()>& condition, int pauses, int milliseconds)
{
    // With 2 pauses the condition is tested twice here and once after the loop. With 0 pauses only
    // that last test is made.
    for (int tries = 0; tries < pauses; ++tries) {
        if (condition())
            return true;
        RunLoop::turn(milliseconds);
    }
    return condition();
}

} // namespace pm::SelfTest::Waits
