// What keeping the tracks current on the disk costs: two track writers (a mono microphone and
// stereo system audio at 48 kHz) fed in real time, as PipeWire feeds them, in quanta of 1,024
// frames, once with the file left to the muxer's own buffering (the writer before it flushed
// on a cadence) and once handing the file to the system and syncing it every half second.
// Rounds of both alternate; the process's CPU time over each round's wall time is compared.
// Target: the cadence costs at most 1 % of one core.

#include "Recording/TrackWriter.h"
#include "QtBenchMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kRate = 48000;
constexpr qint64 kQuantum = 1024;
constexpr auto kRound = 10s;

double ownCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

quint64 nowNanos()
{
    return quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count());
}

// The share of one core the process used while the writers were fed for one round.
double feedRound(bool cadence)
{
    QTemporaryDir folder;
    const std::optional<std::chrono::milliseconds> interval =
        cadence ? std::optional(pm::TrackWriter::kFlushInterval) : std::nullopt;
    const quint64 start = nowNanos();
    pm::TrackWriter microphone(QDir(folder.path()).filePath(QStringLiteral("microphone.caf")), kRate, 1, start, interval);
    pm::TrackWriter system(QDir(folder.path()).filePath(QStringLiteral("system.caf")), kRate, 2, start, interval);
    std::vector<float> mono(kQuantum), stereo(2 * kQuantum);
    for (qint64 i = 0; i < kQuantum; ++i) {
        mono[size_t(i)] = 0.3f * float(std::sin(0.05 * double(i)));
        stereo[size_t(2 * i)] = stereo[size_t(2 * i + 1)] = 0.3f * float(std::sin(0.02 * double(i)));
    }
    const double cpuBefore = ownCPUSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const auto quantum = std::chrono::nanoseconds(kQuantum * 1'000'000'000 / kRate);
    for (auto next = begin; next < begin + kRound; next += quantum) {
        std::this_thread::sleep_until(next);
        const quint64 hostTime = nowNanos();
        microphone.append({mono.data(), kQuantum, 1, kRate}, hostTime);
        system.append({stereo.data(), kQuantum, 2, kRate}, hostTime);
    }
    microphone.finish();
    system.finish();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return (ownCPUSeconds() - cpuBefore) / wall;
}

std::vector<double> g_old;
std::vector<double> g_cadence;

void trackWriters(benchmark::State& state)
{
    for (auto _ : state) {
        const double oldShare = feedRound(false);
        const double cadenceShare = feedRound(true);
        g_old.push_back(oldShare);
        g_cadence.push_back(cadenceShare);
        state.counters["old_percent_of_a_core"] = 100 * oldShare;
        state.counters["cadence_percent_of_a_core"] = 100 * cadenceShare;
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

BENCHMARK(trackWriters)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    if (g_old.empty())
        return 0;
    std::vector<double> costs;
    for (size_t i = 0; i < g_old.size(); ++i)
        costs.push_back(g_cadence[i] - g_old[i]);
    std::printf("two writers, 48 kHz, fed in real time: %.3f %% of one core without the cadence, %.3f %% with it\n",
                100 * median(g_old), 100 * median(g_cadence));
    std::printf("the cadence costs %.3f %% of one core (median of %zu paired rounds; target at most 1 %%)\n",
                100 * median(costs), costs.size());
    return 0;
}
