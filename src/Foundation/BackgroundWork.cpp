#include "Foundation/BackgroundWork.h"

#include "Foundation/AppError.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/Cancellation.h"
#include "Foundation/HandOff.h"
#include "Foundation/MainQueue.h"

#include <QDebug>
#include <exception>

namespace pm {

BackgroundWork::BackgroundWork(QString label) : m_label(std::move(label)) {}

BackgroundWork::~BackgroundWork()
{
    discard();
    // Each thread is joined as it goes: the jobs were asked to stop, so this waits only for
    // the step each one is in.
    m_running.clear();
}

void BackgroundWork::requestStop()
{
    for (Running& running : m_running)
        running.thread.request_stop();
}

void BackgroundWork::discard()
{
    ++*m_generation;
    requestStop();
}

namespace {

// A result on its way to the main thread. Handed over, dropped as out of date, or never handed
// over because the application went first, it is let go of on the release thread: a result can
// be a whole transcript, and at the exit it is left to the system.
struct Delivery {
    std::function<void()> function;

    explicit Delivery(std::function<void()> made) : function(std::move(made)) {}
    ~Delivery() { BackgroundRelease::release(std::move(function)); }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
};

} // namespace

void BackgroundWork::postIfCurrent(const Generation& generation, quint64 current, std::function<void()> function)
{
    MainQueue::post([generation, current, delivery = std::make_shared<Delivery>(std::move(function))] {
        if (*generation == current)
            delivery->function();
    });
}

void BackgroundWork::launch(std::function<void(const std::stop_token& token)> job)
{
    joinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([label = m_label, job = std::move(job), finished](const std::stop_token& token) mutable {
        try {
            const Cancellation::Scope scope(token);
            job(token);
        } catch (const CancellationError&) {
            // Given up as asked: nothing failed.
        } catch (const std::exception& error) {
            qWarning("Background work %s failed: %s", qPrintable(label), error.what());
        } catch (...) {
            // Anything else escaping would end the process.
            qWarning("Background work %s failed", qPrintable(label));
        }
        // What the job holds goes before it counts as finished.
        letGoUnseen(job);
        finished->store(true);
    });
    m_running.push_back({std::move(thread), std::move(finished)});
}

void BackgroundWork::joinFinished()
{
    m_running.remove_if([](const Running& running) { return running.finished->load(); });
}

} // namespace pm
