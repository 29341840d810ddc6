// The main window's player on a one-hour 48 kHz AAC recording against ffplay on the same file in
// the same run: the CPU time (user and system) of playing 60 s from 50:00 here, against that of
// `ffplay -nodisp -autoexit -ss 3000 -t 60`; target at most 1.2 times theirs. And how long
// seek(to: 3000) takes, paused and while playing; target at most 20 ms. The call returns once the
// file is positioned; the decoding up to the exact frame is left to the player's thread, so the
// time until the first audio from there is decoded is printed too.
// Runs under scripts/pipewire-harness.sh, which gives both players a sound server.

#include "BenchFiles.h"
#include "BenchTiming.h"
#include "MainWindow/State/InlinePlayer.h"
#include "Platform/AudioPlayer/PlaybackDecoder.h"
#include "Platform/AudioPlayer/SampleRing.h"
#include "QtBenchMain.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr qint64 kFileSeconds = 3600;
constexpr double kFrom = 3000;
constexpr auto kPlayed = 60s;
constexpr int kSeeks = 20;

struct Figures {
    double ours = 0;     // CPU seconds of this process while it played
    double theirs = 0;   // CPU seconds of ffplay
    double pausedSeek = 0;
    double playingSeek = 0;
    double decodedSeek = 0;
    bool valid = false;
};
Figures g_figures;

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void spin(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

QString recording()
{
    pm::AudioEncoding encoding;
    encoding.channels = 2;
    return pm::bench::keptAudioFile(pm::bench::folder("InlinePlayer") + QStringLiteral("/Hour.m4a"), encoding, kFileSeconds,
                                    [](qint64 frame, int channel) {
                                        const double frequency = channel == 0 ? 440 : 550;
                                        return 0.25f * float(std::sin(2 * M_PI * frequency * double(frame) / 48000));
                                    });
}

// ffplay's CPU time for the same minute; it is reaped by QProcess, so it counts among the children.
double ffplaySeconds(const QString& path)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    QProcess ffplay;
    ffplay.start(QStringLiteral("ffplay"), {QStringLiteral("-nodisp"), QStringLiteral("-autoexit"), QStringLiteral("-loglevel"),
                                            QStringLiteral("error"), QStringLiteral("-ss"), QString::number(kFrom),
                                            QStringLiteral("-t"), QString::number(kPlayed.count()), path});
    if (!ffplay.waitForFinished(int(std::chrono::milliseconds(kPlayed).count()) + 60000) || ffplay.exitCode() != 0)
        return -1;
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

double medianSeek(pm::InlinePlayer& player, const QString& path)
{
    pm::bench::Runs runs;
    for (int i = 0; i < kSeeks; ++i) {
        player.seek(60.0 * i, path);
        runs.add(pm::bench::seconds([&] { player.seek(kFrom, path); }));
    }
    return runs.median();
}

// From a restart of the decoding at 50:00 until the first audio from there is in the ring.
double medianDecodedSeek(const QString& path)
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    pm::SampleRing ring;
    pm::PlaybackDecoder decoder(pm::AudioFile::open(path), ring, [] {});
    const auto decodedFrom = [&](double seconds) {
        decoder.restart(qint64(seconds * 48000), format);
        while (ring.size() == 0)
            std::this_thread::yield();
    };
    pm::bench::Runs runs;
    for (int i = 0; i < kSeeks; ++i) {
        decodedFrom(60.0 * i);
        runs.add(pm::bench::seconds([&] { decodedFrom(kFrom); }));
    }
    return runs.median();
}

void playback(benchmark::State& state)
{
    if (qEnvironmentVariable("PM_PIPEWIRE_PULSE") != QLatin1String("1")) {
        state.SkipWithError("run it under scripts/pipewire-harness.sh, with its PulseAudio server");
        return;
    }
    const QString path = recording();
    for (auto _ : state) {
        g_figures.theirs = ffplaySeconds(path);

        pm::InlinePlayer player;
        const double before = cpuSeconds(RUSAGE_SELF);
        player.play(path, kFrom);
        spin(kPlayed);
        const bool played = player.isPlaying() && std::abs(player.currentTime() - kFrom - double(kPlayed.count())) < 1;
        std::printf("after %lld s: ours at %.3f s, %s; ffplay %s\n", qint64(kPlayed.count()), player.currentTime(),
                    player.isPlaying() ? "playing" : "stopped", g_figures.theirs > 0 ? "played" : "failed");
        g_figures.valid = played && g_figures.theirs > 0;
        player.pause();
        g_figures.ours = cpuSeconds(RUSAGE_SELF) - before;

        g_figures.pausedSeek = medianSeek(player, path);
        player.play(path);
        g_figures.playingSeek = medianSeek(player, path);
        player.stop();
        g_figures.decodedSeek = medianDecodedSeek(path);
        if (!g_figures.valid)
            state.SkipWithError("a player did not play the minute through");
    }
}

} // namespace

BENCHMARK(playback)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks(argc, argv);
    if (g_figures.valid) {
        std::printf("60 s from 50:00 of a one-hour 48 kHz AAC file: ours %.3f s CPU, ffplay %.3f s CPU; ratio %.2f "
                    "(target at most 1.2)\n",
                    g_figures.ours, g_figures.theirs, g_figures.ours / g_figures.theirs);
        std::printf("seek(to: 3000), median of %d: paused %.2f ms, playing %.2f ms (target at most 20 ms)\n", kSeeks,
                    g_figures.pausedSeek * 1e3, g_figures.playingSeek * 1e3);
        std::printf("until the first audio from there is decoded, median of %d: %.2f ms\n", kSeeks,
                    g_figures.decodedSeek * 1e3);
    }
    return 0;
}
