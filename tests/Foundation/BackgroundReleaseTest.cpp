#include "Foundation/BackgroundRelease.h"

#include "Support/SpinUntil.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace pm;

namespace {

// A value that says on which thread it was freed.
struct Witness {
    std::atomic<bool> freed = false;
    std::thread::id freedOn;

    std::shared_ptr<int> value()
    {
        return std::shared_ptr<int>(new int(7), [this](int* gone) {
            freedOn = std::this_thread::get_id();
            freed = true;
            delete gone;
        });
    }
};

// Whether everything released so far has been let go of.
bool releasedSoFar()
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    BackgroundRelease::post([done] { *done = true; });
    return test::spinUntil([&] { return done->load(); });
}

TEST(BackgroundRelease, TheLastHolderFreesTheValueOffTheCallersThread)
{
    Witness alone;
    BackgroundRelease::release(alone.value());
    ASSERT_TRUE(test::spinUntil([&] { return alone.freed.load(); }));
    EXPECT_NE(alone.freedOn, std::this_thread::get_id());

    // Still held here: the release only drops its own share, and the value goes where it is
    // let go of last.
    Witness shared;
    std::shared_ptr<int> kept = shared.value();
    BackgroundRelease::release(kept);
    ASSERT_TRUE(releasedSoFar());
    EXPECT_FALSE(shared.freed);
    EXPECT_EQ(*kept, 7);
    kept.reset();
    EXPECT_TRUE(shared.freed);
    EXPECT_EQ(shared.freedOn, std::this_thread::get_id());
}

// Says so when it is freed.
struct Loud {
    ~Loud() { std::fputs("a kept value was freed\n", stderr); }
};

std::function<void()> loudHolder()
{
    return [kept = std::make_shared<Loud>()] {};
}

// In a process of its own, which ends as the program does: a value still waiting behind one being
// freed (a release that never ends), and one given after the end began, are neither freed nor
// waited for, and the leak checker of the sanitized build reports neither.
TEST(BackgroundReleaseDeathTest, AtTheEndOfTheProcessValuesAreLeftToTheSystem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BackgroundRelease::post([] { std::promise<void>().get_future().wait(); });
            BackgroundRelease::post(loudHolder());
            BackgroundRelease::keepUntilExit();
            BackgroundRelease::post(loudHolder());
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("freed")));
}

} // namespace
