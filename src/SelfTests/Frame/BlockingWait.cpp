#include "SelfTests/Frame/BlockingWait.h"

#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <stop_token>
#include <thread>

namespace pm::SelfTest::detail {

namespace {

// What the waiting main thread and the worker share; written on the main thread only.
struct Outcome {
    bool isStored = false;
    std::exception_ptr error;
    QEventLoop* turning = nullptr;  // the wait's loop while it turns: ended early by the result
};

} // namespace

void waitForWork(double timeout, std::function<void()> work)
{
    auto outcome = std::make_shared<Outcome>();
    std::stop_source stop;
    // Detached: at the limit the wait returns without joining, and an operation that never ends
    // is ended by the process's exit.
    std::thread([outcome, token = stop.get_token(), work = std::move(work)]() mutable {
        const Cancellation::Scope scope(token);
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Handed over whole: the worker keeps no share of the outcome or of its exception, which
        // the main thread reads after it, ordered only by the C++ library's own counts.
        MainQueue::post([outcome = std::move(outcome), error = std::move(error)] {
            outcome->error = error;
            outcome->isStored = true;
            if (outcome->turning)
                outcome->turning->quit();
        });
    }).detach();

    const QDeadlineTimer deadline(qint64(timeout * 1000.0), Qt::PreciseTimer);
    // The result is looked at before the deadline: one stored by the last turn is still taken.
    while (!outcome->isStored && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(int(std::min<qint64>(kBlockingStepMilliseconds, deadline.remainingTime())),
                           Qt::PreciseTimer, &loop, &QEventLoop::quit);
        outcome->turning = &loop;
        loop.exec();
        outcome->turning = nullptr;
    }
    if (!outcome->isStored) {
        stop.request_stop();
        throw CancellationError();
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

} // namespace pm::SelfTest::detail
