// Rewriting the tags of a two-hour recording, against `cp` of the same file in the same run.
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Recording/RecordingTags.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString kName = QStringLiteral("2026-09-24 10.00 Weekly sync");

// One sample per iteration goes into each list. They outlive the benchmark so that main can print
// from them, and they aren't cleared, so repeated runs add to the same medians.
std::vector<double> g_tagSeconds;
std::vector<double> g_copySeconds;
std::vector<double> g_durableCopySeconds;   // cp, then `sync` of the copy: as durable as the rewrite

using pm::bench::median;
using pm::bench::seconds;

QString benchFolder() { return pm::bench::folder("tags"); }

QString twoHourRecording()
{
    return pm::bench::keptAudioFile(benchFolder() + QLatin1Char('/') + kName + QStringLiteral(".m4a"), {}, 2 * 60 * 60,
                                    [](qint64 frame, int) {
                                        // The slow sine swells and fades the fast one about every
                                        // 10,500 frames (pi / 0.0003), and the product stays
                                        // within ±0.2. The channel is ignored.
                                        return 0.2f * float(std::sin(double(frame) * 0.05) * std::sin(double(frame) * 0.0003));
                                    });
}

// cp and the rewrite take turns, so both see the same state of the disk and the machine.
void BM_RewriteTagsVersusCp(benchmark::State& state)
{
    const QString path = twoHourRecording();
    const QString copy = benchFolder() + QStringLiteral("/copy.m4a");
    // One identity serves every iteration, so later rewrites put the same tags on the same file.
    const pm::RecordingIdentity identity{QUuid::createUuid(), pm::RecordingIdentity::Role::recording()};
    for (auto _ : state) {
        // Removed outside the timed part, so that cp creates a new file each time and the deletion
        // isn't counted.
        QFile::remove(copy);
        g_copySeconds.push_back(seconds([&] {
            // An error here doesn't leave the iteration: the sample is still added, and the loop
            // ends at its next check.
            if (QProcess::execute(QStringLiteral("cp"), {path, copy}) != 0)
                state.SkipWithError("cp failed");
        }));
        g_tagSeconds.push_back(seconds([&] { pm::RecordingTags::write(identity, kName, path, std::nullopt, {}); }));
        QFile::remove(copy);
        g_durableCopySeconds.push_back(seconds([&] {
            if (QProcess::execute(QStringLiteral("cp"), {path, copy}) != 0
                || QProcess::execute(QStringLiteral("sync"), {copy}) != 0)
                state.SkipWithError("cp or sync failed");
        }));
    }
    QFile::remove(copy);
    state.counters["bytes"] = double(QFileInfo(path).size());
    // The benchmark's own time covers both copies, the rewrite and the removals together, so the
    // separate figures come from the lists.
    state.counters["tag_ms"] = median(g_tagSeconds) * 1000;
    state.counters["cp_ms"] = median(g_copySeconds) * 1000;
    // A ratio of medians, not a median of ratios: 300 ms against 200 ms gives 1.5.
    state.counters["ratio"] = median(g_tagSeconds) / median(g_copySeconds);
    state.counters["cp_sync_ms"] = median(g_durableCopySeconds) * 1000;
}

BENCHMARK(BM_RewriteTagsVersusCp)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Empty when a command-line filter left the benchmark out. One iteration fills all three
    // lists, so checking one is enough.
    if (!g_tagSeconds.empty()) {
        const double tag = median(g_tagSeconds);
        const double copy = median(g_copySeconds);
        const double durable = median(g_durableCopySeconds);
        std::printf("median tag rewrite %.1f ms, cp %.1f ms, ratio %.2f (target <= 1.5)\n", tag * 1000, copy * 1000, tag / copy);
        std::printf("cp + sync of the copy %.1f ms, ratio %.2f\n", durable * 1000, tag / durable);
    }
    return 0;
}
