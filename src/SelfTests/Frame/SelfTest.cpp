/*
 * Walks the suite table in order, takes the first suite with a flag among the arguments, and lets
 * start() run its entry in the way the suite asks for. The entry's own status travels back
 * unchanged as the result of run(). The entry gets the whole argument list, its flag included, and
 * value() can pick an option's value out of that list. When no flag matches, the usage text is
 * printed and kUsage returned.
 */
#include "SelfTests/Frame/SelfTest.h"

#include "Foundation/MainQueue.h"
#include "Foundation/RunLoop.h"
#include "SelfTests/Frame/SelfTestOutput.h"

#include <mutex>
#include <semaphore>
#include <thread>

namespace pm::SelfTest {

namespace {

constexpr int kLoopStepMilliseconds = 50;

// Blocks the main thread, its loop still, until the worker that runs the entry signals its end.
int runOnWorker(const Suite::Entry& entry, const QStringList& arguments)
{
    // Starts at zero, so acquire() blocks until the worker's release(), which also makes the write
    // to status visible here. Semaphore and status are declared before the worker, so the jthread
    // is joined before they go away.
    std::binary_semaphore finished(0);
    int status = kFailed;
    std::jthread worker([&] {
        status = entry(arguments);
        finished.release();
    });
    finished.acquire();
    return status;
}

// Posts the entry to the main thread and turns the loop until it has ended.
int runWhileLoopTurns(const Suite::Entry& entry, const QStringList& arguments)
{
    struct Flag {
        std::mutex lock;
        bool isSet = false;
        int status = kFailed;
    };
    // Shared with the posted closure, which holds its own reference, so the flag lives as long as
    // either side needs it.
    auto flag = std::make_shared<Flag>();
    MainQueue::post([flag, entry, arguments] {
        const int status = entry(arguments);
        std::lock_guard hold(flag->lock);
        flag->status = status;
        flag->isSet = true;
    });
    for (;;) {
        {
            // The lock must be let go before the loop turns: the posted entry runs on this same
            // thread and takes the same non-recursive mutex.
            std::lock_guard hold(flag->lock);
            if (flag->isSet)
                return flag->status;
        }
        RunLoop::turn(kLoopStepMilliseconds);
    }
}

int start(const Suite& suite, const QString& flag, const QStringList& arguments)
{
    // Calling an empty std::function throws, so this check comes before every way of starting.
    if (!suite.entry) {
        print(QStringLiteral("%1: this suite isn't part of this build").arg(flag));
        return kFailed;
    }
    switch (suite.start) {
    case Suite::Start::onMainThread:
        // Main-thread suites touch the main thread's objects directly.
        if (!MainQueue::isMainThread())
            qFatal("a self-check suite started off the main thread");
        return suite.entry(arguments);
    case Suite::Start::onWorker:
        return runOnWorker(suite.entry, arguments);
    case Suite::Start::whileLoopTurns:
        return runWhileLoopTurns(suite.entry, arguments);
    }
    return kFailed;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "usage: Parleyminder --self-test --list | --capture [--seconds N] [--no-mic] [--no-system] [--mic NAME] "
        "[--switch-to NAME] | --synthetic | --transcription | --activity | --speakers | --edits | --main-window | "
        "--analysis [--live] | --updates | --models | --catalog | --localization | --telemetry");
}

int run(const QStringList& arguments, const QList<Suite>& suites)
{
    // The table's order decides, not the arguments': with suites A, B and the arguments "--b --a",
    // A is started.
    for (const Suite& suite : suites) {
        for (const QString& flag : suite.flags) {
            if (arguments.contains(flag))
                return start(suite, flag, arguments);
        }
    }
    print(usage());
    return kUsage;
}

std::optional<QString> value(const QString& of, const QStringList& in)
{
    const qsizetype index = in.indexOf(of);
    // The element after the option is returned as it stands, even if it is another flag: "--mic"
    // in "--mic --live" gives "--live".
    if (index < 0 || index + 1 >= in.size())
        return std::nullopt;
    return in.at(index + 1);
}

} // namespace pm::SelfTest
