/*
 * Feeds a PublishingBudget a run of measured turns and checks how many entries it allows the next
 * one, each row starting from the state the rows before it left.
 */
#include "Activity/PublishingBudget.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(PublishingBudgetTest, SizesEachTurnFromWhatTheLastTurnsCost)
{
    struct Turn {
        const char* what;
        int published;
        std::chrono::nanoseconds took;
        int next;
    };
    // The order of the rows matters, as one budget carries through. 500 entries in 10 ms cost 20
    // µs each, so 50 fit in 1 ms; 50 in 100 µs would allow 500, but growth stops at double, 100.
    const Turn turns[]{
        {"a full turn ten times over the budget", 500, milliseconds(10), 50},
        {"a cheap turn grows the slice at most twofold", 50, microseconds(100), 100},
        {"a turn that published nothing tells nothing", 0, milliseconds(50), 100},
        {"a few cheap entries keep the allowance", 3, microseconds(1), 100},
        {"within the budget it grows again", 100, microseconds(50), 200},
        {"up to the most a turn takes", 200, microseconds(1), 400},
        {"a turn too short to measure", 400, microseconds(0), 500},
        {"an entry that alone takes longer than the budget still goes", 1, milliseconds(5), 1},
        {"from one entry it grows by doubling", 1, microseconds(1), 2},
    };
    PublishingBudget budget(500, milliseconds(1));
    ASSERT_EQ(budget.entries(), 500) << "nothing measured yet: the most";
    for (const Turn& turn : turns) {
        budget.took(turn.published, turn.took);
        EXPECT_EQ(budget.entries(), turn.next) << turn.what;
    }
}

} // namespace
} // namespace pm
