// Recording into the activity log from 8 threads at once, with the store writing behind it, while
// the main thread runs its event loop as a window's does: the turns that publish entries, on the
// clock and in the main thread's own CPU time, and where the rest of the longest one went (waiting
// for a core, or neither: asleep, blocked on a lock, when it switched away of its own accord).
// Two loads: the threads logging flat out, which gives the log's throughput but keeps every core
// busy, so the main thread's turns also hold the scheduler's slices of the logging threads; and
// the threads logging at least 200,000 entries a second in all, the rate the log must take while
// the window stays responsive. Each also with the main thread recording an entry every millisecond,
// which it publishes at once and so has to take the log's lock for.

#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kThreads = 8;
// Entries a second, all threads together: a little over the 200,000 the log must take, which
// counted over the whole run, starting the threads and the last step included, it then reaches.
constexpr int kPacedRate = 210'000;
constexpr int kPacedEntriesPerThread = 12'500;
constexpr auto kPacingStep = std::chrono::milliseconds(1);
using SteadyClock = std::chrono::steady_clock;

double microseconds(SteadyClock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Where the calling thread's time went so far: on a core, waiting for one, and its switches away.
struct ThreadTime {
    SteadyClock::time_point clock;
    double cpuUs = 0;
    double runQueueUs = 0;
    long voluntary = 0;    // it gave up the core: slept, for a lock or for an event
    long involuntary = 0;  // the scheduler took the core

    static ThreadTime now()
    {
        // Opened once by the main thread, the only caller: the kernel's count of its time on
        // a core and waiting on the run queue, in nanoseconds.
        static const int schedstat = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        ThreadTime time;
        char text[96] = {};
        unsigned long long onCore = 0;
        unsigned long long waiting = 0;
        if (schedstat >= 0 && pread(schedstat, text, sizeof text - 1, 0) > 0
            && std::sscanf(text, "%llu %llu", &onCore, &waiting) == 2)
            time.runQueueUs = double(waiting) / 1e3;
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        time.voluntary = usage.ru_nvcsw;
        time.involuntary = usage.ru_nivcsw;
        time.cpuUs = pm::bench::threadCPUSeconds() * 1e6;
        time.clock = SteadyClock::now();
        return time;
    }
};

// The turns of the main thread that published entries: each delivery of an event to the log
// during which its entries changed.
struct PublishingTurns {
    const QObject* log = nullptr;
    const QObject* mainRecorder = nullptr;  // the timer of the main thread's own entries, if any
    int changes = 0;
    std::vector<double> clockUs;
    double longestCPUUs = 0;
    // The longest turn on the clock, taken apart.
    double longestUs = 0;
    double longestOnCoreUs = 0;
    double longestRunQueueUs = 0;
    long longestVoluntary = 0;
    long longestInvoluntary = 0;
    // Over all publishing turns.
    long voluntary = 0;
    long involuntary = 0;
    double elsewhereUs = 0;

    void add(const ThreadTime& start, const ThreadTime& end)
    {
        const double clock = microseconds(end.clock - start.clock);
        const double onCore = end.cpuUs - start.cpuUs;
        const double runQueue = end.runQueueUs - start.runQueueUs;
        clockUs.push_back(clock);
        longestCPUUs = std::max(longestCPUUs, onCore);
        voluntary += end.voluntary - start.voluntary;
        involuntary += end.involuntary - start.involuntary;
        elsewhereUs += std::max(clock - onCore - runQueue, 0.0);
        if (clock > longestUs) {
            longestUs = clock;
            longestOnCoreUs = onCore;
            longestRunQueueUs = runQueue;
            longestVoluntary = end.voluntary - start.voluntary;
            longestInvoluntary = end.involuntary - start.involuntary;
        }
    }

    double percentile(double fraction) const
    {
        if (clockUs.empty())
            return 0;
        std::vector<double> sorted = clockUs;
        const auto at = sorted.begin() + qsizetype(fraction * double(sorted.size() - 1));
        std::nth_element(sorted.begin(), at, sorted.end());
        return *at;
    }

    void report(benchmark::State& state) const
    {
        state.counters["longest_publish_us"] = longestUs;
        state.counters["longest_publish_cpu_us"] = longestCPUUs;
        state.counters["p99_publish_us"] = percentile(0.99);
        state.counters["longest_on_core_us"] = longestOnCoreUs;
        state.counters["longest_run_queue_us"] = longestRunQueueUs;
        // Neither on a core nor waiting for one: asleep when it switched away voluntarily, otherwise
        // time the machine lost under the process (its virtual CPU not running).
        state.counters["longest_elsewhere_us"] = std::max(longestUs - longestOnCoreUs - longestRunQueueUs, 0.0);
        state.counters["longest_vol_switches"] = double(longestVoluntary);
        state.counters["longest_invol_switches"] = double(longestInvoluntary);
        state.counters["vol_switches"] = double(voluntary);
        state.counters["invol_switches"] = double(involuntary);
        state.counters["elsewhere_us"] = elsewhereUs;
        state.counters["publishes_per_iteration"] = benchmark::Counter(double(clockUs.size()) / double(state.iterations()));
    }
};

PublishingTurns* g_turns = nullptr;

// Times every event the log receives on the main thread: its queued publishing turns.
class TurnTimingApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!g_turns || (receiver != g_turns->log && receiver != g_turns->mainRecorder))
            return QCoreApplication::notify(receiver, event);
        const int before = g_turns->changes;
        const ThreadTime start = ThreadTime::now();
        const bool handled = QCoreApplication::notify(receiver, event);
        if (g_turns->changes != before)
            g_turns->add(start, ThreadTime::now());
        return handled;
    }
};

// Each thread records `perThread` entries, flat out or, with a rate, a share of that rate in
// steps of kPacingStep; the main thread turns its event loop meanwhile and, when it records too,
// records an entry every millisecond, which it publishes in the same turn.
void recordFromEightThreads(benchmark::State& state, int perThread, int rate, bool mainRecords)
{
    QTemporaryDir folder;
    PublishingTurns turns;
    for (auto _ : state) {
        state.PauseTiming();
        pm::ActivityLog log(std::make_shared<pm::ActivityStore>(folder.path()), pm::ActivityLog::kCapacity,
                            pm::ActivityLog::kHistoryLimit, false);
        while (!log.hasLoadedHistory())
            QCoreApplication::processEvents();
        QObject::connect(&log, &pm::ActivityLog::entriesChanged, &log, [&] { ++turns.changes; });
        turns.log = &log;
        g_turns = &turns;
        QEventLoop loop;
        QTimer mainRecorder;
        mainRecorder.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mainRecorder, &QTimer::timeout, &log, [&] {
            log.record(pm::ActivityEntry::make(pm::ActivityEntry::Level::info, pm::ActivityEntry::Category::app,
                                               QStringLiteral("The main thread wrote an entry")));
        });
        if (mainRecords) {
            turns.mainRecorder = &mainRecorder;
            mainRecorder.start(1);
        }
        std::atomic<int> finished = 0;
        state.ResumeTiming();

        const auto start = SteadyClock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                const int perStep = rate > 0 ? std::max(int(rate / kThreads * kPacingStep / std::chrono::seconds(1)), 1) : 0;
                for (int i = 0; i < perThread; ++i) {
                    if (perStep > 0 && i % perStep == 0)
                        std::this_thread::sleep_until(start + kPacingStep * (i / perStep));
                    log.record(pm::ActivityEntry::make(pm::ActivityEntry::Level::info, pm::ActivityEntry::Category::recording,
                                                       QStringLiteral("Thread %1 wrote entry %2 to /tmp/file").arg(t).arg(i)));
                }
                if (++finished == kThreads)
                    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
        }
        loop.exec();
        for (std::thread& thread : threads)
            thread.join();
        QCoreApplication::processEvents();

        state.PauseTiming();
        mainRecorder.stop();
        g_turns = nullptr;
        log.waitUntilWritten();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kThreads * perThread);
    turns.report(state);
}

void flatOut(benchmark::State& state)
{
    recordFromEightThreads(state, int(state.range(0)), 0, state.range(1) != 0);
}

void paced(benchmark::State& state)
{
    recordFromEightThreads(state, kPacedEntriesPerThread, kPacedRate, state.range(0) != 0);
}

} // namespace

// The second argument, and paced's only one: whether the main thread records too.
BENCHMARK(flatOut)->Args({1000, 0})->Args({10000, 0})->Args({10000, 1})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(paced)->Arg(0)->Arg(1)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<TurnTimingApplication>(argc, argv);
    return 0;
}
