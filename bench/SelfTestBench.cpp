// The self-check mode: how soon the blocking wait notices an operation that has finished (95th
// percentile over 200 waits; target 6 ms), and the wall time of the built program running the
// activity and transcription suites offscreen over folders of their own (target 5 s each). No
// other tool does this job.

#include "BenchTiming.h"
#include "Foundation/BlockingWait.h"
#include "ProgramCopy.h"
#include "QtBenchMain.h"

#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWaits = 200;

double g_noticeP95 = -1;
pm::bench::Runs g_activity;
pm::bench::Runs g_transcription;

double percentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

// The time from the operation's end to the wait's return.
void blockingNotice(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> delays;
        delays.reserve(kWaits);
        for (int wait = 0; wait < kWaits; ++wait) {
            const auto finished = pm::SelfTest::blocking(60, [] { return std::chrono::steady_clock::now(); });
            delays.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - finished).count());
        }
        g_noticeP95 = percentile95(delays);
        state.SetIterationTime(g_noticeP95);
        state.counters["p95_ms"] = g_noticeP95 * 1e3;
    }
}

void suite(benchmark::State& state, const char* flag, pm::bench::Runs* runs)
{
    for (auto _ : state) {
        pm::bench::Home home;
        int status = -1;
        const double seconds = pm::bench::seconds([&] {
            QProcess process;
            process.setProcessEnvironment(home.environment());
            process.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), {QStringLiteral("--self-test"), QString::fromLatin1(flag)});
            process.waitForFinished(6 * pm::bench::kPatienceMs);
            status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        });
        if (status != 0)
            return state.SkipWithError("the suite didn't pass");
        runs->add(seconds);
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(blockingNotice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(suite, activity, "--activity", &g_activity)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, transcription, "--transcription", &g_transcription)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    std::printf("blocking wait notices a finished operation within %.2f ms at the 95th percentile (target 6)\n",
                g_noticeP95 * 1e3);
    std::printf("--self-test --activity: %.2f s, median of %zu runs (target 5)\n", g_activity.median(), g_activity.runs.size());
    std::printf("--self-test --transcription: %.2f s, median of %zu runs (target 5)\n", g_transcription.median(),
                g_transcription.runs.size());
    return 0;
}
