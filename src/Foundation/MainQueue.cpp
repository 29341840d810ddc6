#include "Foundation/MainQueue.h"

#include "Foundation/AppError.h"
#include "Foundation/HandOff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace pm::MainQueue {

namespace {

std::atomic<QThread*> g_mainThread{nullptr};

struct Wait {
    std::mutex mutex;
    std::condition_variable_any changed;
    enum class Phase { queued, running, finished, abandoned } phase = Phase::queued;
    std::exception_ptr error;
};

} // namespace

void markMainThread()
{
    g_mainThread = QThread::currentThread();
}

bool isMainThread()
{
    QThread* main = g_mainThread.load();
    if (!main && QCoreApplication::instance())
        main = QCoreApplication::instance()->thread();
    return main && QThread::currentThread() == main;
}

void post(std::function<void()> function)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    queueCall(app, std::move(function));
}

void runAndWaitVoid(std::function<void()> function, const std::stop_token& token)
{
    Cancellation::check(token);
    if (isMainThread()) {
        function();
        return;
    }
    auto wait = std::make_shared<Wait>();
    post([wait, function = std::move(function)] {
        {
            std::lock_guard lock(wait->mutex);
            if (wait->phase == Wait::Phase::abandoned)
                return;
            wait->phase = Wait::Phase::running;
        }
        try {
            function();
        } catch (...) {
            wait->error = std::current_exception();
        }
        std::lock_guard lock(wait->mutex);
        wait->phase = Wait::Phase::finished;
        wait->changed.notify_all();
    });
    std::unique_lock lock(wait->mutex);
    wait->changed.wait(lock, token, [&] { return wait->phase == Wait::Phase::finished; });
    if (wait->phase == Wait::Phase::queued) {
        wait->phase = Wait::Phase::abandoned;
        throw CancellationError();
    }
    // Started before the cancel: the function may use the caller's stack, so wait it out.
    wait->changed.wait(lock, [&] { return wait->phase == Wait::Phase::finished; });
    // Taken out under the lock: the error is then freed here, where it is caught, never by the
    // main thread with its call while this thread may still be reading it.
    if (std::exception_ptr error = std::exchange(wait->error, nullptr))
        std::rethrow_exception(std::move(error));
}

} // namespace pm::MainQueue
