#include "Foundation/TaskGroup.h"

#include "Support/HeldStep.h"

#include <array>
#include <gtest/gtest.h>

using namespace pm;

TEST(TaskGroup, HandsOutTasksInTheOrderTheyEnd)
{
    std::array<test::HeldStep, 3> steps;
    std::array<bool, 3> letGo{};
    TaskGroup group;
    std::array<TaskGroup::TaskID, 3> ids{};
    for (size_t i = 0; i < steps.size(); ++i)
        ids[i] = group.start([&, i] { letGo[i] = steps[i].hold(); });
    EXPECT_EQ(group.count(), 3);
    for (const size_t i : {1u, 2u, 0u}) {
        steps[i].letGo();
        EXPECT_EQ(group.next(), ids[i]);
        EXPECT_TRUE(letGo[i]);
    }
    EXPECT_EQ(group.count(), 0);
    EXPECT_EQ(group.next(), std::nullopt);
}

TEST(TaskGroup, StoppingStopsEveryTaskAndJoinsIt)
{
    const struct {
        const char* how;
        std::function<void(TaskGroup&, std::stop_source&)> stop;
    } cases[] = {
        {"stopAll", [](TaskGroup& group, std::stop_source&) { group.stopAll(); }},
        {"the parent's cancel", [](TaskGroup& group, std::stop_source& parent) {
             parent.request_stop();
             while (group.next()) {
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::stop_source parent;
        std::array<test::HeldStep, 2> steps;
        std::array<bool, 2> letGo{true, true};
        TaskGroup group(parent.get_token());
        for (size_t i = 0; i < steps.size(); ++i)
            group.start([&, i] { letGo[i] = steps[i].hold(); });
        c.stop(group, parent);
        EXPECT_EQ(group.count(), 0);
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_TRUE(steps[i].ended());
            EXPECT_FALSE(letGo[i]);
        }
    }
}

TEST(TaskGroup, GoingAwayStopsAndJoinsItsTasks)
{
    test::HeldStep step;
    bool letGo = true;
    {
        TaskGroup group;
        group.start([&] { letGo = step.hold(); });
    }
    EXPECT_TRUE(step.ended());
    EXPECT_FALSE(letGo);
}
