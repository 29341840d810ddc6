// The self-check mode: how soon the blocking wait notices an operation that has finished (95th
// percentile over 200 waits; target 6 ms), and the wall time of the built program running each of
// its twelve suites offscreen over folders of its own (the localization checks in the source tree,
// whose sources they read, as their test does), with every section's share read off the times its
// lines arrive. No other tool does this job.

#include "BenchTiming.h"
#include "ProgramCopy.h"
#include "QtBenchMain.h"
#include "SelfTests/Frame/BlockingWait.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWaits = 200;

double g_noticeP95 = -1;

// One suite: the whole run's seconds, and each section's (from its title to the next title or
// the end), in the order the titles came.
struct SuiteTimes {
    const char* flag;
    double target;
    bool inSourceTree;
    pm::bench::Runs whole;
    QStringList titles;
    QMap<QString, pm::bench::Runs> sections;
};

std::vector<SuiteTimes> g_suites{
    {"--activity", 5, false, {}, {}, {}},     {"--synthetic", 0, false, {}, {}, {}},
    {"--transcription", 45, false, {}, {}, {}}, {"--analysis", 7.5, false, {}, {}, {}},
    {"--catalog", 4, false, {}, {}, {}},      {"--main-window", 12, false, {}, {}, {}},
    {"--updates", 4, false, {}, {}, {}},      {"--models", 0.8, false, {}, {}, {}},
    {"--speakers", 1.5, false, {}, {}, {}},   {"--edits", 1, false, {}, {}, {}},
    {"--localization", 1, true, {}, {}, {}},  {"--telemetry", 5, false, {}, {}, {}},
};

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

// A section's title is a line of its own after an empty one; checks and details are indented.
bool isTitle(const QByteArray& line, const QByteArray& previous)
{
    return !line.isEmpty() && previous.isEmpty() && !line.startsWith(' ');
}

void suite(benchmark::State& state, SuiteTimes* times)
{
    for (auto _ : state) {
        pm::bench::Home home;
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (times->inSourceTree)
            process.setWorkingDirectory(QStringLiteral(PM_SOURCE_DIR));
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), {QStringLiteral("--self-test"), QString::fromLatin1(times->flag)});
        QList<std::pair<QString, double>> starts;
        double lastLine = 0;
        QByteArray previous;
        while (process.state() != QProcess::NotRunning || process.canReadLine()) {
            if (!process.canReadLine() && !process.waitForReadyRead(6 * pm::bench::kPatienceMs)
                && process.state() != QProcess::NotRunning)
                break;
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().chopped(1);
                if (isTitle(line, previous))
                    starts.append({QString::fromUtf8(line), double(clock.nsecsElapsed()) / 1e9});
                previous = line;
                lastLine = double(clock.nsecsElapsed()) / 1e9;
            }
        }
        process.waitForFinished(6 * pm::bench::kPatienceMs);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return state.SkipWithError("the suite didn't pass");
        times->whole.add(seconds);
        // A section ends where the next title starts, the last one with the last line.
        starts.append({QString(), lastLine});
        for (qsizetype index = 0; index + 1 < starts.size(); ++index) {
            const QString& title = starts[index].first;
            if (!times->sections.contains(title))
                times->titles.append(title);
            times->sections[title].add(starts[index + 1].second - starts[index].second);
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(blockingNotice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(suite, activity, &g_suites[0])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, synthetic, &g_suites[1])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, transcription, &g_suites[2])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(suite, analysis, &g_suites[3])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, catalog, &g_suites[4])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, mainWindow, &g_suites[5])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(suite, updates, &g_suites[6])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, models, &g_suites[7])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, speakers, &g_suites[8])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, edits, &g_suites[9])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, localization, &g_suites[10])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(suite, telemetry, &g_suites[11])->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    std::printf("blocking wait notices a finished operation within %.2f ms at the 95th percentile (target 6)\n",
                g_noticeP95 * 1e3);
    for (const SuiteTimes& times : g_suites) {
        if (times.whole.runs.empty())
            continue;
        std::printf("--self-test %s: %.2f s, median of %zu runs", times.flag, times.whole.median(), times.whole.runs.size());
        if (times.target > 0)
            std::printf(" (target %g)", times.target);
        std::printf("\n");
        for (const QString& title : times.titles)
            std::printf("    %7.3f s  %s\n", times.sections[title].median(), title.toUtf8().constData());
    }
    return 0;
}
