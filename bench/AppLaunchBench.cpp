// The built program, offscreen over folders of the run's own: from its start to the end of its
// launch (after its start entry), a later launch's hand-over to it (against starting /bin/true,
// the least a second process costs), and the processor time it takes while it waits for calls
// for 60 s.

#include "BenchTiming.h"
#include "ProgramCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Each benchmark gathers its figures at namespace scope, and main prints them once the library has
// shut down. The launch and idle runs make a fresh Home and Copy in each iteration, while the
// hand-over keeps one first copy alive through its whole loop, so that each later copy has a
// running program to hand over to. The three timed ones are registered with UseManualTime and so
// must call SetIterationTime; the idle one leaves a share of a core instead.
constexpr int kIdleSeconds = 60;

using pm::bench::Copy;
using pm::bench::Home;
using pm::bench::kPatienceMs;
using pm::bench::Timing;

Timing g_launch;
Timing g_handOver;
Timing g_true;
// Stays at -1 until idleProcessor has measured, so main prints -100 % when that benchmark was
// filtered out.
double g_idleShare = -1;

// utime + stime of a process, in clock ticks.
long long processorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command's name may hold spaces: the fields count from its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Index 0 is the process state, field 3 of the line, so 11 and 12 are fields 14 and 15.
    // value() gives an empty array, read as 0, where a field is missing.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

void launchToStartEntry(benchmark::State& state)
{
    for (auto _ : state) {
        Home home;
        // The clock starts once Home is made and is read before Copy is destroyed, so neither
        // preparing the folders nor ending the program counts.
        const auto start = std::chrono::steady_clock::now();
        Copy copy(home);
        if (!copy.launched())
            return state.SkipWithError("the program didn't launch");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_launch.total += seconds;
        ++g_launch.runs;
        state.SetIterationTime(seconds);
    }
}

void handOver(benchmark::State& state)
{
    Home home;
    Copy first(home);
    if (!first.launched())
        return state.SkipWithError("the program didn't launch");
    for (auto _ : state) {
        bool handed = false;
        const double seconds = pm::bench::seconds([&] {
            // The second copy lives inside the timed block, so its destruction counts too;
            // `handed` is declared outside to outlive it.
            Copy second(home, {"parleyminder://settings/models"});
            handed = second.finishedWell();
        });
        if (!handed)
            return state.SkipWithError("the hand-over failed");
        g_handOver.total += seconds;
        ++g_handOver.runs;
        state.SetIterationTime(seconds);
    }
}

void startTrue(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = pm::bench::seconds([] {
            QProcess process;
            process.start(QStringLiteral("/bin/true"));
            process.waitForFinished(kPatienceMs);
        });
        g_true.total += seconds;
        ++g_true.runs;
        state.SetIterationTime(seconds);
    }
}

void idleProcessor(benchmark::State& state)
{
    for (auto _ : state) {
        Home home;
        Copy copy(home);
        if (!copy.launched())
            return state.SkipWithError("the program didn't launch");
        const long long before = processorTicks(copy.pid());
        QThread::sleep(kIdleSeconds);
        const long long after = processorTicks(copy.pid());
        // Ticks over ticks per second are processor seconds, then divided by the wait. At 100
        // ticks a second, 30 ticks are 0.3 s, and over 60 s that is 0.005, just the 0.5 % target.
        g_idleShare = double(after - before) / double(sysconf(_SC_CLK_TCK)) / kIdleSeconds;
        state.counters["cpu_share"] = g_idleShare;
    }
}

} // namespace

BENCHMARK(launchToStartEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(handOver)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(startTrue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(idleProcessor)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("launch to its start entry %.1f ms (target 400)\n", g_launch.mean() * 1e3);
    std::printf("hand-over %.1f ms (target 150), /bin/true %.1f ms\n", g_handOver.mean() * 1e3, g_true.mean() * 1e3);
    std::printf("waiting for calls: %.3f %% of one core over %d s (target 0.5 %%)\n", g_idleShare * 100, kIdleSeconds);
    return 0;
}
