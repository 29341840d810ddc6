#include "Foundation/Countdowns.h"

#include "Foundation/CountdownSlot.h"
#include "Support/StalledLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QList>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace pm {
namespace {

// Turns the event loop until the countdowns started with a delay of 0 are due and past.
void turnEventLoop()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::processEvents();
}

TEST(Countdowns, TimersRunTheWorkOnceUnlessCalledOffOrTheirOwnerIsGone)
{
    struct Case {
        const char* name;
        bool cancel;
        bool ownerGone;
        int runs;
    };
    const Case cases[] = {
        {"runs once when due", false, false, 1},
        {"called off before it is due", true, false, 0},
        {"its owner went", false, true, 0},
    };
    for (const Case& c : cases) {
        auto owner = std::make_unique<QObject>();
        int runs = 0;
        const Countdowns::Cancel cancel = Countdowns::timers(owner.get())(0, [&] { ++runs; });
        if (c.cancel)
            cancel();
        if (c.ownerGone)
            owner.reset();
        turnEventLoop();
        turnEventLoop();
        EXPECT_EQ(runs, c.runs) << c.name;
        cancel();  // after it ran or its owner went: nothing happens
    }
}

// The main thread held up past the due time, then the countdown let go before the loop turns:
// its work never runs, neither in a nested loop nor later (under ASan, a slot's work that ran
// after the slot went reads freed memory).
TEST(Countdowns, WorkLetGoWhileTheLoopWasHeldUpNeverRuns)
{
    constexpr double kDelay = 0.005;
    constexpr int kHeldUp = 20;  // milliseconds, past the delay
    struct Case {
        const char* name;
        // Starts the work's countdown; returns what lets it go.
        std::function<std::function<void()>(Countdowns::Start, std::function<void()>)> start;
    };
    const QList<Case> cases{
        {"a countdown called off",
         [](Countdowns::Start start, std::function<void()> work) {
             const Countdowns::Cancel cancel = start(kDelay, std::move(work));
             return std::function<void()>(cancel);
         }},
        {"a slot's countdown called off",
         [](Countdowns::Start start, std::function<void()> work) {
             auto slot = std::make_shared<CountdownSlot>(std::move(start));
             slot->start(kDelay, std::move(work));
             return std::function<void()>([slot] { slot->cancel(); });
         }},
        {"a slot that went",
         [](Countdowns::Start start, std::function<void()> work) {
             auto slot = std::make_shared<std::unique_ptr<CountdownSlot>>(
                 std::make_unique<CountdownSlot>(std::move(start)));
             (*slot)->start(kDelay, std::move(work));
             return std::function<void()>([slot] { slot->reset(); });
         }},
    };
    for (const Case& c : cases) {
        QObject owner;  // outlives the countdown, as the application does
        int runs = 0;
        std::function<void()> letGo;
        test::stallLoop(
            [&] {
                letGo = c.start(Countdowns::timers(&owner), [&runs] { ++runs; });
                return kHeldUp;
            },
            [&] { letGo(); });
        EXPECT_EQ(runs, 0) << c.name;
    }
}

} // namespace
} // namespace pm
