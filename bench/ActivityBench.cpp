// Recording into the activity log from 8 threads at once, with the store writing behind it:
// entries per second, and the longest turn of the main thread that published entries (on the
// clock and in the main thread's CPU time).

#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "Foundation/MainQueue.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// How long a turn of the main loop that published entries took: on the clock, and on the main
// thread's own CPU time, which leaves out the time the logging threads had the cores.
struct PublishingTurns {
    double longest = 0;
    double longestCPU = 0;

    void turn(const int& changes)
    {
        const int before = changes;
        const auto start = Clock::now();
        const double cpuStart = pm::bench::threadCPUSeconds() * 1e6;
        QCoreApplication::processEvents();
        if (changes == before)
            return;
        longest = std::max(longest, microseconds(Clock::now() - start));
        longestCPU = std::max(longestCPU, pm::bench::threadCPUSeconds() * 1e6 - cpuStart);
    }
};

void recordFromEightThreads(benchmark::State& state)
{
    const int perThread = int(state.range(0));
    QTemporaryDir folder;
    PublishingTurns turns;
    double longestAssignment = 0;
    int publishes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pm::ActivityLog log(std::make_shared<pm::ActivityStore>(folder.path()), pm::ActivityLog::kCapacity,
                            pm::ActivityLog::kHistoryLimit, false);
        while (!log.hasLoadedHistory())
            QCoreApplication::processEvents();
        int changes = 0;
        Clock::time_point assignStart;
        QObject::connect(&log, &pm::ActivityLog::entriesAboutToChange, &log, [&] { assignStart = Clock::now(); });
        QObject::connect(&log, &pm::ActivityLog::entriesChanged, &log, [&] {
            ++changes;
            longestAssignment = std::max(longestAssignment, microseconds(Clock::now() - assignStart));
        });
        std::atomic<int> finished = 0;
        state.ResumeTiming();

        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i)
                    log.record(pm::ActivityEntry::make(pm::ActivityEntry::Level::info, pm::ActivityEntry::Category::recording,
                                                       QStringLiteral("Thread %1 wrote entry %2 to /tmp/file").arg(t).arg(i)));
                ++finished;
            });
        }
        while (finished < kThreads)
            turns.turn(changes);
        for (std::thread& thread : threads)
            thread.join();
        turns.turn(changes);
        publishes += changes;

        state.PauseTiming();
        log.waitUntilWritten();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kThreads * perThread);
    state.counters["longest_publish_us"] = turns.longest;
    state.counters["longest_publish_cpu_us"] = turns.longestCPU;
    state.counters["longest_assignment_us"] = longestAssignment;
    state.counters["publishes_per_iteration"] = benchmark::Counter(publishes / double(state.iterations()));
}

} // namespace

BENCHMARK(recordFromEightThreads)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    return 0;
}
