#pragma once
// Blocking jobs that a main-thread object runs in the background, each on a thread of its
// own, with their results handed back to the main thread. Owns those threads: going away, it
// stops every job (through its token) and joins it, and drops whatever is still on its way.
// Main thread only; a job runs with its token current (Cancellation::current()).

#include <QString>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <stop_token>
#include <thread>

namespace pm {

class BackgroundWork {
public:
    // Names the work in diagnostics.
    explicit BackgroundWork(QString label);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs the job on a new thread; `then` gets its result on the main thread, unless the
    // result was discarded or this object is gone by then. A job must not throw: one that
    // does hands nothing back.
    template <typename Result>
    void start(std::function<Result(const std::stop_token& token)> job, std::function<void(Result result)> then)
    {
        launch([job = std::move(job), deliver = guarded(std::move(then))](const std::stop_token& token) {
            deliver(job(token));
        });
    }

    // Runs a job that hands nothing back on a new thread.
    void start(std::function<void(const std::stop_token& token)> job) { launch(std::move(job)); }

    // A function that any thread may call to run `onMain` with its arguments on the main
    // thread, under the same guard as the results of the jobs started from now on.
    template <typename... Args>
    std::function<void(Args...)> guarded(std::function<void(Args...)> onMain) const
    {
        // The arguments move into the posted call: the calling thread keeps no share of their
        // implicitly shared data, which the main thread may then free through Qt unseen.
        return [generation = m_generation, current = *m_generation, onMain = std::move(onMain)](Args... args) {
            postIfCurrent(generation, current, [onMain, ... args = std::move(args)]() mutable { onMain(std::move(args)...); });
        };
    }

    // Asks every running job to stop; what they hand back still arrives.
    void requestStop();
    // Asks every running job to stop and drops what they hand back.
    void discard();

private:
    struct Running {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    using Generation = std::shared_ptr<quint64>;   // read and bumped on the main thread only

    static void postIfCurrent(const Generation& generation, quint64 current, std::function<void()> function);
    void launch(std::function<void(const std::stop_token& token)> job);
    void joinFinished();

    QString m_label;
    Generation m_generation = std::make_shared<quint64>(0);
    std::list<Running> m_running;
};

} // namespace pm
