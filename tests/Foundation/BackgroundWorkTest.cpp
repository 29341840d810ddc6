/*
 * Checks that work given to a BackgroundWork runs off the main thread, that its results come back
 * through the main thread's event loop, and what becomes of jobs and results when the work is
 * stopped, discarded or destroyed. Most tests hold a job at a HeldStep, act on the work while the
 * job is known to be running, then let it end and look at what arrived. Results arrive only while
 * the main thread turns its loop, so each test waits or turns the loop before judging. Objects
 * that jobs and handlers capture by reference have to stay alive until those have ended.
 */
#include "Foundation/BackgroundWork.h"

#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"
#include "Library/EventLoopWaiting.h"
#include "Support/HeldStep.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace pm;
using test::waitUntil;

namespace {

// A job that waits until it is stopped or let go: true when let go.
std::function<bool(const std::stop_token&)> heldJob(test::HeldStep& step, std::atomic<bool>* sawItsToken = nullptr)
{
    // The step is captured by reference, so it must live until the job has left hold().
    return [&step, sawItsToken](const std::stop_token& token) {
        // Read here, inside the job, because the current token belongs to the thread that asks for
        // it.
        if (sawItsToken)
            *sawItsToken = Cancellation::current() == token;
        return step.hold();
    };
}

} // namespace

TEST(BackgroundWork, HandsEachResultToTheMainThreadFromAThreadOfItsOwn)
{
    BackgroundWork work(QStringLiteral("test"));
    QList<int> results;
    // Atomic because three jobs may write it at once. They only ever store false, so one job on
    // the main thread is enough to fail the test and no other job can undo it.
    std::atomic<bool> offMain = true;
    bool onMain = true;
    for (int job = 0; job < 3; ++job) {
        work.start<int>(
            [job, &offMain](const std::stop_token&) {
                if (MainQueue::isMainThread())
                    offMain = false;
                return job * 10;
            },
            [&](int result) {
                // A plain bool will do: the handlers run on the main thread, the same one that
                // waits below.
                onMain = onMain && MainQueue::isMainThread();
                results.append(result);
            });
    }
    ASSERT_TRUE(waitUntil([&] { return results.size() == 3; }));
    // Each job has its own thread, so the results may come in any order, and sorting makes the
    // comparison independent of it.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (QList<int>{0, 10, 20}));
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(onMain);
}

// Going away: every running job is stopped and joined, and nothing it gives reaches the
// object that owned the work.
TEST(BackgroundWork, GoingAwayStopsAndJoinsEveryJobAndDropsItsResults)
{
    // Declared outside the block so that they outlive the work, whose jobs refer to them and are
    // still running when its destructor begins.
    test::HeldStep first;
    test::HeldStep second;
    test::HeldStep resultless;
    std::atomic<bool> sawItsToken = false;
    int delivered = 0;
    {
        BackgroundWork work(QStringLiteral("test"));
        work.start<bool>(heldJob(first, &sawItsToken), [&](bool) { ++delivered; });
        work.start<bool>(heldJob(second), [&](bool) { ++delivered; });
        work.start([&resultless](const std::stop_token&) { resultless.hold(); });
        // Without this wait the work could go before a job had begun, and the test would not show
        // that running jobs are stopped.
        ASSERT_TRUE(waitUntil([&] { return first.started() && second.started() && resultless.started(); }));
    }
    // Asked straight after the block with no wait, so these hold only if the destructor itself
    // joined the jobs. Nobody called letGo(), so it was the stop that ended them.
    EXPECT_TRUE(first.ended());
    EXPECT_TRUE(second.ended());
    EXPECT_TRUE(resultless.ended()) << "a job that hands nothing back";
    EXPECT_TRUE(sawItsToken) << "the job's token is current on its thread";
    // Gives a result that was already posted its chance to arrive. Without turning the loop the
    // count would be 0 in any case.
    test::turnEventLoop(50);
    EXPECT_EQ(delivered, 0);
}

TEST(BackgroundWork, StoppingStillDeliversAndDiscardingDrops)
{
    // A stopped job's hold() returns false. After requestStop that false is still delivered,
    // whereas after discard nothing comes and the optional stays empty.
    const struct {
        const char* how;
        void (BackgroundWork::*stop)();
        std::optional<bool> delivered;   // what arrives of the stopped job
    } cases[] = {
        {"requestStop", &BackgroundWork::requestStop, false},
        {"discard", &BackgroundWork::discard, std::nullopt},
    };
    for (const auto& c : cases) {
        BackgroundWork work(QStringLiteral("test"));
        test::HeldStep stopped;
        std::optional<bool> got;
        work.start<bool>(heldJob(stopped), [&](bool letGo) { got = letGo; });
        ASSERT_TRUE(waitUntil([&] { return stopped.started(); })) << c.how;
        (work.*c.stop)();
        ASSERT_TRUE(waitUntil([&] { return stopped.ended(); })) << c.how;

        // A job started afterwards is not stopped and hands its result over.
        test::HeldStep later;
        // A second step and result on the same work show that stopping touches the jobs already
        // started and leaves the work usable. This job is let go rather than stopped, so it
        // delivers true.
        std::optional<bool> laterGot;
        work.start<bool>(heldJob(later), [&](bool letGo) { laterGot = letGo; });
        later.letGo();
        ASSERT_TRUE(waitUntil([&] { return laterGot.has_value(); })) << c.how;
        EXPECT_EQ(laterGot, true) << c.how;
        // The later result having arrived says nothing about the earlier one, so the loop turns a
        // little more before the absence of a result is judged.
        test::turnEventLoop(20);
        EXPECT_EQ(got, c.delivered) << c.how;
    }
}

TEST(BackgroundWork, GuardedReportsArriveOnTheMainThreadUntilDiscarded)
{
    BackgroundWork work(QStringLiteral("test"));
    QList<double> reports;
    const std::function<void(double)> report = work.guarded(std::function<void(double)>([&](double fraction) {
        EXPECT_TRUE(MainQueue::isMainThread());
        reports.append(fraction);
    }));
    // The main thread is blocked in join() while the report is made, so the report has to be
    // posted and not wait for its handler, or both threads would hang.
    std::thread([&] { report(0.25); }).join();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 1; }));

    // The guarded function was made before the discard, and it is that same function which must
    // now drop 0.5.
    work.discard();
    std::thread([&] { report(0.5); }).join();
    test::turnEventLoop(50);
    EXPECT_EQ(reports, QList<double>{0.25});
}

namespace {

// A result that says on which thread it was let go of.
struct Marked {
    // Shared counters, because the last owner of a result may let go of it on another thread,
    // after the scope that made it has ended.
    std::shared_ptr<std::atomic<int>> freedOnMain;
    std::shared_ptr<std::atomic<int>> freedElsewhere;
    // True for the one object that counts when destroyed. A moved-from object is disarmed, so a
    // result that is moved along is counted once.
    bool armed = true;

    Marked(std::shared_ptr<std::atomic<int>> onMain, std::shared_ptr<std::atomic<int>> elsewhere)
        : freedOnMain(std::move(onMain)), freedElsewhere(std::move(elsewhere)) {}
    Marked(const Marked& other) = default;
    // Copies the counters rather than moving them and takes over only the armed flag, so that the
    // source is left with nothing to count.
    Marked(Marked&& other) noexcept
        : freedOnMain(other.freedOnMain), freedElsewhere(other.freedElsewhere), armed(std::exchange(other.armed, false)) {}
    ~Marked()
    {
        if (armed)
            ++*(MainQueue::isMainThread() ? freedOnMain : freedElsewhere);
    }
};

} // namespace

TEST(BackgroundWork, AResultDroppedOnItsWayIsLetGoOfOffTheMainThread)
{
    // Both ways of losing a result: with false the work is discarded and then destroyed, with true
    // it is only destroyed at the end of the block.
    for (const bool workGoes : {false, true}) {
        SCOPED_TRACE(workGoes ? "the work went before the result arrived" : "discarded before it arrived");
        auto onMain = std::make_shared<std::atomic<int>>(0);
        auto elsewhere = std::make_shared<std::atomic<int>>(0);
        bool handed = false;
        {
            BackgroundWork work(QStringLiteral("test"));
            test::HeldStep step;
            work.start<std::shared_ptr<Marked>>(
                [&](const std::stop_token&) {
                    step.hold();
                    return std::make_shared<Marked>(onMain, elsewhere);
                },
                [&](const std::shared_ptr<Marked>&) { handed = true; });
            ASSERT_TRUE(waitUntil([&] { return step.started(); }));
            step.letGo();
            // Without turning the loop, which would take the result.
            while (!step.ended())
                std::this_thread::yield();
            // The result may already wait in the main thread's queue: it is out of date there.
            if (!workGoes)
                work.discard();
        }
        // Waits for the sum, so a result freed on the wrong thread also ends the wait and is then
        // reported by the checks below instead of as a timeout.
        ASSERT_TRUE(waitUntil([&] { return *elsewhere + *onMain > 0; }));
        EXPECT_EQ(*onMain, 0);
        EXPECT_EQ(*elsewhere, 1);
        EXPECT_FALSE(handed);
    }
}
