/*
 * Checks that a CountdownSlot holds at most one countdown: starting another replaces it, and
 * cancelling or destroying the slot drops it. Time moves only through advance().
 */
#include "Foundation/CountdownSlot.h"

#include "Support/ManualCountdowns.h"

#include <QList>
#include <gtest/gtest.h>

using namespace pm;

TEST(CountdownSlot, OnlyTheLastCountdownStartedRunsAndOneCalledOffNeverDoes)
{
    test::ManualCountdowns countdowns;
    QList<int> ran;
    {
        CountdownSlot slot(countdowns.start());
        slot.start(1, [&] { ran.append(1); });
        slot.start(2, [&] { ran.append(2); });
        EXPECT_EQ(countdowns.pendingDelays(), QList<double>{2});
        countdowns.advance(2);
        EXPECT_EQ(ran, QList<int>{2});
        EXPECT_FALSE(slot.isPending());

        // Work that starts the next countdown, as a repeating tick does.
        int ticks = 0;
        // Starts the next countdown from within the work of the last. Ticks fall at 0.5, 1.0 and
        // 1.5 seconds, all within one advance(5), and the third starts no more.
        std::function<void()> tick = [&] {
            if (++ticks < 3)
                slot.start(0.5, tick);
        };
        slot.start(0.5, tick);
        countdowns.advance(5);
        EXPECT_EQ(ticks, 3);

        slot.start(1, [&] { ran.append(3); });
        slot.cancel();
        slot.start(1, [&] { ran.append(4); });
    }
    countdowns.advance(5);
    EXPECT_EQ(ran, QList<int>{2}) << "called off, and called off by the slot going away";
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());
}
