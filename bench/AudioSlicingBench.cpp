// Cutting a one-hour 48 kHz stereo AAC recording into twelve 300 s slices with 20 s lead-ins,
// written as 16 kHz mono .m4a and as FLAC, against
// `ffmpeg -ss A -to E -i rec.m4a -ac 1 -ar 16000 -c:a aac -b:a 40k` (or `-c:a flac`) on the
// same stretches in the same run; and how far the process's peak memory grows while slicing.
#include "BenchTiming.h"
#include "Transcription/AudioSlicer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

// For each slice format, the benchmark cuts the same stretches first with one ffmpeg process per
// slice and then with AudioSlicer inside this process, and files the seconds under that format in
// g_timings. Both sides take their bounds from audioStart and end, so they encode the same audio.
// main then walks the map and prints a line for each format that has timings.
constexpr int kSlices = 12;
constexpr double kSpan = 300;
constexpr double kLeadIn = 20;

struct Timings {
    std::vector<double> ours;
    std::vector<double> ffmpeg;
    // The largest growth seen in one iteration, in KiB because Linux reports ru_maxrss in that
    // unit.
    long rssGrowthKiB = 0;
};

std::map<pm::SliceFormat, Timings> g_timings;

using pm::bench::median;
using pm::bench::seconds;

QString benchFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/parleyminder-bench-slicing");
    QDir().mkpath(path);
    return path;
}

// The highest resident size this process has reached so far, which never falls. ffmpeg runs as a
// child process, so RUSAGE_SELF leaves its memory out.
long peakRSSKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// True only for exit code 0: QProcess::execute gives a negative number when the program can't
// start or crashes. With -y, ffmpeg overwrites its output without asking, which the slices need as
// they share one path.
bool ffmpeg(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             QStringList{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                         QStringLiteral("-y")}
                                 + arguments)
        == 0;
}

// A tone over noise, made once by ffmpeg and kept between runs.
QString oneHourRecording()
{
    const QString path = benchFolder() + QStringLiteral("/rec.m4a");
    // The marker is made only after ffmpeg has succeeded. A recording cut short by an interrupted
    // run has none, so it is removed and made again.
    const QString done = path + QStringLiteral(".complete");
    if (QFile::exists(done))
        return path;
    QFile::remove(path);
    // The noise has one channel, which pan copies to both sides to match the stereo tones;
    // normalize=0 has amix add the two without scaling them down.
    const bool made = ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("aevalsrc=0.2*sin(2*PI*440*t)*sin(0.3*t)|0.2*sin(2*PI*620*t)*cos(0.2*t):s=48000:d=3600"),
                              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("anoisesrc=r=48000:a=0.02:d=3600"), QStringLiteral("-filter_complex"),
                              QStringLiteral("[1]pan=stereo|c0=c0|c1=c0[n];[0][n]amix=inputs=2:normalize=0"),
                              QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k"), path});
    if (made)
        QFile(done).open(QIODevice::WriteOnly);
    return path;
}

// Slice 0 would start at -20 s and is held at 0. Slice 1 starts at 280 s and ends at 600 s, so it
// is 320 s long and repeats the last 20 s of slice 0.
double audioStart(int slice) { return std::max(0.0, slice * kSpan - kLeadIn); }
// The lead-in doesn't move the end: slice 11, the last, stops at 3600 s, the full length of the
// recording.
double end(int slice) { return (slice + 1) * kSpan; }

void BM_SlicingVersusFFmpeg(benchmark::State& state)
{
    const auto format = pm::SliceFormat(state.range(0));
    const QString recording = oneHourRecording();
    const QString extension = pm::fileExtension(format);
    const QStringList codec = format == pm::SliceFormat::aacMono16k
                                  ? QStringList{QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("40k")}
                                  : QStringList{QStringLiteral("flac")};
    // Every slice of both sides goes to this one path, so at most one slice is on disk at a time.
    const QString out = benchFolder() + QStringLiteral("/slice.") + extension;
    Timings& timings = g_timings[format];
    for (auto _ : state) {
        timings.ffmpeg.push_back(seconds([&] {
            for (int slice = 0; slice < kSlices; ++slice) {
                const QStringList arguments = QStringList{QStringLiteral("-ss"), QString::number(audioStart(slice)),
                                                          QStringLiteral("-to"), QString::number(end(slice)),
                                                          QStringLiteral("-i"), recording,
                                                          QStringLiteral("-ac"), QStringLiteral("1"),
                                                          QStringLiteral("-ar"), QStringLiteral("16000"),
                                                          QStringLiteral("-c:a")}
                                              + codec + QStringList{out};
                if (!ffmpeg(arguments))
                    state.SkipWithError("ffmpeg failed");
            }
        }));
        const long before = peakRSSKiB();
        timings.ours.push_back(seconds([&] {
            for (int slice = 0; slice < kSlices; ++slice) {
                // The recording is opened anew for every slice, as each ffmpeg command does, so
                // the cost of opening counts on both sides.
                pm::AudioFile file = pm::AudioSlicer::openForReading(recording);
                pm::AudioSlicer::encode(file, audioStart(slice), end(slice), pm::AudioSlicer::settings(format), out);
            }
        }));
        // As the peak never falls, a later iteration shows only what rises above all earlier ones.
        // If the first lifts it from 60 to 75 MB and the second stays below that, the differences
        // are 15 and 0, and the maximum keeps the 15. The peak is also shared by the formats:
        // FLAC, registered second, shows only its growth beyond the AAC run.
        timings.rssGrowthKiB = std::max(timings.rssGrowthKiB, peakRSSKiB() - before);
    }
    QFile::remove(out);
    state.counters["ours_s"] = median(timings.ours);
    state.counters["ffmpeg_s"] = median(timings.ffmpeg);
    state.counters["ratio"] = median(timings.ours) / median(timings.ffmpeg);
    state.counters["rss_growth_MB"] = double(timings.rssGrowthKiB) / 1024;
}

BENCHMARK(BM_SlicingVersusFFmpeg)
    ->Arg(int(pm::SliceFormat::aacMono16k))
    ->Arg(int(pm::SliceFormat::flacMono16k))
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [format, timings] : g_timings) {
        // The benchmark makes the map entry before its first timing, so an entry can exist with no
        // timings in it.
        if (timings.ours.empty())
            continue;
        const double ours = median(timings.ours);
        const double ffmpeg = median(timings.ffmpeg);
        std::printf("%s: median ours %.1f s, ffmpeg %.1f s, ratio %.2f (target <= 1.3); peak memory grew %.1f MB "
                    "(target < 50)\n",
                    qPrintable(pm::fileExtension(format)), ours, ffmpeg, ours / ffmpeg, double(timings.rssGrowthKiB) / 1024);
    }
    return 0;
}
