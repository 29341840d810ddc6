// A one-hour recording, stereo system audio and mono microphone CAF tracks at 48 kHz, mixed
// into the AAC recording, against `ffmpeg -i system.caf -i microphone.caf -filter_complex
// amix=inputs=2:duration=longest:normalize=0,alimiter=level=0 -ar 48000 -c:a aac -b:a 128k
// mix.m4a` in the same run (target: at most 1.2 times as long). Also one hour of 48 kHz stereo
// through the track writer from 10 ms buffers (target: at least 200 times real time) and the
// microphone activity of an hour's 180,000 level frames (target: under 50 ms).
#include "BenchFiles.h"
#include "BenchTiming.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Recording/AudioMixer.h"
#include "Recording/MicrophoneActivity.h"
#include "Recording/TrackWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kRate = 48000;
constexpr qint64 kHour = 60 * 60;
constexpr qint64 kFrames = kRate * kHour;

std::vector<double> g_mixSeconds;
std::vector<double> g_ffmpegSeconds;
std::vector<double> g_writerSeconds;

using pm::bench::median;
using pm::bench::seconds;

QString benchFolder() { return pm::bench::folder("export"); }

QString oneHourTrack(const char* name, int channels, double frequency, qint64 period)
{
    return pm::bench::keptCallTrack(benchFolder() + QLatin1Char('/') + QLatin1String(name), channels, kHour, frequency,
                                    period);
}

// ffmpeg and the mix take turns, so both see the same state of the disk and the machine.
void BM_MixVersusFFmpeg(benchmark::State& state)
{
    const QString system = oneHourTrack("system.caf", 2, 440, 7);
    const QString microphone = oneHourTrack("microphone.caf", 1, 1000, 5);
    const QString ours = benchFolder() + QStringLiteral("/mix.m4a");
    const QString theirs = benchFolder() + QStringLiteral("/ffmpeg.m4a");
    for (auto _ : state) {
        QFile::remove(theirs);
        g_ffmpegSeconds.push_back(seconds([&] {
            const QStringList arguments = {
                QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                QStringLiteral("-i"), system, QStringLiteral("-i"), microphone, QStringLiteral("-filter_complex"),
                QStringLiteral("amix=inputs=2:duration=longest:normalize=0,alimiter=level=0"), QStringLiteral("-ar"),
                QStringLiteral("48000"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                QStringLiteral("128k"), theirs};
            if (QProcess::execute(QStringLiteral("ffmpeg"), arguments) != 0)
                state.SkipWithError("ffmpeg failed");
        }));
        g_mixSeconds.push_back(seconds([&] { pm::AudioMixer::render({system, microphone}, ours, 2, double(kRate)); }));
    }
    QFile::remove(ours);
    QFile::remove(theirs);
    state.counters["mix_s"] = median(g_mixSeconds);
    state.counters["ffmpeg_s"] = median(g_ffmpegSeconds);
    state.counters["ratio"] = median(g_mixSeconds) / median(g_ffmpegSeconds);
}

BENCHMARK(BM_MixVersusFFmpeg)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

// The producer stands in for the real-time thread; when the ring is full it waits for the
// queue instead of dropping, so that every buffer is written.
void BM_TrackWriterHourOfStereo(benchmark::State& state)
{
    constexpr qint64 kPiece = kRate / 100;
    constexpr quint64 kStart = 1'000'000'000'000;
    const QString path = benchFolder() + QStringLiteral("/system-written.caf");
    std::vector<float> samples(static_cast<size_t>(kPiece * 2));
    for (qint64 i = 0; i < kPiece; ++i)
        std::fill_n(samples.begin() + i * 2, 2, pm::bench::callSample(i, kRate, 1000, 2));
    for (auto _ : state) {
        QFile::remove(path);
        g_writerSeconds.push_back(seconds([&] {
            pm::TrackWriter writer(path, double(kRate), 2, kStart);
            for (qint64 done = 0; done < kFrames; done += kPiece) {
                const pm::TrackWriter::Buffer buffer{samples.data(), kPiece, 2, int(kRate)};
                const quint64 time = kStart + quint64(done) * 1'000'000'000 / quint64(kRate);
                while (!writer.append(buffer, time))
                    std::this_thread::yield();
            }
            benchmark::DoNotOptimize(writer.finish());
        }));
    }
    QFile::remove(path);
    state.counters["write_s"] = median(g_writerSeconds);
    state.counters["times_real_time"] = double(kHour) / median(g_writerSeconds);
}

BENCHMARK(BM_TrackWriterHourOfStereo)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

// An hour of a call over loudspeakers: the other side and the user take turns, and the
// microphone hears the other side at a fifth of its level.
void BM_DetectActivityOfAnHour(benchmark::State& state)
{
    constexpr size_t kLevels = 180000;
    std::vector<float> microphone(kLevels), system(kLevels);
    for (size_t i = 0; i < kLevels; ++i) {
        const bool otherSide = (i / 300) % 3 == 0;
        const bool user = (i / 170) % 4 == 1;
        system[i] = otherSide ? 0.1f + 0.05f * float(std::sin(double(i))) : 0.001f;
        microphone[i] = 0.2f * system[i] + (user ? 0.08f + 0.02f * float(std::cos(double(i))) : 0.002f);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pm::MicrophoneActivity::detect(microphone, std::span<const float>(system), 0.02));
}

BENCHMARK(BM_DetectActivityOfAnHour)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_mixSeconds.empty()) {
        const double mix = median(g_mixSeconds);
        const double ffmpeg = median(g_ffmpegSeconds);
        std::printf("median mix %.1f s, ffmpeg %.1f s, ratio %.2f (target <= 1.2)\n", mix, ffmpeg, mix / ffmpeg);
    }
    if (!g_writerSeconds.empty())
        std::printf("track writer: %.0f times real time (target >= 200)\n", double(kHour) / median(g_writerSeconds));
    return 0;
}
