#pragma once
// The files a benchmark keeps between runs: its own folder below the temporary folder, and
// long audio files written once with the program's own writer, among them tracks of a call;
// many small files made on a few threads. Header-only; the benchmark's thread.

#include "BenchScale.h"
#include "Platform/AudioFile/AudioFileWriter.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <atomic>
#include <cmath>
#include <functional>
#include <sched.h>
#include <thread>
#include <vector>

namespace pm::bench {

// "<temporary folder>/parleyminder-bench-<name>" ("…-<name>-x<scale>" at a larger scale), made
// when missing.
inline QString folder(const char* name)
{
    QString path = QDir::tempPath() + QStringLiteral("/parleyminder-bench-") + QLatin1String(name);
    if (scale() > 1)
        path += QStringLiteral("-x") + QString::number(scale());
    QDir().mkpath(path);
    return path;
}

// `seconds` of audio with sample(frame, channel) in each channel, written unless a complete
// file is left from an earlier run: writing hours of audio takes a while.
template <typename Sample>
QString keptAudioFile(const QString& path, const AudioEncoding& encoding, qint64 seconds, const Sample& sample)
{
    const QString done = path + QStringLiteral(".complete");
    if (QFile::exists(done))
        return path;
    QFile::remove(path);
    AudioFileWriter writer = AudioFileWriter::create(path, encoding);
    const qint64 rate = encoding.sampleRate;
    const int channels = encoding.channels;
    std::vector<float> block(static_cast<size_t>(rate * channels));
    for (qint64 at = 0; at < rate * seconds; at += rate) {
        for (qint64 i = 0; i < rate; ++i)
            for (int channel = 0; channel < channels; ++channel)
                block[size_t(i * channels + channel)] = sample(at + i, channel);
        writer.append(block.data(), rate);
    }
    writer.finish();
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

// Speech-like bursts: a tone of `frequency` at 0.25 for the first half of every `period`
// seconds, silence for the second.
inline float callSample(qint64 frame, qint64 rate, double frequency, qint64 period)
{
    const bool on = (frame / rate) % period < period / 2;
    return on ? 0.25f * float(std::sin(2 * M_PI * frequency * double(frame) / double(rate))) : 0.0f;
}

// A CAF track of a call at 48 kHz made of such bursts, written once.
inline QString keptCallTrack(const QString& path, int channels, qint64 seconds, double frequency, qint64 period)
{
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::caf;
    encoding.channels = channels;
    const qint64 rate = encoding.sampleRate;
    return keptAudioFile(path, encoding, seconds,
                         [&](qint64 frame, int) { return callSample(frame, rate, frequency, period); });
}

// Runs make(index) for every index below `count` on two threads per core this process may run
// on, so that one thread works while another waits on the disk; false once any make failed
// (the rest are left unmade).
inline bool madeInParallel(qsizetype count, const std::function<bool(qsizetype)>& make)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> failed = false;
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 2 * cores; ++thread)
            threads.emplace_back([&] {
                for (qsizetype index = next++; index < count && !failed; index = next++)
                    if (!make(index))
                        failed = true;
            });
    }
    return !failed;
}

} // namespace pm::bench
