// The synthetic run (two tone tracks written through the track writers, mixed, exported with
// tags and read back by its checks), against `ffmpeg -f lavfi -i sine=f=1000:d=3.2 -f lavfi
// -i sine=f=440:d=3 -filter_complex amix=inputs=2:normalize=0,alimiter=level=0 -c:a aac
// -ar 48000 out.m4a` in the same run. Target: at most twice ffmpeg's time.
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/RecordingChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

std::vector<double> g_syntheticSeconds;
std::vector<double> g_ffmpegSeconds;

using pm::bench::median;
using pm::bench::seconds;

// ffmpeg and the run take turns, so both see the same state of the disk and the machine.
void BM_SyntheticVersusFFmpeg(benchmark::State& state)
{
    const QString folder = pm::bench::folder("synthetic");
    const QString out = folder + QStringLiteral("/out.m4a");
    // The run's own folders go into the benchmark's folder; its lines go nowhere.
    qputenv("TMPDIR", QFile::encodeName(folder));
    pm::SelfTest::setOutput([](const QString&) {});
    for (auto _ : state) {
        QFile::remove(out);
        g_ffmpegSeconds.push_back(seconds([&] {
            const QStringList arguments = {
                QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=1000:d=3.2"),
                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:d=3"),
                QStringLiteral("-filter_complex"), QStringLiteral("amix=inputs=2:normalize=0,alimiter=level=0"),
                QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-ar"), QStringLiteral("48000"), out};
            if (QProcess::execute(QStringLiteral("ffmpeg"), arguments) != 0)
                state.SkipWithError("ffmpeg failed");
        }));
        g_syntheticSeconds.push_back(seconds([&] {
            if (pm::RecordingChecks::runSynthetic() != 0)
                state.SkipWithError("the synthetic run failed");
        }));
    }
    pm::SelfTest::setOutput({});
    QDir(folder).removeRecursively();
    state.counters["synthetic_s"] = median(g_syntheticSeconds);
    state.counters["ffmpeg_s"] = median(g_ffmpegSeconds);
    state.counters["ratio"] = median(g_syntheticSeconds) / median(g_ffmpegSeconds);
}

BENCHMARK(BM_SyntheticVersusFFmpeg)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The run waits for its export while the main loop turns.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_syntheticSeconds.empty()) {
        const double synthetic = median(g_syntheticSeconds);
        const double ffmpeg = median(g_ffmpegSeconds);
        std::printf("median synthetic run %.3f s, ffmpeg %.3f s, ratio %.2f (target <= 2)\n", synthetic, ffmpeg,
                    synthetic / ffmpeg);
    }
    return 0;
}
