#include "Foundation/Countdowns.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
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

} // namespace
} // namespace pm
