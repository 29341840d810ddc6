// Importing a one-hour 48 kHz stereo WAV (conversion to AAC, tags, move), against
// `ffmpeg -i in.wav -c:a aac -b:a 128k out.m4a` of the same file in the same run.
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Recording/AudioImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// One benchmark runs ffmpeg and the importer in turn over the same WAV and pushes each one's
// seconds onto its own vector. The vectors outlive the benchmark, so main can print their medians
// at the end, or nothing when a filter left the benchmark out. The source is kept for later runs,
// while the outputs are cleared before each timed run and once more at the end.
std::vector<double> g_importSeconds;
std::vector<double> g_ffmpegSeconds;

using pm::bench::median;
using pm::bench::seconds;

QString benchFolder() { return pm::bench::folder("import"); }

QString oneHourWav()
{
    pm::AudioEncoding encoding;
    encoding.container = pm::AudioEncoding::Container::wav;
    encoding.channels = 2;
    // The sample rate is left at the encoding's default. Each channel has its own tone that swells
    // and fades slowly, with a peak of 0.2, well below full scale. At 48 kHz, 0.05 radians a frame
    // is a tone of about 382 Hz.
    return pm::bench::keptAudioFile(benchFolder() + QStringLiteral("/in.wav"), encoding, 60 * 60, [](qint64 frame, int channel) {
        const double t = double(frame);
        return channel == 0 ? 0.2f * float(std::sin(t * 0.05) * std::sin(t * 0.0003))
                            : 0.2f * float(std::sin(t * 0.031) * std::cos(t * 0.0002));
    });
}

void clear(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// ffmpeg and the import take turns, so both see the same state of the disk and the machine.
void BM_ImportVersusFFmpeg(benchmark::State& state)
{
    const QString source = oneHourWav();
    const QString recordings = benchFolder() + QStringLiteral("/recordings");
    const QString out = benchFolder() + QStringLiteral("/out.m4a");
    for (auto _ : state) {
        QFile::remove(out);
        g_ffmpegSeconds.push_back(seconds([&] {
            const QStringList arguments = {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                           QStringLiteral("-y"), QStringLiteral("-i"), source, QStringLiteral("-c:a"),
                                           QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k"), out};
            if (QProcess::execute(QStringLiteral("ffmpeg"), arguments) != 0)
                state.SkipWithError("ffmpeg failed");
        }));
        // Done outside the timed block, so deleting the last import isn't charged to the next,
        // which starts with an empty folder.
        clear(recordings);
        g_importSeconds.push_back(seconds([&] { pm::AudioImport::importFile(source, recordings); }));
    }
    QFile::remove(out);
    clear(recordings);
    // median() takes the element at size / 2 of the sorted values, so with two iterations it is
    // the slower run, on both sides alike.
    state.counters["import_s"] = median(g_importSeconds);
    state.counters["ffmpeg_s"] = median(g_ffmpegSeconds);
    state.counters["ratio"] = median(g_importSeconds) / median(g_ffmpegSeconds);
}

BENCHMARK(BM_ImportVersusFFmpeg)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_importSeconds.empty()) {
        const double import = median(g_importSeconds);
        const double ffmpeg = median(g_ffmpegSeconds);
        std::printf("median import %.1f s, ffmpeg %.1f s, ratio %.2f (target <= 1.05)\n", import, ffmpeg, import / ffmpeg);
    }
    return 0;
}
